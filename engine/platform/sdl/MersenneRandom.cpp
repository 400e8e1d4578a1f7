#include "engine/platform/sdl/MersenneRandom.h"

#include <bit>
#include <cstdint>

namespace sdlplatform {

void MersenneRandom::Seed(float seed) { generator.seed(std::bit_cast<uint32_t>(seed)); }

// 24 random bits fill a float's mantissa exactly, so the largest result is
// 1 - 2^-24 and never rounds up to 1.
float MersenneRandom::Next() {
    constexpr float SCALE = 1.0f / 16777216.0f;
    return static_cast<float>(generator() >> 8) * SCALE;
}

}  // namespace sdlplatform
