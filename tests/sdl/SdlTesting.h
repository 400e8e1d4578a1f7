#pragma once
// Looks into the real platform's objects for the display tests: what a
// surface holds in video memory and where a sound effect stands. A library
// of its own (tarvex_sdl_testing) that only the tests link, so that the
// production backend holds no test hooks.
#include <cstdint>
#include <vector>

#include "engine/platform/Platform.h"

namespace sdlplatform::testing {

struct SurfacePixels {
    int32_t width = 0;
    int32_t height = 0;
    // 0x00RRGGBB, top row first.
    std::vector<uint32_t> pixels;

    uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads the surface's picture back from video memory.
SurfacePixels ReadSurfacePixels(platform::Surface& surface);
// How many times a picture went to the render window of the surface.
int PresentCount(platform::Surface& surface);
// Play position in bytes, and whether the effect is sounding.
uint32_t SoundPosition(platform::SoundEffect& effect);
bool SoundIsPlaying(platform::SoundEffect& effect);

}  // namespace sdlplatform::testing
