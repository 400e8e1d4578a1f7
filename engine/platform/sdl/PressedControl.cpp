/*
 * Turns a single SDL event into the name of the control it presses. Keys and mouse buttons are
 * first mapped to the game's own numbers and then named by ControlName, while pad buttons and
 * triggers take SDL's strings directly. No state is kept between calls, so a trigger held past the
 * threshold is named again by each further motion event.
 */
#include "engine/platform/sdl/PressedControl.h"

#include <SDL_gamecontroller.h>

#include "engine/platform/ControlNames.h"
#include "engine/platform/sdl/KeyMap.h"
#include "engine/platform/sdl/PadFolding.h"

namespace sdlplatform {

namespace {

// Turns an empty name into no result, so callers need to test only the optional.
std::optional<std::string> Named(std::string name) {
    return name.empty() ? std::nullopt : std::optional<std::string>(std::move(name));
}

}  // namespace

std::optional<std::string> PressedControlName(const SDL_Event& event) {
    using platform::Control;
    switch (event.type) {
        case SDL_KEYDOWN: {
            const uint8_t code = PcScanCode(event.key.keysym.scancode);
            if (event.key.repeat != 0 || code == 0) {
                return std::nullopt;
            }
            return Named(platform::ControlName({Control::Device::Key, code}));
        }
        case SDL_MOUSEBUTTONDOWN: {
            const int index = MouseButtonIndex(event.button.button);
            return index < 0 ? std::nullopt
                             : Named(platform::ControlName({Control::Device::MouseButton, index}));
        }
        case SDL_CONTROLLERBUTTONDOWN: {
            const char* name = SDL_GameControllerGetStringForButton(
                static_cast<SDL_GameControllerButton>(event.cbutton.button));
            // Null is tested first because a std::string must not be built from it.
            return name == nullptr ? std::nullopt : Named(name);
        }
        case SDL_CONTROLLERAXISMOTION: {
            const auto axis = static_cast<SDL_GameControllerAxis>(event.caxis.axis);
            const bool trigger =
                axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
            // Sticks are turned away here. With an axis maximum of 32767 the limit is about
            // 13106.8, so a trigger at 13106 is ignored and one at 13107 counts.
            if (!trigger || event.caxis.value < TRIGGER_THRESHOLD * SDL_JOYSTICK_AXIS_MAX) {
                return std::nullopt;
            }
            const char* name = SDL_GameControllerGetStringForAxis(axis);
            return name == nullptr ? std::nullopt : Named(name);
        }
        default: return std::nullopt;
    }
}

}  // namespace sdlplatform
