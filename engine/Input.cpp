/*
 * Keeps the player's settings apart from the devices, so they outlast Close and may be chosen
 * before Open. Reading, capturing and releasing go through Required and throw without their
 * device, whereas settings, control polling and rumble pass over a missing input.
 */
#include "engine/Input.h"

void EngineInput::Open(platform::Platform& platform,
                       const std::function<void(const std::string& message)>& missing) {
    input = platform.OpenInput();
    input->ApplySettings(settings);
    if (input->CountMice() == 0) {
        // Should missing return, the mouse is opened all the same; stopping here is up to the
        // callback.
        missing("The system couldn't find a mouse.");
    }
    mouse = input->OpenMouse();
    if (input->CountKeyboards() == 0) {
        missing("The system couldn't find a keyboard.");
    }
    keyboard = input->OpenKeyboard();
}

void EngineInput::Close() {
    keyboard.reset();
    mouse.reset();
    input.reset();
}

void EngineInput::ReadKeyboard(platform::KeyboardState& keys) { Required(keyboard).Read(keys); }

void EngineInput::ReadMouse(platform::MouseState& state) { Required(mouse).Read(state); }

void EngineInput::CaptureMouse() { Required(mouse).Capture(); }

void EngineInput::ReleaseMouse() { Required(mouse).Release(); }

void EngineInput::ApplySettings(const platform::InputSettings& chosen) {
    settings = chosen;
    if (input) {
        input->ApplySettings(settings);
    }
}

std::optional<std::string> EngineInput::NextControl(uint32_t milliseconds) {
    // Without an input this returns at once instead of waiting out the milliseconds.
    return input ? input->NextControl(milliseconds) : std::nullopt;
}

void EngineInput::Rumble(float strength, uint32_t milliseconds) {
    if (input) {
        input->Rumble(strength, milliseconds);
    }
}
