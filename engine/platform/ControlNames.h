#pragma once
// The names a player gives the controls in the options file and sees on
// the Options screen: keys by SDL's scancode names (a key's place on the
// keyboard, whatever the layout: "W", "Up", "Left Ctrl"), the mouse
// buttons "Mouse1" (left), "Mouse2" (right), "Mouse3" (middle), "Mouse4"
// and "Mouse5" (the side buttons), and the pad's buttons and triggers by
// SDL's game-controller names ("a", "righttrigger", "start"). Keys are
// tied to the keyboard scan codes the game reads, so the backend folds a
// binding into the same codes it hands the game.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int MOUSE_BUTTON_COUNT = 5;

// A control of the keyboard or the mouse: a key's scan code, or a mouse
// button counted from 0 (Mouse1).
struct Control {
    enum class Device { Key, MouseButton };
    Device device = Device::Key;
    int code = 0;

    bool operator==(const Control&) const = default;
};

// The control a name stands for, matched without regard to ASCII case;
// none for a name that is neither a known key nor a mouse button.
std::optional<Control> ControlNamed(std::string_view name);
// The name of a control as the player writes it; empty for a key without
// a name.
std::string ControlName(const Control& control);

// The pad controls a binding may name: the face buttons, shoulders, the
// right trigger, sticks' buttons, Start, Back and Guide (the d-pad and the
// left stick always walk; the left trigger is left free).
std::span<const std::string_view> PadControlNames();
// The name as spelled in that list when it is one of them (any ASCII
// case); none otherwise.
std::optional<std::string_view> PadControlNamed(std::string_view name);

}  // namespace platform
