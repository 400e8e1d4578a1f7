#include "Image.h"

#include <algorithm>
#include <cmath>

#include "LittleEndian.h"

namespace assetgen {

Image::Image(int width, int height, const Color &fill)
    : W(width), H(height), Pixels(static_cast<size_t>(width) * height, fill) {}

void Image::Set(int x, int y, const Color &color) {
    if (x >= 0 && y >= 0 && x < W && y < H) {
        Pixels[static_cast<size_t>(y) * W + x] = color;
    }
}

void Image::FillRect(int x0, int y0, int x1, int y1, const Color &color) {
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) {
            Set(x, y, color);
        }
    }
}

static uint8_t ToByte(double component) {
    return static_cast<uint8_t>(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
}

std::vector<uint8_t> EncodeBitmap(const Image &image) {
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
    PutU32(out, 0); // no compression
    PutU32(out, pixelBytes);
    PutU32(out, 2835); // 72 dots per inch
    PutU32(out, 2835);
    PutU32(out, 0);
    PutU32(out, 0);

    for (int y = image.Height() - 1; y >= 0; y--) {
        const size_t rowStart = out.size();
        for (int x = 0; x < image.Width(); x++) {
            const Color &c = image.At(x, y);
            out.push_back(ToByte(c.B));
            out.push_back(ToByte(c.G));
            out.push_back(ToByte(c.R));
        }
        out.resize(rowStart + rowBytes, 0);
    }
    return out;
}

} // namespace assetgen
