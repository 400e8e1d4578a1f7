/*
 * Keeps the state of each open gamepad and turns SDL's controller events into game outputs. Handle
 * stores a changed button or axis in the pad's reading, and Update folds that into controls and
 * finds which just went down. Held and Look add up the pads on request from the stored state.
 * ChangeScreen and Open mark held controls as swallowed, which hides them from Held until they are
 * let go.
 */
#include "engine/platform/sdl/Gamepads.h"

#include <algorithm>

#include <SDL_timer.h>

namespace sdlplatform {

namespace {

constexpr float RUMBLE_FULL = 65535.0f;

// Asks for the whole state at once, because later events report only what changes.
PadReading CurrentReading(SDL_GameController* controller) {
    PadReading reading;
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        reading.buttons.set(
            static_cast<size_t>(button),
            SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button)) != 0);
    }
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
        reading.axes[static_cast<size_t>(axis)] =
            SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(axis));
    }
    return reading;
}

}  // namespace

PadOutputs Gamepads::Handle(const SDL_Event& event) {
    switch (event.type) {
        // For an added device the field is a device index, while for a removed one it is the
        // instance id that keys the map.
        case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); return {};
        case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which); return {};
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto pad = pads.find(event.cbutton.which);
            // Events may come from a pad that was not opened, and a button number past the end
            // would fall outside the bitset.
            if (pad == pads.end() || event.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) {
                return {};
            }
            pad->second.reading.buttons.set(event.cbutton.button, event.cbutton.state == SDL_PRESSED);
            return OutputsOf(Update(pad->second), inRound, choices);
        }
        case SDL_CONTROLLERAXISMOTION: {
            const auto pad = pads.find(event.caxis.which);
            if (pad == pads.end() || event.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) {
                return {};
            }
            pad->second.reading.axes[event.caxis.axis] = event.caxis.value;
            return OutputsOf(Update(pad->second), inRound, choices);
        }
        default: return {};
    }
}

PadControls Gamepads::Update(Pad& pad) {
    const PadControls held = HeldControls(pad.reading);
    // Only new controls count: with A held before and A and B held now, this leaves B.
    const PadControls wentDown = held & ~pad.held;
    pad.held = held;
    // A control let go is free again.
    pad.swallowed &= held;
    // Gathered over all pads until TakePresses, so a press released before that call is still
    // seen.
    pressed |= wentDown;
    return wentDown;
}

PadOutputs Gamepads::Held() const {
    PadOutputs held;
    for (const auto& [id, pad] : pads) {
        held |= OutputsOf(pad.held & ~pad.swallowed, inRound, choices);
    }
    return held;
}

// Rates are added without a cap, so two sticks pushed the same way turn faster than one. Inversion
// touches only the vertical part.
LookRate Gamepads::Look() const {
    LookRate sum;
    for (const auto& [id, pad] : pads) {
        const LookRate rate = LookRateOf(pad.reading.axes[SDL_CONTROLLER_AXIS_RIGHTX],
                                         pad.reading.axes[SDL_CONTROLLER_AXIS_RIGHTY]);
        sum.x += rate.x * choices.lookSpeed;
        sum.y += rate.y * choices.lookSpeed * (choices.invert ? -1.0f : 1.0f);
    }
    return sum;
}

void Gamepads::ChangeScreen(bool round) {
    inRound = round;
    for (auto& [id, pad] : pads) {
        pad.swallowed = pad.held;
    }
}

// Reading empties the set, so a press is reported once.
platform::PadPresses Gamepads::TakePresses() {
    platform::PadPresses presses;
    presses.a = Holds(pressed, PadControl::A);
    presses.b = Holds(pressed, PadControl::B);
    presses.up = Holds(pressed, PadControl::Up);
    presses.down = Holds(pressed, PadControl::Down);
    pressed.reset();
    return presses;
}

void Gamepads::Choose(const PadChoices& chosen, bool rumble) {
    choices = chosen;
    rumbleOn = rumble;
}

void Gamepads::Rumble(float strength, uint32_t milliseconds) {
    if (!rumbleOn) {
        return;
    }
    const uint64_t now = SDL_GetTicks64();
    // Weighs the new rumble against the strength and end time of the last one, so the two fields
    // below are updated only when it takes over.
    if (!RumbleReplaces(strength, now, rumbleStrength, rumbleUntilMs)) {
        return;
    }
    rumbleStrength = strength;
    rumbleUntilMs = now + milliseconds;
    // Clamped before the cast, since a float outside the Uint16 range would be undefined. A
    // strength of 0.5 gives 32767.
    const auto motor = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * RUMBLE_FULL);
    for (auto& [id, pad] : pads) {
        // A pad without motors refuses; that is all right.
        SDL_GameControllerRumble(pad.controller, motor, motor, milliseconds);
    }
}

// A pad plugged in with something held (a stick resting off centre, a
// button under a thumb) does nothing until that is let go.
void Gamepads::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        return;
    }
    // Device indexes shift as pads come and go; the instance id stays the same and is what later
    // events carry.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (pads.count(id) != 0) {
        // Already ours; SDL counts the second opening.
        SDL_GameControllerClose(controller);
        return;
    }
    Pad pad;
    pad.controller = controller;
    pad.reading = CurrentReading(controller);
    pad.held = HeldControls(pad.reading);
    pad.swallowed = pad.held;
    pads.emplace(id, pad);
}

void Gamepads::Close(SDL_JoystickID id) {
    const auto pad = pads.find(id);
    if (pad == pads.end()) {
        return;
    }
    SDL_GameControllerClose(pad->second.controller);
    pads.erase(pad);
}

// Emptying the map makes a second call, such as the destructor's, harmless. The controllers must
// be closed while SDL is still running.
void Gamepads::CloseAll() {
    for (auto& [id, pad] : pads) {
        SDL_GameControllerClose(pad.controller);
    }
    pads.clear();
}

}  // namespace sdlplatform
