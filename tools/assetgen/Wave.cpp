/*
 * Builds a complete wave file in memory: a 44 byte header, then the samples as 16-bit integers.
 */
#include "Wave.h"

#include <algorithm>
#include <cmath>

#include "LittleEndian.h"

namespace assetgen {

// The four letters of a chunk name.
static void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; i++) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

std::vector<uint8_t> EncodeWave(const std::vector<double>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * 2;
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // This size leaves out the first 8 bytes, the tag and the size itself.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, SAMPLE_RATE);
    PutU32(out, SAMPLE_RATE * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (const double sample : samples) {
        // Clamping first keeps the result within 16 bits: 1.5 becomes 32767 and -1.5 becomes
        // -32767.
        const long value = std::lround(std::clamp(sample, -1.0, 1.0) * 32767.0);
        PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(value)));
    }
    return out;
}

}  // namespace assetgen
