#pragma once
// A blocky 5 x 7 pixel font with just the letters of the game's name.
#include <array>
#include <string_view>

namespace assetgen {

constexpr int GLYPH_WIDTH = 5;
constexpr int GLYPH_HEIGHT = 7;

// Rows from the top; '#' is a filled cell. Unknown letters are blank.
const std::array<std::string_view, GLYPH_HEIGHT>& Glyph(char letter);

}  // namespace assetgen
