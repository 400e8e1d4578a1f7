/*
 * Turns SDL events into the keyboard and mouse state the game polls. Handle records what is down
 * and latches presses, so a key tapped between two reads still shows in the next one. ReadKeyboard
 * and ReadMouse merge down state, latches and gamepad output, and each then clears its own
 * latches, because the two reads are separate. While the mouse is captured, the player's bindings
 * decide the arrows, Escape and mouse button 0, and the pads' output is added after them.
 */
#include "engine/platform/sdl/InputState.h"

#include <SDL_timer.h>

#include "engine/platform/sdl/KeyMap.h"

namespace sdlplatform {

namespace {

constexpr uint8_t DOWN = 0x80;

// The key each action of a round presses; fire presses mouse button 0.
constexpr int ACTION_KEYS[platform::ROUND_ACTION_COUNT] = {
    platform::KEY_UP, platform::KEY_DOWN, platform::KEY_LEFT, platform::KEY_RIGHT, -1, platform::KEY_ESCAPE,
};

constexpr size_t FIRE = static_cast<size_t>(platform::RoundAction::Fire);
constexpr size_t END = static_cast<size_t>(platform::RoundAction::End);

}  // namespace

void InputState::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Codes come back in the game's PC numbering, so they index the key arrays directly; 0
            // means the key has no PC code and the event is dropped.
            const uint8_t code = PcScanCode(event.key.keysym.scancode);
            if (code == 0) {
                break;
            }
            const bool down = event.type == SDL_KEYDOWN;
            keysDown[code] = down ? DOWN : 0;
            if (down) {
                keysLatched[code] = DOWN;
                // Fire needs a latch of its own: it is reported by ReadMouse, while keysLatched is
                // cleared by ReadKeyboard, which may run first and would lose the tap.
                fireLatched = fireLatched || BoundToFire(code);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            // Without the focus the pointer is the desktop's: its moves
            // turn nothing.
            if (focused) {
                motionX += event.motion.xrel;
                motionY += event.motion.yrel;
            }
            break;
        case SDL_MOUSEWHEEL: wheel += event.wheel.y; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int index = MouseButtonIndex(event.button.button);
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
        keys[code] = keysDown[code] | keysLatched[code];
    }
    if (mouseCaptured) {
        FoldBindings(keys);
    }
    // The pads come after the bindings because FoldBindings assigns the arrow and Escape entries
    // outright and would wipe pad presses merged earlier.
    for (size_t code = 0; code < keys.size(); ++code) {
        keys[code] |= pad.keys.test(code) ? DOWN : 0;
    }
    keysLatched = {};
}

void InputState::FoldBindings(platform::KeyboardState& keys) const {
    // Bindings are looked up in a copy, since the loop overwrites entries that later actions may
    // read. With up bound to the down arrow and down bound to the up arrow, holding the down arrow
    // must press up alone; reading the live array would find the new up entry and press down too.
    const platform::KeyboardState held = keys;
    for (size_t action = 0; action < platform::ROUND_ACTION_COUNT; ++action) {
        // Fire has no key, and its -1 in ACTION_KEYS would become a huge index below.
        if (action == FIRE) {
            continue;
        }
        // End starts from the real Escape key, so no binding can take Escape away. The others
        // start from 0, which clears an arrow that is held but not bound.
        uint8_t down = action == END ? held[platform::KEY_ESCAPE] : 0;
        for (const platform::Control& control : settings.bindings[action]) {
            down |= Holds(control, held);
        }
        keys[static_cast<size_t>(ACTION_KEYS[action])] = down;
    }
}

uint8_t InputState::Holds(const platform::Control& control, const platform::KeyboardState& keys) const {
    if (control.code < 0) {
        return 0;
    }
    const auto code = static_cast<size_t>(control.code);
    if (control.device == platform::Control::Device::Key) {
        return code < keys.size() ? keys[code] : 0;
    }
    // Mouse buttons come from the members, not from the keys argument, and include clicks latched
    // since the last mouse read. ReadMouse clears those latches, so a short click bound to a key
    // action is seen only by a ReadKeyboard that comes before it.
    return code < buttonsDown.size() ? buttonsDown[code] | buttonsLatched[code] : 0;
}

bool InputState::BoundToFire(uint8_t code) const {
    for (const platform::Control& control : settings.bindings[FIRE]) {
        if (control.device == platform::Control::Device::Key && control.code == code) {
            return true;
        }
    }
    return false;
}

void InputState::ApplySettings(const platform::InputSettings& chosen) {
    settings = chosen;
    PadChoices choices;
    choices.fire = PadControlsNamed(chosen.padFire);
    choices.end = PadControlsNamed(chosen.padEnd);
    choices.lookSpeed = chosen.padLookSpeed;
    choices.invert = chosen.invertPad;
    pads.Choose(choices, chosen.rumble);
}

// The right sticks turn by real time since the previous read, so the rate
// is the same at any frame rate.
void InputState::ReadMouse(platform::MouseState& state) {
    const uint64_t now = SDL_GetPerformanceCounter();
    // lookCounter starts at 0 and can be old after a pause, so this span may be very long;
    // TakeWholeCounts caps it, which keeps the view from swinging round.
    const double seconds =
        static_cast<double>(now - lookCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    lookCounter = now;
    const MouseCounts look = TakeWholeCounts(pads.Look(), seconds, lookCarry);
    const PadOutputs pad = pads.Held();
    const MouseCounts moved = mouseCaptured ? TakeScaledCounts({motionX, motionY}, settings.mouseSensitivity,
                                                               settings.invertMouse, mouseCarry)
                                            : MouseCounts{motionX, motionY};
    state.x = moved.x + look.x;
    state.y = moved.y + look.y;
    state.z = wheel;
    for (size_t button = 0; button < state.buttons.size(); ++button) {
        state.buttons[button] = buttonsDown[button] | buttonsLatched[button];
    }
    if (mouseCaptured) {
        uint8_t fire = fireLatched ? DOWN : 0;
        for (const platform::Control& control : settings.bindings[FIRE]) {
            // Only keysDown is passed, as taps already let go arrive through fireLatched.
            fire |= Holds(control, keysDown);
        }
        // This replaces the value from the loop above, so the left button fires only when bound.
        // The pad's fire has to follow it or it would be overwritten.
        state.buttons[0] = fire;
    }
    if (pad.fire) {
        state.buttons[0] = DOWN;
    }
    ClearMotion();
}

// keysDown is kept, so a key still held reads as down again at the next read.
void InputState::ForgetKeyboardHistory() {
    keysLatched = {};
    pads.ChangeScreen(mouseCaptured);
}

// Restarting the clock keeps time spent before this call from turning the view, and dropping the
// carries discards leftover fractions of a count.
void InputState::ForgetMouseHistory() {
    ClearMotion();
    lookCounter = SDL_GetPerformanceCounter();
    lookCarry = {};
    mouseCarry = {};
}

void InputState::ClearMotion() {
    motionX = 0;
    motionY = 0;
    wheel = 0;
    buttonsLatched = {};
    fireLatched = false;
}

void InputState::Focus(bool hasFocus) {
    focused = hasFocus;
    ClearMotion();
}

void InputState::CaptureMouse(bool captured) {
    mouseCaptured = captured;
    pads.ChangeScreen(captured);
}

}  // namespace sdlplatform
