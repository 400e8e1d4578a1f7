#pragma once
// Keyboard and mouse as the game polls them, built from SDL events. SDL's
// own key array misses a key pressed and released between two reads, so
// presses are latched until the next read.
#include <array>
#include <cstdint>

#include <SDL_events.h>

#include "engine/platform/Platform.h"

namespace sdlplatform {

class InputState {
public:
    void Handle(const SDL_Event& event);
    // Down now or pressed since the previous read; clears the latches.
    void ReadKeyboard(platform::KeyboardState& keys);
    // Movement since the previous read, buttons down now or clicked since.
    void ReadMouse(platform::MouseState& state);
    void ForgetKeyboardHistory();
    void ForgetMouseHistory();

private:
    static constexpr int MOUSE_BUTTONS = 4;

    platform::KeyboardState keysDown = {};
    platform::KeyboardState keysLatched = {};
    std::array<uint8_t, MOUSE_BUTTONS> buttonsDown = {};
    std::array<uint8_t, MOUSE_BUTTONS> buttonsLatched = {};
    int32_t motionX = 0;
    int32_t motionY = 0;
    int32_t wheel = 0;
};

}  // namespace sdlplatform
