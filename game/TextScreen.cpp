/*
 * Counts characters, colours menu items and clears the screen for text screens, and runs each
 * Escape wait through one loop that pumps window events, reads the keyboard, then sleeps.
 */
#include "game/TextScreen.h"

#include "engine/Math.h"
#include "game/Keyboard.h"

using namespace platform;

int16_t TextLength(const std::string& text) {
    int16_t count = 0;
    // For "é", bytes C3 A9, C3 masks to C0 and counts while A9 masks to 80 and is skipped, giving
    // 1.
    for (const char byte : text) {
        // Continuation bytes 10xxxxxx belong to the character before them.
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

// The colour carries over between calls: with item 1 of 0 to 2 selected, 1 sets red and 2 restores
// black, but a selected last item leaves red behind.
void SetMenuItemColor(Zi3v& engine, int16_t selected, int16_t item) {
    EngineScreen& screen = engine.Screen();
    if (item == selected) {
        screen.SetTextColor(ScreenSurface::Visible, COLOR_RED);
    } else if (screen.TextColor(ScreenSurface::Visible) == COLOR_RED) {
        screen.SetTextColor(ScreenSurface::Visible, COLOR_BLACK);
    }
}

void ClearScreen(Zi3v& engine, const std::shared_ptr<Surface>& background) {
    engine.Screen().CopyPicture(Required(background));
    EngineRenderer& renderer = engine.Renderer();
    renderer.BeginScene();
    renderer.Clear(CLEAR_TARGET, CreateColorRGB(1.0f, 1.0f, 1.0f), 0.0f);
    renderer.EndScene();
    engine.Screen().Flip();
}

void WaitForInput(Zi3v& engine) {
    SkipOnFailure([&] { engine.Platform().Windows().WaitForEvent(LONGEST_INPUT_WAIT_MS); });
}

namespace {

void WaitUntilEscapeIs(Zi3v& engine, bool down, const std::function<void()>& eachPoll) {
    KeyboardState keys = {};
    for (;;) {
        engine.Platform().Windows().ProcessEvents();
        engine.Input().ReadKeyboard(keys);
        if (KeyDown(keys, KEY_ESCAPE) == down) {
            return;
        }
        // Runs only after a look that found the key in the other state, so an Escape already down
        // returns without a callback.
        eachPoll();
        WaitForInput(engine);
    }
}

}  // namespace

void WaitForEscapeUp(Zi3v& engine) {
    WaitUntilEscapeIs(engine, false, [] {});
}

void WaitForEscape(Zi3v& engine) {
    WaitForEscape(engine, [] {});
}

void WaitForEscape(Zi3v& engine, const std::function<void()>& eachPoll) {
    WaitUntilEscapeIs(engine, true, eachPoll);
}
