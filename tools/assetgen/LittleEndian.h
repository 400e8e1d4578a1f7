#pragma once
// Byte order helpers for the bitmap and wave headers, which are little-endian
// whatever machine runs the generator.
#include <cstdint>
#include <vector>

namespace assetgen {

inline void PutU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, static_cast<uint16_t>(value & 0xFFFF));
    PutU16(out, static_cast<uint16_t>(value >> 16));
}

}  // namespace assetgen
