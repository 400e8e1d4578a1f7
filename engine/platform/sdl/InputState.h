#pragma once
// Keyboard and mouse as the game polls them, built from SDL events. SDL's
// own key array misses a key pressed and released between two reads, so
// presses are latched until the next read. Gamepads add their keys, fire
// button and turning (see PadFolding.h) to the same state.
#include <array>
#include <cstdint>

#include <SDL_events.h>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/Gamepads.h"

namespace sdlplatform {

class InputState {
public:
    void Handle(const SDL_Event& event);
    // Down now or pressed since the previous read; clears the latches.
    void ReadKeyboard(platform::KeyboardState& keys);
    // Movement since the previous read, buttons down now or clicked since.
    void ReadMouse(platform::MouseState& state);
    // The keyboard starts over: its latches go, and what the pads hold
    // counts only once let go and pressed again.
    void ForgetKeyboardHistory();
    void ForgetMouseHistory();
    // The game holds the mouse for a round and lets it go after.
    void CaptureMouse(bool captured);
    bool MouseCaptured() const { return mouseCaptured; }
    // The window lost or regained the keyboard focus: without it the
    // mouse's motion counts for nothing.
    void Focus(bool hasFocus);
    Gamepads& Pads() { return pads; }
    // The player's controls and look speeds, folded in while the mouse is
    // captured: a bound control presses the key or button of its action,
    // and the arrows and mouse button 0 as such press nothing then unless
    // bound. Escape always stays Escape.
    void ApplySettings(const platform::InputSettings& chosen);

private:
    void Latch(const PadOutputs& pressed);
    void ClearMotion();
    // The keys of the round's actions from what their bindings hold.
    void FoldBindings(platform::KeyboardState& keys) const;
    uint8_t Holds(const platform::Control& control, const platform::KeyboardState& keys) const;
    bool BoundToFire(uint8_t code) const;

    // Left, right, middle and the two side buttons; the game reads the
    // first four.
    static constexpr int MOUSE_BUTTONS = platform::MOUSE_BUTTON_COUNT;

    platform::KeyboardState keysDown = {};
    platform::KeyboardState keysLatched = {};
    std::array<uint8_t, MOUSE_BUTTONS> buttonsDown = {};
    std::array<uint8_t, MOUSE_BUTTONS> buttonsLatched = {};
    int32_t motionX = 0;
    int32_t motionY = 0;
    int32_t wheel = 0;
    Gamepads pads;
    bool mouseCaptured = false;
    bool focused = true;
    // Look time is measured from the previous mouse read.
    uint64_t lookCounter = 0;
    std::array<double, 2> lookCarry = {};
    platform::InputSettings settings;
    // A key bound to fire went down since the last mouse read.
    bool fireLatched = false;
    // The fractions of the mouse's counts at the player's sensitivity.
    std::array<double, 2> mouseCarry = {};
};

}  // namespace sdlplatform
