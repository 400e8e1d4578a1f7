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
        primary.SetForeColor(COLOR_RED);
    } else if (primary.GetForeColor() == COLOR_RED) {
        primary.SetForeColor(COLOR_BLACK);
    }
}

void ClearScreen(Zi3v& engine, const std::shared_ptr<Surface>& background) {
    Required(engine.Primary).Blt(Required(background));
    Device& device = Required(engine.Device);
    device.BeginScene();
    device.Clear({engine.ClearRect}, CLEAR_TARGET, CreateColorRGB(1.0f, 1.0f, 1.0f), 0.0f, 0);
    device.EndScene();
    engine.Primary->Flip();
}

void WaitForEscape(Zi3v& engine) {
    KeyboardState keys = {};
    do {
        engine.DX().Windows().ProcessEvents();
        Required(engine.Keyboard).GetDeviceStateKeyboard(keys);
    } while (!KeyDown(keys, KEY_ESCAPE));
}
