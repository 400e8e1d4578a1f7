// The start window's logo and the program's icon.
#include <cmath>
#include <string>
#include <string_view>

#include "Families.h"
#include "Image.h"
#include "PixelFont.h"

namespace assetgen {

// The start window's background, which the logo blends into.
static const Color START_BACKGROUND = Rgb(128, 128, 255);

// One filled font cell: a vertical orange-to-yellow gradient over the whole
// word, lit along its top and left edges and shaded along the others.
static void DrawCell(Image& image, int left, int top, int cell, double gradientTop, double gradientHeight) {
    for (int y = top; y < top + cell; y++) {
        const double t = (y - gradientTop) / gradientHeight;
        const Color fill = Mix(Rgb(255, 236, 120), Rgb(240, 110, 20), t);
        for (int x = left; x < left + cell; x++) {
            Color c = fill;
            if (x == left || y == top) {
                c = Mix(fill, Rgb(255, 255, 255), 0.5);
            } else if (x == left + cell - 1 || y == top + cell - 1) {
                c = fill * 0.7;
            }
            image.Set(x, y, c);
        }
    }
}

static void DrawWord(Image& image, std::string_view word, int cell, int spacing, const Color& shadow,
                     int shadowOffset) {
    const int cellsWide = static_cast<int>(word.size()) * (GLYPH_WIDTH + spacing) - spacing;
    const int left = (image.Width() - cellsWide * cell) / 2;
    const int top = (image.Height() - GLYPH_HEIGHT * cell) / 2;
    // The shadow first, so the letters cover its inner part.
    for (const int pass : {0, 1}) {
        for (size_t i = 0; i < word.size(); i++) {
            const auto& rows = Glyph(word[i]);
            for (int gy = 0; gy < GLYPH_HEIGHT; gy++) {
                for (int gx = 0; gx < GLYPH_WIDTH; gx++) {
                    if (rows[static_cast<size_t>(gy)][static_cast<size_t>(gx)] != '#') {
                        continue;
                    }
                    const int x = left + (static_cast<int>(i) * (GLYPH_WIDTH + spacing) + gx) * cell;
                    const int y = top + gy * cell;
                    if (pass == 0) {
                        image.FillRect(x + shadowOffset, y + shadowOffset, x + shadowOffset + cell,
                                       y + shadowOffset + cell, shadow);
                    } else {
                        DrawCell(image, x, y, cell, top, GLYPH_HEIGHT * cell);
                    }
                }
            }
        }
    }
}

static Image Logo() {
    Image image(397, 57, START_BACKGROUND);
    DrawWord(image, "TARVEX", 7, 2, Rgb(40, 40, 110), 3);
    return image;
}

// The program's icon: a dark tile with a ring, a crosshair and an orange T
// in the middle. The design lives on a 32 x 32 grid of units; each size is
// drawn from it anew, every pixel the average of 8 x 8 samples, so that no
// size is another one scaled.
static Color IconAt(double u, double v) {
    const Color ring = Rgb(128, 128, 255);
    if (u >= 10 && u < 22 && v >= 10 && v < 13) {
        return Rgb(255, 170, 40);
    }
    if (u >= 14 && u < 18 && v >= 13 && v < 23) {
        return Rgb(255, 140, 20);
    }
    const double r = std::hypot(u - 16, v - 16);
    if (r > 12.5 && r < 14.5) {
        return ring;
    }
    if (u >= 15 && u < 17 && (v < 9 || v >= 23)) {
        return ring;
    }
    if (v >= 15 && v < 17 && (u < 9 || u >= 23)) {
        return ring;
    }
    return Rgb(20, 24, 48);
}

static Image Icon(int size) {
    constexpr int SAMPLES = 8;
    Image image(size, size);
    const double unit = 32.0 / size;
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            Color sum;
            for (int sy = 0; sy < SAMPLES; sy++) {
                for (int sx = 0; sx < SAMPLES; sx++) {
                    sum = sum + IconAt((x + (sx + 0.5) / SAMPLES) * unit, (y + (sy + 0.5) / SAMPLES) * unit);
                }
            }
            image.Set(x, y, sum * (1.0 / (SAMPLES * SAMPLES)));
        }
    }
    return image;
}

void WriteStartImages(const OutputFolder& out) {
    out.WriteBytes("Start/Logo.bmp", EncodeBitmap(Logo()));
    // The window icon of the start window and the game window.
    out.WriteBytes("Start/Icon.bmp", EncodeBitmap(Icon(32)));
    // The desktop's menu icons, installed into the hicolor icon theme.
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        out.WriteBytes("Icons/Icon" + std::to_string(size) + ".png", EncodePng(Icon(size)));
    }
}

}  // namespace assetgen
