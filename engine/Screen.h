#pragma once
// The program's screen as the engine drives it: the resolutions it offers
// and the renderer kind chosen for it, full screen at the chosen size, the
// visible surface with its back buffer, the font of all screen text, and
// text, lines and pictures on the two surfaces.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Platform.h"

struct ScreenSizeValue {
    int16_t width = 0;
    int16_t height = 0;
};

// What going full screen needs: the size chosen from the offered
// resolutions and the font of every text on the game screens.
struct ScreenSetup {
    ScreenSizeValue size;
    platform::FontDesc font;
};

// The two surfaces of the flip chain: what is shown, and what the next
// Flip shows.
enum class ScreenSurface { Visible, Back };

// Every operation on something not made yet, and every refused call,
// throws.
class EngineScreen {
public:
    // Opens the platform's screen, chooses the renderer kind (hardware
    // wherever it is listed, software only without it) and lists the
    // resolutions at least 480 pixels high, each size once, in the order
    // the screen lists them. Fails without a renderer kind or without such
    // a resolution.
    void Probe(platform::Platform& platform);
    // Keeps the setup's size and font first, then covers the screen at that
    // size, makes the flip chain with the font on both surfaces and gives
    // the back buffer the first depth format without stencil; fails when
    // there is none.
    void Open(const ScreenSetup& setup);
    // A renderer of the chosen kind drawing into the back buffer.
    std::shared_ptr<platform::Renderer> CreateRenderer();
    // Gives the desktop its own mode back.
    void LeaveFullScreen();
    // Lets go of the platform's screen and surfaces.
    void Close();

    const std::vector<std::pair<int16_t, int16_t>>& Modes() const { return modes; }
    std::optional<platform::RendererKind> ChosenRenderer() const { return chosenRenderer; }
    ScreenSizeValue Size() const { return size; }
    const platform::FontDesc& Font() const { return font; }

    void SetTextColor(ScreenSurface surface, uint32_t color);
    uint32_t TextColor(ScreenSurface surface) const;
    void DrawText(ScreenSurface surface, int32_t x, int32_t y, const std::string& text);
    void DrawLine(ScreenSurface surface, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Copies a picture, scaled, over the whole visible surface.
    void CopyPicture(platform::Surface& picture);
    // Shows the back buffer; the two surfaces exchange roles.
    void Flip();
    std::shared_ptr<platform::Surface> LoadBitmap(const std::string& path, platform::BitmapUse use);
    // The player's frame-rate cap (platform::Screen::PaceFlips), kept and
    // handed to the screen now and whenever it is opened. Never throws.
    void PaceFlips(int32_t framesPerSecond, bool vsync);

private:
    platform::Surface& On(ScreenSurface surface) const;
    platform::RendererKind Kind() const;
    void ChooseRenderer();
    void ListModes();

    std::shared_ptr<platform::Screen> screen;
    std::optional<platform::RendererKind> chosenRenderer;
    std::vector<std::pair<int16_t, int16_t>> modes;
    ScreenSizeValue size;
    platform::FontDesc font;
    std::shared_ptr<platform::Surface> visible;
    std::shared_ptr<platform::Surface> back;
    std::pair<int32_t, bool> pacing = {0, false};
};
