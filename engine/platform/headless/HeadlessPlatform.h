#pragma once
// A platform with no window, no devices and no sound, for replaying
// recorded rounds on a machine without a display: every call is answered as
// the real platform answers it when nothing fails, and nothing is shown or
// heard. The screen offers one mode, the size it is made with. Keyboard and
// mouse are at rest; the clock and the random source are real ones.
#include <memory>
#include <string>

#include "engine/platform/Platform.h"

std::unique_ptr<platform::Platform> CreateHeadlessPlatform(const std::string& programDirectory, int32_t width,
                                                           int32_t height);
