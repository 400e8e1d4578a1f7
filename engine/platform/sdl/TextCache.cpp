/*
 * Opens fonts, rasterises strings with SDL_ttf and keeps the results as GL textures. A caller gets
 * a font from Font and passes it to Render, which rasterises only when no entry has the same font
 * and text. Fonts stay open until the cache is destroyed, so a font's pointer can be part of an
 * entry's key. Entries are limited in number: once all are taken, the one used longest ago is
 * overwritten.
 */
#include "engine/platform/sdl/TextCache.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/sdl/FontFile.h"

namespace sdlplatform {

namespace {

constexpr size_t CACHED_TEXTS = 64;
constexpr unsigned DOTS_PER_INCH = 96;

bool SameFont(const platform::FontDesc& a, const platform::FontDesc& b) {
    return a.name == b.name && a.pointSize == b.pointSize && a.bold == b.bold && a.underline == b.underline;
}

// The texture name is made once per entry; when another text takes the entry over, glTexImage2D
// replaces size and pixels under the same name.
void Upload(const SDL_Surface& pixels, TextImage& image) {
    if (!image.texture) {
        glGenTextures(1, &image.texture);
    }
    glBindTexture(GL_TEXTURE_2D, image.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Pitch is in bytes and a pixel takes 4, so a pitch of 256 means rows of 64 pixels even if the
    // text is narrower.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pixels.pitch / 4);
    // SDL_ttf's ARGB8888 lies in memory as B, G, R, A.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.w, pixels.h, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    image.width = pixels.w;
    image.height = pixels.h;
}

}  // namespace

TextCache::TextCache() {
    if (TTF_Init() != 0) {
        throw platform::PlatformError(std::string("the font renderer failed: ") + TTF_GetError());
    }
    // The vector never grows past this, so entries do not move and a pointer from Render holds
    // until its entry is reused.
    entries.reserve(CACHED_TEXTS);
}

TextCache::~TextCache() {
    for (Entry& entry : entries) {
        glDeleteTextures(1, &entry.image.texture);
    }
    for (OpenFont& open : fonts) {
        TTF_CloseFont(open.font);
    }
    TTF_Quit();
}

TTF_Font* TextCache::Font(const platform::FontDesc& desc) {
    for (const OpenFont& open : fonts) {
        if (SameFont(open.desc, desc)) {
            return open.font;
        }
    }
    // Written as a negation so that NaN is refused too.
    if (!(desc.pointSize > 0.0f)) {
        throw platform::PlatformError("a font needs a positive point size");
    }
    const FontFile file = FindFontFile(desc.name, desc.bold);
    TTF_Font* font = TTF_OpenFontIndexDPI(file.path.c_str(), static_cast<int>(std::lround(desc.pointSize)),
                                          file.faceIndex, DOTS_PER_INCH, DOTS_PER_INCH);
    if (!font) {
        throw platform::PlatformError("font " + file.path + " could not be opened: " + TTF_GetError());
    }
    int style = TTF_STYLE_NORMAL;
    // Bold is added by SDL_ttf only when the file found is not a bold face already.
    if (desc.bold && !file.isBold) {
        style |= TTF_STYLE_BOLD;
    }
    if (desc.underline) {
        style |= TTF_STYLE_UNDERLINE;
    }
    TTF_SetFontStyle(font, style);
    fonts.push_back(OpenFont{desc, font});
    return font;
}

TextCache::Entry& TextCache::LeastRecentlyUsed() {
    if (entries.size() < CACHED_TEXTS) {
        return entries.emplace_back();
    }
    return *std::min_element(entries.begin(), entries.end(),
                             [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
}

const TextImage* TextCache::Render(TTF_Font* font, const std::string& text) {
    if (text.empty()) {
        return nullptr;
    }
    ++useCounter;
    for (Entry& entry : entries) {
        if (entry.font == font && entry.text == text) {
            entry.lastUse = useCounter;
            return &entry.image;
        }
    }
    SDL_Surface* pixels = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!pixels) {
        throw platform::PlatformError(std::string("text could not be drawn: ") + TTF_GetError());
    }
    // Chosen only after rasterising has succeeded, so a text that fails pushes nothing out.
    Entry& entry = LeastRecentlyUsed();
    Upload(*pixels, entry.image);
    SDL_FreeSurface(pixels);
    entry.font = font;
    entry.text = text;
    entry.lastUse = useCounter;
    return &entry.image;
}

}  // namespace sdlplatform
