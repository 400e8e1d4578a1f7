/*
 * Translates control names to codes and back with two fixed tables. ControlNamed tries the keys
 * first and then the mouse buttons, and ControlName goes the other way. Pad names have no code
 * here; they are only looked up in their own list. Every name match goes through SameName, and the
 * views handed out point into the tables, so they stay valid while the program runs.
 */
#include "engine/platform/ControlNames.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <utility>

namespace platform {

namespace {

// SDL's name of each key the game's keyboard has, with its scan code.
constexpr std::pair<std::string_view, uint8_t> KEY_NAMES[] = {
    {"Escape", 0x01},      {"1", 0x02},
    {"2", 0x03},           {"3", 0x04},
    {"4", 0x05},           {"5", 0x06},
    {"6", 0x07},           {"7", 0x08},
    {"8", 0x09},           {"9", 0x0A},
    {"0", 0x0B},           {"-", 0x0C},
    {"=", 0x0D},           {"Backspace", 0x0E},
    {"Tab", 0x0F},         {"Q", 0x10},
    {"W", 0x11},           {"E", 0x12},
    {"R", 0x13},           {"T", 0x14},
    {"Y", 0x15},           {"U", 0x16},
    {"I", 0x17},           {"O", 0x18},
    {"P", 0x19},           {"[", 0x1A},
    {"]", 0x1B},           {"Return", 0x1C},
    {"Left Ctrl", 0x1D},   {"A", 0x1E},
    {"S", 0x1F},           {"D", 0x20},
    {"F", 0x21},           {"G", 0x22},
    {"H", 0x23},           {"J", 0x24},
    {"K", 0x25},           {"L", 0x26},
    {";", 0x27},           {"'", 0x28},
    {"`", 0x29},           {"Left Shift", 0x2A},
    {"\\", 0x2B},          {"Z", 0x2C},
    {"X", 0x2D},           {"C", 0x2E},
    {"V", 0x2F},           {"B", 0x30},
    {"N", 0x31},           {"M", 0x32},
    {",", 0x33},           {".", 0x34},
    {"/", 0x35},           {"Right Shift", 0x36},
    {"Keypad *", 0x37},    {"Left Alt", 0x38},
    {"Space", 0x39},       {"CapsLock", 0x3A},
    {"F1", 0x3B},          {"F2", 0x3C},
    {"F3", 0x3D},          {"F4", 0x3E},
    {"F5", 0x3F},          {"F6", 0x40},
    {"F7", 0x41},          {"F8", 0x42},
    {"F9", 0x43},          {"F10", 0x44},
    {"Numlock", 0x45},     {"ScrollLock", 0x46},
    {"Keypad 7", 0x47},    {"Keypad 8", 0x48},
    {"Keypad 9", 0x49},    {"Keypad -", 0x4A},
    {"Keypad 4", 0x4B},    {"Keypad 5", 0x4C},
    {"Keypad 6", 0x4D},    {"Keypad +", 0x4E},
    {"Keypad 1", 0x4F},    {"Keypad 2", 0x50},
    {"Keypad 3", 0x51},    {"Keypad 0", 0x52},
    {"Keypad .", 0x53},    {"F11", 0x57},
    {"F12", 0x58},         {"Keypad Enter", 0x9C},
    {"Right Ctrl", 0x9D},  {"Keypad /", 0xB5},
    {"PrintScreen", 0xB7}, {"Right Alt", 0xB8},
    {"Pause", 0xC5},       {"Home", 0xC7},
    {"Up", 0xC8},          {"PageUp", 0xC9},
    {"Left", 0xCB},        {"Right", 0xCD},
    {"End", 0xCF},         {"Down", 0xD0},
    {"PageDown", 0xD1},    {"Insert", 0xD2},
    {"Delete", 0xD3},      {"Left GUI", 0xDB},
    {"Right GUI", 0xDC},   {"Application", 0xDD},
};

// One digit, counted from 1, follows this prefix in a full button name.
constexpr std::string_view MOUSE_PREFIX = "Mouse";

// The size must equal the number of names: a spare entry would be an empty view, and an empty name
// would then match it.
constexpr std::array<std::string_view, 12> PAD_NAMES = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "righttrigger",
};

bool SameName(std::string_view a, std::string_view b) {
    // Giving both ends compares the lengths too, so "F1" does not match "F10".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The casts matter because tolower is undefined for negative char values other than EOF.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::optional<Control> ControlNamed(std::string_view name) {
    // Keys come first, so a bare "1" is the key with code 0x02, not a mouse button.
    for (const auto& [keyName, code] : KEY_NAMES) {
        if (SameName(keyName, name)) {
            return Control{Control::Device::Key, code};
        }
    }
    // Exactly one character may follow the prefix, so "Mouse12" fails on length. The size test
    // also ensures that name.back() below has a character to read.
    if (name.size() == MOUSE_PREFIX.size() + 1 &&
        SameName(name.substr(0, MOUSE_PREFIX.size()), MOUSE_PREFIX)) {
        // "mouse3" gives '3' - '1' = 2. "Mouse0" gives -1 and "Mouse6" gives 5, so both fall
        // through to no control.
        const int button = name.back() - '1';
        if (button >= 0 && button < MOUSE_BUTTON_COUNT) {
            return Control{Control::Device::MouseButton, button};
        }
    }
    return std::nullopt;
}

std::string ControlName(const Control& control) {
    if (control.device == Control::Device::MouseButton) {
        // Adds back the 1 that ControlNamed takes off: code 2 becomes "Mouse3".
        return std::string(MOUSE_PREFIX) + std::to_string(control.code + 1);
    }
    for (const auto& [keyName, code] : KEY_NAMES) {
        // Each scan code stands in the table once, so a name found here leads ControlNamed back to
        // the same code.
        if (code == control.code) {
            return std::string(keyName);
        }
    }
    return "";
}

std::span<const std::string_view> PadControlNames() { return PAD_NAMES; }

std::optional<std::string_view> PadControlNamed(std::string_view name) {
    for (const std::string_view padName : PAD_NAMES) {
        if (SameName(padName, name)) {
            // The table's own spelling is returned, so "LeftStick" comes back as "leftstick" and
            // the result does not depend on the caller's buffer.
            return padName;
        }
    }
    return std::nullopt;
}

}  // namespace platform
