#include "engine/platform/sdl/InputState.h"

#include <SDL_timer.h>

#include "engine/platform/sdl/KeyMap.h"

namespace sdlplatform {

namespace {

constexpr uint8_t DOWN = 0x80;

// SDL numbers left 1, middle 2, right 3, first extra 4; the game counts
// left 0, right 1, middle 2, extra 3. -1 for buttons beyond those.
int ButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        default: return -1;
    }
}

}  // namespace

void InputState::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const uint8_t code = PcScanCode(event.key.keysym.scancode);
            if (code == 0) {
                break;
            }
            const bool down = event.type == SDL_KEYDOWN;
            keysDown[code] = down ? DOWN : 0;
            if (down) {
                keysLatched[code] = DOWN;
            }
            break;
        }
        case SDL_MOUSEMOTION:
            motionX += event.motion.xrel;
            motionY += event.motion.yrel;
            break;
        case SDL_MOUSEWHEEL: wheel += event.wheel.y; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int index = ButtonIndex(event.button.button);
            if (index < 0) {
                break;
            }
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            buttonsDown[index] = down ? DOWN : 0;
            if (down) {
                buttonsLatched[index] = DOWN;
            }
            break;
        }
        default: Latch(pads.Handle(event)); break;
    }
}

void InputState::Latch(const PadOutputs& pressed) {
    for (size_t code = 0; code < keysLatched.size(); ++code) {
        if (pressed.keys.test(code)) {
            keysLatched[code] = DOWN;
        }
    }
    if (pressed.fire) {
        buttonsLatched[0] = DOWN;
    }
}

void InputState::ReadKeyboard(platform::KeyboardState& keys) {
    const PadOutputs pad = pads.Held();
    for (size_t code = 0; code < keys.size(); ++code) {
        keys[code] = keysDown[code] | keysLatched[code] | (pad.keys.test(code) ? DOWN : 0);
    }
    keysLatched = {};
}

// The right sticks turn by real time since the previous read, so the rate
// is the same at any frame rate.
void InputState::ReadMouse(platform::MouseState& state) {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double seconds =
        static_cast<double>(now - lookCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    lookCounter = now;
    const MouseCounts look = TakeWholeCounts(pads.Look(), seconds, lookCarry);
    const PadOutputs pad = pads.Held();
    state.x = motionX + look.x;
    state.y = motionY + look.y;
    state.z = wheel;
    for (int button = 0; button < MOUSE_BUTTONS; ++button) {
        state.buttons[button] = buttonsDown[button] | buttonsLatched[button];
    }
    if (pad.fire) {
        state.buttons[0] = DOWN;
    }
    ClearMotion();
}

void InputState::ForgetKeyboardHistory() {
    keysLatched = {};
    pads.ChangeScreen(mouseCaptured);
}

void InputState::ForgetMouseHistory() {
    ClearMotion();
    lookCounter = SDL_GetPerformanceCounter();
    lookCarry = {};
}

void InputState::ClearMotion() {
    motionX = 0;
    motionY = 0;
    wheel = 0;
    buttonsLatched = {};
}

void InputState::CaptureMouse(bool captured) {
    mouseCaptured = captured;
    pads.ChangeScreen(captured);
}

}  // namespace sdlplatform
