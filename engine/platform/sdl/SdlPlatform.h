#pragma once
// The real platform: SDL2, OpenGL, SDL2_ttf, SDL2_mixer and FLTK.
#include <memory>
#include <string>

#include "engine/platform/Platform.h"

// Throws platform::PlatformError when SDL cannot reach a display.
std::unique_ptr<platform::Platform> CreateSdlPlatform(const std::string& programDirectory);
