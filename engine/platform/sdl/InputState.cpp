#include "engine/platform/sdl/InputState.h"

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
        default: break;
    }
}

void InputState::ReadKeyboard(platform::KeyboardState& keys) {
    for (size_t code = 0; code < keys.size(); ++code) {
        keys[code] = keysDown[code] | keysLatched[code];
    }
    keysLatched = {};
}

void InputState::ReadMouse(platform::MouseState& state) {
    state.x = motionX;
    state.y = motionY;
    state.z = wheel;
    for (int button = 0; button < MOUSE_BUTTONS; ++button) {
        state.buttons[button] = buttonsDown[button] | buttonsLatched[button];
    }
    ForgetMouseHistory();
}

void InputState::ForgetKeyboardHistory() { keysLatched = {}; }

void InputState::ForgetMouseHistory() {
    motionX = 0;
    motionY = 0;
    wheel = 0;
    buttonsLatched = {};
}

}  // namespace sdlplatform
