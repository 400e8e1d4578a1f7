/*
 * Paints six 64 by 64 pictures, visiting each pixel once and returning the finished Image by
 * value. Each function computes a base colour from the pixel's position, in most cases with
 * TilingFractal noise, and stores it with Image::Set. The functions share no state here, so they
 * can be called in any order.
 */
#include "Textures.h"

#include <algorithm>
#include <cmath>

#include "Random.h"

namespace assetgen {

Image GunmetalTexture() {
    constexpr int size = 64;
    Image image(size, size);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            // Noise moves 16 times faster down the picture than across it, which draws the grain
            // out into horizontal streaks.
            const double brushed = TilingFractal(x / 32.0, y / 2.0, 2, 2, 61);
            Color c = Rgb(62, 68, 78) * (0.8 + 0.4 * brushed);
            if (x < 2 || y < 2 || x >= size - 2 || y >= size - 2) {
                c = Rgb(120, 128, 140);
            }
            image.Set(x, y, c);
        }
    }
    return image;
}

Image GripTexture() {
    constexpr int size = 64;
    Image image(size, size);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            // Adding size keeps the second sum between 1 and 127. Without it, integer division
            // would round negative values toward zero and widen the stripe around x = y. At (0, 0)
            // the sum is 0 + 16, even, so light; at (2, 2) it is 1 + 16, odd, so dark.
            const bool diamond = ((x + y) / 4 + (x - y + size) / 4) % 2 == 0;
            image.Set(x, y, diamond ? Rgb(52, 40, 32) : Rgb(34, 26, 22));
        }
    }
    return image;
}

Image BrassTexture() {
    constexpr int size = 64;
    Image image(size, size);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            // One full cosine turn spans the width, so the left and right edges match: brightest
            // at x 20, darkest at x 52.
            const double shine = 0.5 + 0.5 * std::cos((x - 20) / 64.0 * 6.283);
            const double streak = TilingFractal(x / 2.0, y / 32.0, 32, 2, 71);
            image.Set(x, y, Mix(Rgb(150, 110, 40), Rgb(250, 215, 120), shine * 0.7 + streak * 0.3));
        }
    }
    return image;
}

Image BotSuitTexture() {
    constexpr int size = 64;
    Image image(size, size);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            const double grain = TilingFractal(x / 8.0, y / 8.0, 8, 2, 81);
            Color c = Mix(Rgb(255, 150, 20), Rgb(255, 100, 10), y / 63.0) * (0.9 + 0.2 * grain);
            // A black and yellow hazard band across the middle of every plate.
            if (y >= 26 && y < 38) {
                c = ((x + y) / 6) % 2 == 0 ? Rgb(250, 225, 40) : Rgb(30, 28, 24);
            }
            // Tested after the hazard band, so the dark rim also covers the band's ends.
            if (x < 3 || y < 3 || x >= size - 3 || y >= size - 3) {
                c = Rgb(60, 30, 10);
            }
            image.Set(x, y, c);
        }
    }
    return image;
}

Image BotVisorTexture() {
    constexpr int size = 64;
    Image image(size, size);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            const double centre = 1.0 - std::min(1.0, std::abs(x - 31.5) / 32.0);
            Color c = Mix(Rgb(0, 120, 140), Rgb(150, 255, 255), centre);
            if (y % 4 == 0) {
                c = c * 0.7;
            }
            image.Set(x, y, c);
        }
    }
    return image;
}

Image BloodTexture() {
    constexpr int size = 64;
    Image image(size, size);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            const double mottle = TilingFractal(x / 8.0, y / 8.0, 8, 4, 91);
            image.Set(x, y, Mix(Rgb(60, 0, 4), Rgb(150, 10, 12), mottle));
        }
    }
    return image;
}

}  // namespace assetgen
