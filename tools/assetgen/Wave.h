#pragma once
// Mono sound samples and their encoding as a 16-bit PCM wave file.
#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int SAMPLE_RATE = 22050;

// Samples nominally in [-1, 1]; louder values are clipped when encoded.
std::vector<uint8_t> EncodeWave(const std::vector<double>& samples);

}  // namespace assetgen
