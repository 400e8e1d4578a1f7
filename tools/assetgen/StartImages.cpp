// The start window's logo and the program's icon.
#include <cmath>
#include <string_view>

#include "Families.h"
#include "Image.h"
#include "PixelFont.h"

namespace assetgen {

// The start window's background, which the logo blends into.
static const Color START_BACKGROUND = Rgb(128, 128, 255);

// One filled font cell: a vertical orange-to-yellow gradient over the whole
// word, lit along its top and left edges and shaded along the others.
static void DrawCell(Image &image, int left, int top, int cell, double gradientTop, double gradientHeight) {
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

static void DrawWord(Image &image, std::string_view word, int cell, int spacing, const Color &shadow, int shadowOffset) {
    const int cellsWide = static_cast<int>(word.size()) * (GLYPH_WIDTH + spacing) - spacing;
    const int left = (image.Width() - cellsWide * cell) / 2;
    const int top = (image.Height() - GLYPH_HEIGHT * cell) / 2;
    // The shadow first, so the letters cover its inner part.
    for (const int pass : { 0, 1 }) {
        for (size_t i = 0; i < word.size(); i++) {
            const auto &rows = Glyph(word[i]);
            for (int gy = 0; gy < GLYPH_HEIGHT; gy++) {
                for (int gx = 0; gx < GLYPH_WIDTH; gx++) {
                    if (rows[static_cast<size_t>(gy)][static_cast<size_t>(gx)] != '#') {
                        continue;
                    }
                    const int x = left + (static_cast<int>(i) * (GLYPH_WIDTH + spacing) + gx) * cell;
                    const int y = top + gy * cell;
                    if (pass == 0) {
                        image.FillRect(x + shadowOffset, y + shadowOffset, x + shadowOffset + cell, y + shadowOffset + cell, shadow);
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

// A dark disc with a crosshair and a small orange T in the middle.
static Image Icon() {
    Image image(32, 32, Rgb(20, 24, 48));
    for (int y = 0; y < 32; y++) {
        for (int x = 0; x < 32; x++) {
            const double r = std::hypot(x - 15.5, y - 15.5);
            if (r > 12.5 && r < 14.5) {
                image.Set(x, y, Rgb(128, 128, 255));
            }
            if ((x == 15 || x == 16) && (y < 9 || y > 22)) {
                image.Set(x, y, Rgb(128, 128, 255));
            }
            if ((y == 15 || y == 16) && (x < 9 || x > 22)) {
                image.Set(x, y, Rgb(128, 128, 255));
            }
        }
    }
    image.FillRect(10, 10, 22, 13, Rgb(255, 170, 40));
    image.FillRect(14, 13, 18, 23, Rgb(255, 140, 20));
    return image;
}

void WriteStartImages(const OutputFolder &out) {
    out.WriteBytes("Start/Logo.bmp", EncodeBitmap(Logo()));
    out.WriteBytes("Start/Icon.bmp", EncodeBitmap(Icon()));
}

} // namespace assetgen
