#include "game/TextScreen.h"

#include "engine/Math.h"
#include "game/Keyboard.h"

using namespace platform;

int16_t TextLength(const std::string& text) {
    int16_t count = 0;
    for (const char byte : text) {
        // Continuation bytes 10xxxxxx belong to the character before them.
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

void SetMenuItemColor(Zi3v& engine, int16_t selected, int16_t item) {
    Surface& primary = Required(engine.Primary);
    if (item == selected) {
        primary.SetTextColor(COLOR_RED);
    } else if (primary.TextColor() == COLOR_RED) {
        primary.SetTextColor(COLOR_BLACK);
    }
}

void ClearScreen(Zi3v& engine, const std::shared_ptr<Surface>& background) {
    Required(engine.Primary).CopyFrom(Required(background));
    Renderer& renderer = Required(engine.Renderer);
    renderer.BeginScene();
    renderer.Clear(engine.ClearRect, CLEAR_TARGET, CreateColorRGB(1.0f, 1.0f, 1.0f), 0.0f);
    renderer.EndScene();
    engine.Primary->Flip();
}

void WaitForEscape(Zi3v& engine) {
    KeyboardState keys = {};
    do {
        engine.Platform().Windows().ProcessEvents();
        Required(engine.Keyboard).Read(keys);
    } while (!KeyDown(keys, KEY_ESCAPE));
}
