#pragma once
// Finds the font file for a family name through fontconfig, which maps
// names such as "Courier New" to the metric-compatible fonts installed.
#include <string>

namespace sdlplatform {

struct FontFile {
    std::string path;
    int faceIndex = 0;
    // False when fontconfig had no bold face and the bold must be drawn.
    bool isBold = false;
};

FontFile FindFontFile(const std::string& family, bool bold);

}  // namespace sdlplatform
