#pragma once
// Colours arrive packed in 32 bits: 0xAARRGGBB for the renderer, 0x00BBGGRR
// for text and lines. OpenGL wants each channel as 0..1.
#include <cstdint>

namespace sdlplatform {

inline float ColorChannel(uint32_t packed, int shift) {
    return static_cast<float>((packed >> shift) & 0xFF) / 255.0f;
}

}  // namespace sdlplatform
