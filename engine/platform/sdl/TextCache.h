#pragma once
// Fonts opened once per description, and the textures of recently drawn
// texts. The overlay draws the same few strings every frame; keeping their
// textures means no re-rasterising and no allocation on the frame's path.
#include <cstdint>
#include <string>
#include <vector>

#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include "engine/platform/Platform.h"

namespace sdlplatform {

// A text rasterised white with coverage in alpha, top row first; drawing
// tints it with the fore colour.
struct TextImage {
    GLuint texture = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class TextCache {
public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // At 96 dots per inch: 24 points are 32 pixels.
    TTF_Font* Font(const platform::FontDesc& desc);
    // Null for an empty text.
    const TextImage* Render(TTF_Font* font, const std::string& text);

private:
    struct OpenFont {
        platform::FontDesc desc;
        TTF_Font* font = nullptr;
    };
    struct Entry {
        TTF_Font* font = nullptr;
        std::string text;
        TextImage image;
        uint64_t lastUse = 0;
    };

    Entry& LeastRecentlyUsed();

    std::vector<OpenFont> fonts;
    std::vector<Entry> entries;
    uint64_t useCounter = 0;
};

}  // namespace sdlplatform
