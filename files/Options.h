#pragma once
// The player's options: controls, look speed, view, window, frame rate and
// sound. Each setting has its place in the options file (section and key),
// the values it takes, the steps the Options screen moves it by and its
// default; with every default the game plays as it always did. A value is
// kept as the text the file and the screen show, in one spelling, and read
// back typed by the setting's accessor.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class Setting : size_t {
    Forward,
    Back,
    Left,
    Right,
    Fire,
    End,
    Sensitivity,
    MouseInvert,
    PadLookSpeed,
    PadInvert,
    Rumble,
    PadFire,
    PadEnd,
    Fov,
    Flash,
    WindowMode,
    WindowWidth,
    WindowHeight,
    MaxFps,
    Volume,
    Board,
    Count
};
inline constexpr size_t SETTING_COUNT = static_cast<size_t>(Setting::Count);
// The longest world table's address the options take.
inline constexpr size_t LONGEST_ADDRESS = 200;

// What a setting takes.
enum class SettingKind {
    Number,      // low to high, moved by step
    YesNo,       // "yes" or "no"
    Keys,        // one or two keys or mouse buttons, comma-separated
    PadButtons,  // one or two pad controls, comma-separated
    Fov,         // "fixed", or low to high degrees
    WindowMode,  // "fullscreen" or "window"
    WindowSize,  // "" (the chosen resolution) or low to high pixels
    FrameCap,    // "0" (no cap below the top frame rate), "vsync", or low to high frames a second
    Address,     // "" (off) or an http:// or https:// address of at most high characters
};

struct SettingRule {
    Setting setting;
    std::string_view section;
    std::string_view key;
    SettingKind kind;
    double low = 0;
    double high = 0;
    double step = 0;
    std::string_view defaultText;
    // What the value means, for --help, the manual and the Options screen.
    std::string_view meaning;
    // For a binding: the values Left and Right step through, separated by
    // "; ", so that a pad alone can choose one.
    std::string_view choices = "";
};

// Every setting in the order of the file, the screen and the manual.
std::span<const SettingRule> SettingRules();
const SettingRule& RuleOf(Setting setting);
// The values a setting takes and its steps, in words: "0.1 to 10, steps of 0.1".
std::string RangeText(const SettingRule& rule);

class Options {
public:
    // Every setting at its default.
    Options();

    // Gives the setting the player's text. Returns what was expected when
    // the text is not a value of the setting, or the clash when it binds a
    // control that another action holds; the setting is then unchanged.
    std::string Set(Setting setting, std::string_view text);
    // The same without the clash check, for reading a whole file before its
    // clashes are settled (see FirstClash).
    std::string SetUnchecked(Setting setting, std::string_view text);
    void Reset(Setting setting);
    // One step up (+1) or down (-1), as Left and Right move it on the
    // screen. Stops at the ends; a binding goes round its rule's choices,
    // passing over those bound to another action; an address is not
    // stepped.
    void Step(Setting setting, int direction);

    const std::string& Text(Setting setting) const { return values[static_cast<size_t>(setting)]; }
    bool IsDefault(Setting setting) const;
    // Two settings that bind the same control, the earlier first.
    std::optional<std::array<Setting, 2>> FirstClash() const;

    double Number(Setting setting) const;
    bool Yes(Setting setting) const;
    // The binding's names, one or two.
    std::vector<std::string> Names(Setting setting) const;
    // Degrees of the horizontal view for a 4:3 picture; none for "fixed".
    std::optional<double> FovDegrees() const;
    bool Windowed() const;
    // 0 when the window takes the chosen resolution.
    int WindowSize(Setting setting) const;
    // 0: no cap below the top frame rate (1000); none for vsync.
    std::optional<int> FrameCap() const;
    // The world table's address; empty when off.
    const std::string& BoardAddress() const { return Text(Setting::Board); }

    bool operator==(const Options&) const = default;

private:
    void StepChoice(Setting setting, int direction);
    std::optional<std::string> Clash(Setting setting, const std::vector<std::string>& names) const;

    std::array<std::string, SETTING_COUNT> values;
};
