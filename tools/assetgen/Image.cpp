/*
 * Stores a picture as rows of Color values and encodes it as a complete BMP or PNG file in memory.
 * Components stay doubles, and may leave 0..1, until ToByte turns them into bytes during encoding.
 * EncodeBitmap writes headers and then padded rows; EncodePng builds filtered rows, wraps them in
 * a zlib stream and puts that into checksummed chunks.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

#include "LittleEndian.h"

namespace assetgen {

Image::Image(int width, int height, const Color& fill)
    : W(width), H(height), Pixels(static_cast<size_t>(width) * height, fill) {}

// Pixels outside the picture are ignored, so callers may draw over the edges; At has no such
// check.
void Image::Set(int x, int y, const Color& color) {
    if (x >= 0 && y >= 0 && x < W && y < H) {
        Pixels[static_cast<size_t>(y) * W + x] = color;
    }
}

// x1 and y1 are exclusive, and an empty or reversed rectangle paints nothing.
void Image::FillRect(int x0, int y0, int x1, int y1, const Color& color) {
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) {
            Set(x, y, color);
        }
    }
}

static uint8_t ToByte(double component) {
    return static_cast<uint8_t>(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
}

std::vector<uint8_t> EncodeBitmap(const Image& image) {
    // Rounds the row up to a multiple of four: width 5 needs 15 bytes and gets 16.
    const uint32_t rowBytes = (static_cast<uint32_t>(image.Width()) * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(image.Height());
    const uint32_t headerBytes = 14 + 40;

    std::vector<uint8_t> out;
    out.reserve(headerBytes + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, headerBytes + pixelBytes);
    PutU32(out, 0);
    PutU32(out, headerBytes);
    PutU32(out, 40);
    PutU32(out, static_cast<uint32_t>(image.Width()));
    PutU32(out, static_cast<uint32_t>(image.Height()));
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0);  // no compression
    PutU32(out, pixelBytes);
    PutU32(out, 2835);  // 72 dots per inch
    PutU32(out, 2835);
    PutU32(out, 0);
    PutU32(out, 0);

    // The positive height in the header means the bottom row comes first.
    for (int y = image.Height() - 1; y >= 0; y--) {
        const size_t rowStart = out.size();
        for (int x = 0; x < image.Width(); x++) {
            const Color& c = image.At(x, y);
            out.push_back(ToByte(c.B));
            out.push_back(ToByte(c.G));
            out.push_back(ToByte(c.R));
        }
        out.resize(rowStart + rowBytes, 0);
    }
    return out;
}

// Works bit by bit; the subtraction gives an all-ones mask when the low bit is set, else zero.
// Because of the inversions at both ends, an earlier result can be passed as crc to continue it.
static uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; i++) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; bit++) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

static void PutU32BigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// The length counts only data, while the checksum covers type and data. type must hold at least
// four characters.
static void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutU32BigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32BigEndian(out, Crc32(out.data() + typeStart, out.size() - typeStart));
}

std::vector<uint8_t> EncodePng(const Image& image) {
    // Every row starts with filter type 0 (none).
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(image.Height()) * (1 + static_cast<size_t>(image.Width()) * 3));
    for (int y = 0; y < image.Height(); y++) {
        raw.push_back(0);
        for (int x = 0; x < image.Width(); x++) {
            const Color& c = image.At(x, y);
            raw.push_back(ToByte(c.R));
            raw.push_back(ToByte(c.G));
            raw.push_back(ToByte(c.B));
        }
    }

    std::vector<uint8_t> zlib = {0x78, 0x01};
    constexpr size_t BLOCK = 65535;
    // A stored block's length field has 16 bits, hence the 65535 limit: 120200 raw bytes make
    // blocks of 65535 and 54665. The start == 0 test gives an empty picture its one final block.
    for (size_t start = 0; start < raw.size() || start == 0; start += BLOCK) {
        const size_t length = std::min(BLOCK, raw.size() - start);
        const bool last = start + length >= raw.size();
        zlib.push_back(last ? 1 : 0);
        zlib.push_back(static_cast<uint8_t>(length));
        zlib.push_back(static_cast<uint8_t>(length >> 8));
        // The format repeats the length with its bits inverted, as a check.
        zlib.push_back(static_cast<uint8_t>(~length));
        zlib.push_back(static_cast<uint8_t>(~length >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(start),
                    raw.begin() + static_cast<std::ptrdiff_t>(start + length));
        if (last) {
            break;
        }
    }
    // Adler-32 runs over the raw rows, not the block headers. Both sums stay below 65521, so b
    // fits the upper 16 bits.
    uint32_t a = 1;
    uint32_t b = 0;
    for (const uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutU32BigEndian(zlib, (b << 16) | a);

    std::vector<uint8_t> header;
    PutU32BigEndian(header, static_cast<uint32_t>(image.Width()));
    PutU32BigEndian(header, static_cast<uint32_t>(image.Height()));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", zlib);
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace assetgen
