#pragma once
// An RGB picture in memory and its encoding as a 24-bit uncompressed
// Windows bitmap, the only picture format the game loads, or as a PNG file
// for the desktop's icon theme.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

struct Color {
    double R = 0.0;
    double G = 0.0;
    double B = 0.0;
};

inline Color operator*(const Color& c, double s) { return {c.R * s, c.G * s, c.B * s}; }
inline Color operator+(const Color& a, const Color& b) { return {a.R + b.R, a.G + b.G, a.B + b.B}; }
inline Color Mix(const Color& a, const Color& b, double t) { return a * (1.0 - t) + b * t; }

// Components 0..255, as bitmap editors show them.
inline Color Rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

class Image {
public:
    Image(int width, int height, const Color& fill = {});

    int Width() const { return W; }
    int Height() const { return H; }
    // Row 0 is the top of the picture.
    const Color& At(int x, int y) const { return Pixels[static_cast<size_t>(y) * W + x]; }
    void Set(int x, int y, const Color& color);
    void FillRect(int x0, int y0, int x1, int y1, const Color& color);

private:
    int W;
    int H;
    std::vector<Color> Pixels;
};

// Bottom-up rows, BGR order, each row padded to four bytes, components
// clamped to 0..1 and rounded.
std::vector<uint8_t> EncodeBitmap(const Image& image);

// An 8-bit RGB PNG file, not interlaced, its zlib stream made of stored
// (uncompressed) blocks, so that it depends on no compression library.
std::vector<uint8_t> EncodePng(const Image& image);

}  // namespace assetgen
