/*
 * Holds the letter shapes as strings and finds them by a linear, case-sensitive search. Glyph
 * returns a reference to static data, so the result stays valid for the whole run.
 */
#include "PixelFont.h"

namespace assetgen {

struct GlyphEntry {
    char Letter;
    std::array<std::string_view, GLYPH_HEIGHT> Rows;
};

// Rows must be GLYPH_WIDTH characters long, because DrawWord indexes that many cells without
// checking the length.
static const GlyphEntry GLYPHS[] = {
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
};

static const std::array<std::string_view, GLYPH_HEIGHT> BLANK = {".....", ".....", ".....", ".....",
                                                                 ".....", ".....", "....."};

const std::array<std::string_view, GLYPH_HEIGHT>& Glyph(char letter) {
    for (const GlyphEntry& entry : GLYPHS) {
        if (entry.Letter == letter) {
            return entry.Rows;
        }
    }
    return BLANK;
}

}  // namespace assetgen
