#include "engine/platform/sdl/GlScreen.h"

#include <algorithm>
#include <string>

#include <SDL.h>

#include "engine/platform/DisplayGeometry.h"
#include "engine/platform/sdl/ColorSurface.h"
#include "engine/platform/sdl/GlRenderer.h"
#include "engine/platform/sdl/Session.h"

using namespace platform;

namespace sdlplatform {

namespace {

// Rasterisers that run on the processor are offered as the software renderer.
bool IsSoftwareRenderer(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "SWR", "Software"}) {
        if (renderer.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<RenderTarget> ReadBitmap(const std::string& path) {
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (!loaded) {
        throw PlatformError("bitmap " + path + " could not be loaded: " + SDL_GetError());
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        throw PlatformError("bitmap " + path + " could not be converted: " + SDL_GetError());
    }
    // Converted surfaces are tightly packed: 4 bytes a pixel, no padding.
    auto picture =
        std::make_unique<RenderTarget>(rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels));
    SDL_FreeSurface(rgba);
    return picture;
}

DisplayMode ToDisplayMode(const SDL_DisplayMode& mode) {
    return DisplayMode{mode.w, mode.h, static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format)),
                       mode.refresh_rate};
}

}  // namespace

GlScreen::GlScreen(std::shared_ptr<Session> session) : session(std::move(session)) {
    this->session->Window();
}

void GlScreen::EnterFullScreen(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
        throw PlatformError("a full-screen picture needs a positive width and height");
    }
    session->Window().EnterFullScreen(width, height);
    modeWidth = width;
    modeHeight = height;
}

void GlScreen::LeaveFullScreen() { session->Window().LeaveFullScreen(); }

void GlScreen::PaceFlips(int32_t framesPerSecond, bool vsync) {
    session->Window().PaceFlips(framesPerSecond, vsync);
}

// The modes of the program's screen, from the smallest to the largest,
// with the common sizes that fit within its desktop: the video mode is never
// changed, so any size up to the desktop's can be drawn and scaled. X
// servers may list a mode without a size for a moment after a full-screen
// window went away (seen on Xvfb); such an entry is no mode, and the
// desktop's own size always is one.
std::vector<DisplayMode> GlScreen::ListModes() {
    const int display = session->ScreenIndex();
    const int count = SDL_GetNumDisplayModes(display);
    if (count < 0) {
        throw PlatformError("SDL_GetNumDisplayModes(" + std::to_string(display) +
                            ") could not list the display modes: " + SDL_GetError());
    }
    std::vector<DisplayMode> modes;
    for (int index = 0; index < count; ++index) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, index, &mode) != 0) {
            throw PlatformError("SDL_GetDisplayMode(" + std::to_string(display) + ", " +
                                std::to_string(index) + ") could not read a display mode: " + SDL_GetError());
        }
        modes.push_back(ToDisplayMode(mode));
    }
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(display, &desktop) != 0) {
        throw PlatformError("SDL_GetDesktopDisplayMode(" + std::to_string(display) +
                            ") could not read the desktop's mode: " + SDL_GetError());
    }
    return OfferedDisplayModes(modes, desktop.w, desktop.h);
}

std::shared_ptr<Surface> GlScreen::CreateFlipChain() {
    if (modeWidth == 0) {
        throw PlatformError("the flip chain needs the full screen first");
    }
    auto visible = std::make_shared<ColorSurface>(
        session, std::make_unique<RenderTarget>(modeWidth, modeHeight, nullptr));
    visible->BecomeFlipChain();
    return visible;
}

// Textures and pictures alike are RGBA pictures.
std::shared_ptr<Surface> GlScreen::LoadBitmap(const std::string& path, BitmapUse) {
    return std::make_shared<ColorSurface>(session, ReadBitmap(path));
}

std::vector<RendererKind> GlScreen::ListRenderers() {
    if (IsSoftwareRenderer(session->Window().Renderer())) {
        return {RendererKind::Software};
    }
    return {RendererKind::Software, RendererKind::Hardware};
}

void GlScreen::RequireRenderer(RendererKind kind) {
    const std::vector<RendererKind> kinds = ListRenderers();
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
        throw PlatformError(std::string("no ") + RendererKindName(kind) + " renderer on this display");
    }
}

std::vector<DepthFormat> GlScreen::ListDepthFormats(RendererKind kind) {
    RequireRenderer(kind);
    return {DepthFormat{24, 8}, DepthFormat{24, 0}};
}

std::shared_ptr<Renderer> GlScreen::CreateRenderer(RendererKind kind, Surface& target) {
    RequireRenderer(kind);
    auto* picture = dynamic_cast<ColorSurface*>(&target);
    if (!picture) {
        throw PlatformError("a renderer draws only into a surface with a picture");
    }
    return std::make_shared<GlRenderer>(session, picture->shared_from_this());
}

}  // namespace sdlplatform
