/*
 * Paints six square textures pixel by pixel; each function fills a new Image and returns it by
 * value. A pixel's position modulo the pattern size decides which part it belongs to, such as
 * joint, face or rivet, and that part sets the base colour. Except on the lamp, TilingFractal
 * grain then varies the brightness or the colour mix. Later tests overwrite earlier colours, so
 * their order decides what lies on top.
 */
#include "Textures.h"

#include <algorithm>
#include <cmath>

#include "Random.h"

namespace assetgen {

// Darkens or lightens a pixel near the edges of a rectangular cell so that
// tiles, bricks and panels look raised: light from the top left.
static double Bevel(int localX, int localY, int width, int height, int size) {
    // The bright test comes first, so the top right and bottom left corners are bright too. A 30
    // pixel face with size 2 is bright at 0 and 1 and dark at 28 and 29.
    if (localX < size || localY < size) {
        return 1.15;
    }
    if (localX >= width - size || localY >= height - size) {
        return 0.8;
    }
    return 1.0;
}

Image FloorTexture() {
    constexpr int size = 128;
    constexpr int tile = 32;
    Image image(size, size);
    const Color stone = Rgb(150, 142, 128);
    const Color grout = Rgb(52, 48, 44);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            const int lx = x % tile;
            const int ly = y % tile;
            const double grain = TilingFractal(x / 8.0, y / 8.0, size / 8, 4, 11);
            if (lx < 2 || ly < 2) {
                image.Set(x, y, grout * (0.8 + 0.4 * grain));
                continue;
            }
            // Integer division gives all pixels of one tile the same lattice point, so the tint
            // changes from tile to tile and never within one.
            const double tint = LatticeValue(x / tile, y / tile, 12);
            const Color base = Mix(stone, Rgb(128, 120, 112), tint);
            // Subtracting the 2 grout pixels makes the bevel start at the stone's own edge, on a
            // face of 30 by 30.
            image.Set(x, y, base * ((0.75 + 0.45 * grain) * Bevel(lx - 2, ly - 2, tile - 2, tile - 2, 2)));
        }
    }
    return image;
}

Image WallTexture() {
    constexpr int size = 128;
    constexpr int brickWidth = 32;
    constexpr int brickHeight = 16;
    Image image(size, size);
    const Color mortar = Rgb(170, 160, 140);
    for (int y = 0; y < size; y++) {
        const int row = y / brickHeight;
        // Odd rows move by half a brick, 16 pixels. The image holds 8 rows, an even number, so the
        // alternation also continues when it repeats vertically.
        const int shift = (row % 2) * (brickWidth / 2);
        for (int x = 0; x < size; x++) {
            // Wrapping at the image width keeps a brick cut by the border whole: in row 1, x = 127
            // gives bx 15 and x = 0 gives bx 16, both in brick 0 with one tint.
            const int bx = (x + shift) % size;
            const int lx = bx % brickWidth;
            const int ly = y % brickHeight;
            const double grain = TilingFractal(x / 4.0, y / 4.0, size / 4, 3, 21);
            if (lx < 2 || ly < 2) {
                image.Set(x, y, mortar * (0.75 + 0.3 * grain));
                continue;
            }
            const double tint = LatticeValue(bx / brickWidth, row, 22);
            const Color brick = Mix(Rgb(150, 68, 46), Rgb(178, 104, 64), tint);
            image.Set(
                x, y,
                brick * ((0.7 + 0.5 * grain) * Bevel(lx - 2, ly - 2, brickWidth - 2, brickHeight - 2, 1)));
        }
    }
    return image;
}

Image CeilingTexture() {
    constexpr int size = 128;
    constexpr int panel = 64;
    Image image(size, size);
    const Color concrete = Rgb(120, 126, 138);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            const int lx = x % panel;
            const int ly = y % panel;
            const double grain = TilingFractal(x / 16.0, y / 16.0, size / 16, 4, 31);
            Color c = concrete * ((0.7 + 0.5 * grain) * Bevel(lx, ly, panel, panel, 2));
            if (lx < 1 || ly < 1) {
                c = Rgb(40, 42, 48);
            }
            // Folding the position to the distance from the nearer panel edge lets one circle test
            // draw four rivets: lx = 6 and lx = 58 both give rx = 6.
            const int rx = std::min(lx, panel - lx);
            const int ry = std::min(ly, panel - ly);
            if ((rx - 6) * (rx - 6) + (ry - 6) * (ry - 6) <= 4) {
                c = Rgb(190, 195, 205);
            }
            image.Set(x, y, c);
        }
    }
    return image;
}

Image CrateTexture() {
    constexpr int size = 64;
    constexpr int frame = 6;
    Image image(size, size);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            // Grain stretched along the planks.
            const double grain = TilingFractal(x / 16.0, y / 2.0, 4, 3, 41);
            const bool onFrame = x < frame || y < frame || x >= size - frame || y >= size - frame;
            // A diagonal band 7 pixels wide from the top left to the bottom right.
            const bool onBrace = std::abs(x - y) < 4;
            // Leaves gaps at rows 13, 26, 39 and 52; row 0 also divides by 13 but belongs to the
            // frame.
            const bool plankGap = !onFrame && !onBrace && (y % 13 == 0);
            Color wood = Mix(Rgb(150, 104, 56), Rgb(190, 142, 82), grain);
            if (onFrame || onBrace) {
                wood = wood * 0.78;
            }
            if (plankGap) {
                wood = Rgb(60, 40, 22);
            }
            const bool nail = (x == 3 || x == size - 4) && (y == 3 || y == size - 4);
            image.Set(x, y, nail ? Rgb(70, 70, 76) : wood);
        }
    }
    return image;
}

Image PillarTexture() {
    constexpr int size = 64;
    Image image(size, size);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            const double grain = TilingFractal(x / 8.0, y / 8.0, size / 8, 3, 51);
            const int rib = x % 16;
            double shade = 0.75 + 0.35 * grain;
            // Each 16 pixel rib starts with 3 dark columns followed by 2 bright ones, which reads
            // as a groove with a lit edge.
            if (rib < 3) {
                shade *= 0.6;
            } else if (rib < 5) {
                shade *= 1.2;
            }
            Color c = Rgb(96, 112, 128) * shade;
            // The bands replace the shaded colour, so ribs and grain do not show through rows 0,
            // 1, 32 and 33.
            if (y % 32 < 2) {
                c = Rgb(50, 56, 64);
            }
            if (rib == 9 && y % 32 == 8) {
                c = Rgb(200, 205, 210);
            }
            image.Set(x, y, c);
        }
    }
    return image;
}

Image LampTexture() {
    constexpr int size = 64;
    Image image(size, size);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            // 31.5 is the middle of pixels 0 to 63, so the outermost pixels land exactly on -1 and
            // 1.
            const double dx = (x - 31.5) / 31.5;
            const double dy = (y - 31.5) / 31.5;
            const double glow = std::clamp(1.0 - std::max(std::abs(dx), std::abs(dy)), 0.0, 1.0);
            Color c = Mix(Rgb(230, 190, 120), Rgb(255, 250, 230), glow);
            // The larger of the two distances gives a square outline; above 0.88 lie the outer 4
            // pixels on each side.
            if (std::max(std::abs(dx), std::abs(dy)) > 0.88) {
                c = Rgb(70, 66, 60);
            }
            image.Set(x, y, c);
        }
    }
    return image;
}

}  // namespace assetgen
