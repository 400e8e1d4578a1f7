#pragma once
// Keyboard and mouse as the engine drives them: opened once, polled, and
// the mouse captured only while a game runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Platform.h"

// Every operation before Open, and every refused call, throws.
class EngineInput {
public:
    // Opens the mouse, then the keyboard. When the system has no mouse, or
    // no keyboard, missing is called with the message that says so before
    // that device is opened; the engine ends the program there.
    void Open(platform::Platform& platform, const std::function<void(const std::string& message)>& missing);
    void Close();

    void ReadKeyboard(platform::KeyboardState& keys);
    void ReadMouse(platform::MouseState& state);
    void CaptureMouse();
    void ReleaseMouse();
    // Shakes the gamepads that can; nothing before Open or after Close.
    // Never throws.
    void Rumble(float strength, uint32_t milliseconds);
    // The player's controls and look speeds, kept and handed to the input
    // now and whenever it is opened. Never throws.
    void ApplySettings(const platform::InputSettings& settings);
    // The next control pressed within `milliseconds`, by its name; none when
    // nothing was, or before Open. Never throws.
    std::optional<std::string> NextControl(uint32_t milliseconds);

private:
    platform::InputSettings settings;
    std::shared_ptr<platform::Input> input;
    std::shared_ptr<platform::Keyboard> keyboard;
    std::shared_ptr<platform::Mouse> mouse;
};
