/*
 * Takes the platform's screen from opening to release. Probe opens it and settles the renderer
 * kind and the resolutions, Open builds the two surfaces on it, and CreateRenderer ties a renderer
 * to the back one, so they must be called in that order. Text, lines, pictures and flips reach
 * their surface through On. Close drops the screen and surfaces but leaves the choices, size, font
 * and pacing as they were.
 */
#include "engine/Screen.h"

#include <algorithm>

using namespace platform;

void EngineScreen::ChooseRenderer() {
    chosenRenderer.reset();
    for (const RendererKind kind : screen->ListRenderers()) {
        // Each kind replaces the one before until hardware ends the search; without hardware the
        // last one listed stays, and an empty list leaves none.
        chosenRenderer = kind;
        if (kind == RendererKind::Hardware) {
            return;
        }
    }
}

void EngineScreen::ListModes() {
    modes.clear();
    for (const DisplayMode& mode : screen->ListModes()) {
        const auto listed =
            std::make_pair(static_cast<int16_t>(mode.width), static_cast<int16_t>(mode.height));
        // Only width and height are compared, so 800x600 listed at two refresh rates is kept once,
        // while 640x400 is dropped for its height.
        if (mode.height >= 480 && std::find(modes.begin(), modes.end(), listed) == modes.end()) {
            modes.push_back(listed);
        }
    }
}

void EngineScreen::Probe(Platform& platform) {
    screen = platform.OpenScreen();
    screen->PaceFlips(pacing.first, pacing.second);
    ChooseRenderer();
    if (!chosenRenderer) {
        throw PlatformError("the display offers no renderer");
    }
    ListModes();
    if (modes.empty()) {
        throw PlatformError("the display offers no resolution 480 pixels high or more");
    }
}

RendererKind EngineScreen::Kind() const {
    if (!chosenRenderer) {
        throw PlatformError("no renderer kind has been chosen");
    }
    return *chosenRenderer;
}

void EngineScreen::Open(const ScreenSetup& setup) {
    size = setup.size;
    font = setup.font;
    Required(screen).EnterFullScreen(size.width, size.height);
    visible = screen->CreateFlipChain();
    visible->SetFont(font);
    back = visible->BackBuffer();
    back->SetFont(font);
    const std::vector<DepthFormat> formats = screen->ListDepthFormats(Kind());
    // The list's order decides: with stencil bits of 8, 0, 0 the second format is taken.
    const auto depthOnly = std::find_if(formats.begin(), formats.end(),
                                        [](const DepthFormat& format) { return format.stencilBits == 0; });
    // Full screen has already been entered when this throws, and both surfaces are still held.
    if (depthOnly == formats.end()) {
        throw PlatformError(std::string("the display offers no depth buffer without stencil for the ") +
                            RendererKindName(Kind()) + " renderer");
    }
    back->AttachDepthBuffer(*depthOnly);
}

std::shared_ptr<Renderer> EngineScreen::CreateRenderer() {
    return Required(screen).CreateRenderer(Kind(), Required(back));
}

void EngineScreen::LeaveFullScreen() { Required(screen).LeaveFullScreen(); }

void EngineScreen::Close() {
    // Released in the reverse of the order they were obtained: the back buffer came from the
    // visible surface, which came from the screen.
    back.reset();
    visible.reset();
    screen.reset();
}

// Throws before Open and after Close, when neither surface is held.
Surface& EngineScreen::On(ScreenSurface surface) const {
    return Required(surface == ScreenSurface::Visible ? visible : back);
}

void EngineScreen::SetTextColor(ScreenSurface surface, uint32_t color) { On(surface).SetTextColor(color); }

uint32_t EngineScreen::TextColor(ScreenSurface surface) const { return On(surface).TextColor(); }

void EngineScreen::DrawText(ScreenSurface surface, int32_t x, int32_t y, const std::string& text) {
    On(surface).DrawText(x, y, text);
}

void EngineScreen::DrawLine(ScreenSurface surface, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    On(surface).DrawLine(x1, y1, x2, y2);
}

void EngineScreen::CopyPicture(Surface& picture) { On(ScreenSurface::Visible).CopyFrom(picture); }

void EngineScreen::Flip() { On(ScreenSurface::Visible).Flip(); }

std::shared_ptr<Surface> EngineScreen::LoadBitmap(const std::string& path, BitmapUse use) {
    return Required(screen).LoadBitmap(path, use);
}

void EngineScreen::PaceFlips(int32_t framesPerSecond, bool vsync) {
    pacing = {framesPerSecond, vsync};
    if (screen) {
        screen->PaceFlips(framesPerSecond, vsync);
    }
}
