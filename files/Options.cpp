/*
 * Keeps the game's settings as normalised texts, one for each row of a rule table that gives its
 * section, key, kind, range, default and choices. A new text passes through SetUnchecked, which
 * trims it, checks it by the rule's kind and stores it in one spelling; Set adds the test that no
 * other setting of the same kind holds the same control, and restores the old text if one does.
 * The typed getters parse the stored text again on demand, so they rely on that check. Step moves
 * a value up or down through the same setters.
 */
#include "files/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/platform/ControlNames.h"

namespace {

using Kind = SettingKind;

// RuleOf() indexes this table by the enum value, so the rows must stand in the order of Setting;
// the assertion below checks only their number. The three numbers are the lowest value, the
// highest and the step. A default is stored without a check, so it must be written as
// SetUnchecked() would store it, for example "righttrigger, a" with one blank after the comma, or
// IsDefault() would not recognise the same value set by hand.
constexpr SettingRule RULES[] = {
    {Setting::Forward, "controls", "forward", Kind::Keys, 0, 0, 0, "Up", "walk forward", "Up; W; Keypad 8"},
    {Setting::Back, "controls", "back", Kind::Keys, 0, 0, 0, "Down", "walk back", "Down; S; Keypad 2"},
    {Setting::Left, "controls", "left", Kind::Keys, 0, 0, 0, "Left", "step left", "Left; A; Keypad 4"},
    {Setting::Right, "controls", "right", Kind::Keys, 0, 0, 0, "Right", "step right", "Right; D; Keypad 6"},
    {Setting::Fire, "controls", "fire", Kind::Keys, 0, 0, 0, "Mouse1", "fire",
     "Mouse1; Mouse2; Left Ctrl; Space"},
    {Setting::End, "controls", "end", Kind::Keys, 0, 0, 0, "Escape", "end the round (Escape always does)",
     "Escape; Q; Backspace"},
    {Setting::Sensitivity, "mouse", "sensitivity", Kind::Number, 0.1, 10, 0.1, "1", "mouse look speed"},
    {Setting::MouseInvert, "mouse", "invert", Kind::YesNo, 0, 0, 0, "no", "mouse up looks down"},
    {Setting::PadLookSpeed, "pad", "look_speed", Kind::Number, 0.25, 4, 0.25, "1",
     "turns a second with the right stick at full tilt"},
    {Setting::PadInvert, "pad", "invert", Kind::YesNo, 0, 0, 0, "no", "right stick up looks down"},
    {Setting::Rumble, "pad", "rumble", Kind::YesNo, 0, 0, 0, "yes", "the pad shakes on shots and frags"},
    {Setting::PadFire, "pad", "fire", Kind::PadButtons, 0, 0, 0, "righttrigger, a", "fire in a round",
     "righttrigger, a; righttrigger; rightshoulder; a; x"},
    {Setting::PadEnd, "pad", "end", Kind::PadButtons, 0, 0, 0, "start, back", "end the round, leave a screen",
     "start, back; start; back; y"},
    {Setting::Fov, "view", "fov", Kind::Fov, 60, 130, 5, "fixed",
     "horizontal view in degrees for a 4:3 picture, widened for wider screens; fixed: 90 on both axes"},
    {Setting::Flash, "view", "flash", Kind::Number, 0, 100, 10, "100",
     "muzzle-flash light strength in percent"},
    {Setting::WindowMode, "window", "mode", Kind::WindowMode, 0, 0, 0, "fullscreen",
     "fullscreen or window (from the next start)"},
    {Setting::WindowWidth, "window", "width", Kind::WindowSize, 640, 7680, 80, "",
     "the window's width; empty: the chosen resolution"},
    {Setting::WindowHeight, "window", "height", Kind::WindowSize, 480, 4320, 60, "",
     "the window's height; empty: the chosen resolution"},
    {Setting::MaxFps, "video", "max_fps", Kind::FrameCap, 30, 500, 10, "0",
     "frames a second in a round, never above 1000; 0: no cap below 1000; vsync waits for the display"},
    {Setting::Volume, "sound", "volume", Kind::Number, 0, 100, 10, "100", "sound volume in percent"},
    {Setting::Board, "online", "board", Kind::Address, 0, LONGEST_ADDRESS, 0, "",
     "the world table's address for --submit; empty: off"},
};
static_assert(std::size(RULES) == SETTING_COUNT);

constexpr std::string_view BLANKS = " \t";
constexpr std::string_view CHOICE_SEPARATOR = "; ";
constexpr size_t MOST_BINDINGS = 2;

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

bool SameWord(std::string_view a, std::string_view b) {
    // Setting bit 0x20 turns ASCII capitals into small letters. It also merges a few other
    // characters, such as '@' and the backquote, so one side must be a word of letters only, as in
    // the calls here.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

std::optional<double> ParseNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "90x" and an empty text fail. from_chars reads "inf" and
    // "nan" as well, which are refused here.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Up to two decimals, without trailing zeros: "1", "0.25", "2.5".
std::string NumberText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    // Two decimals are written even for a whole number, so the zeros cut off stand behind the
    // point: 10 gives "10.00", then "10.", then "10". A value such as -0.001 would end as "-0" and
    // becomes "0".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

bool Whole(double value) { return value == std::floor(value); }

// The number when `text` is one in the rule's range (whole when its steps
// are); none otherwise.
std::optional<double> InRange(const SettingRule& rule, std::string_view text) {
    const std::optional<double> value = ParseNumber(text);
    // A value need not lie on a step: with steps of 5 a view of 92 is taken and 92.5 is not, while
    // steps of 0.1 allow fractions.
    if (!value || *value < rule.low || *value > rule.high || (Whole(rule.step) && !Whole(*value))) {
        return std::nullopt;
    }
    return value;
}

// The names are views into `text`, which must outlive them. An empty text gives one empty name,
// and "a,,b" gives three.
std::vector<std::string_view> SplitNames(std::string_view text) {
    std::vector<std::string_view> names;
    while (true) {
        const size_t comma = text.find(',');
        names.push_back(Trimmed(text.substr(0, comma)));
        if (comma == std::string_view::npos) {
            return names;
        }
        text.remove_prefix(comma + 1);
    }
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

// The address when `text` is "off", empty, or an http:// or https://
// address of at most the rule's length without blanks or control
// characters; none otherwise.
std::optional<std::string> Address(const SettingRule& rule, std::string_view text) {
    if (text.empty() || SameWord(text, "off")) {
        return std::string();
    }
    const bool web = text.starts_with("http://") || text.starts_with("https://");
    const size_t scheme = text.find("//") + 2;
    const bool printable = std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) > ' ' && static_cast<unsigned char>(c) < 0x7F;
    });
    if (!web || text.size() <= scheme || text.size() > rule.high || !printable) {
        return std::nullopt;
    }
    return std::string(text);
}

std::vector<std::string_view> Choices(const SettingRule& rule) {
    std::vector<std::string_view> choices;
    std::string_view rest = rule.choices;
    while (!rest.empty()) {
        const size_t end = rest.find(CHOICE_SEPARATOR);
        choices.push_back(rest.substr(0, end));
        rest =
            end == std::string_view::npos ? std::string_view() : rest.substr(end + CHOICE_SEPARATOR.size());
    }
    return choices;
}

// Shares the work with RangeText(), which calls back here for the kinds it does not spell out. The
// two must not hand the same kind to each other, or the calls would never end: a new numeric kind
// needs its case in both.
std::string Expected(const SettingRule& rule) {
    switch (rule.kind) {
        case Kind::Number:
        case Kind::Fov:
        case Kind::WindowSize:
        case Kind::FrameCap: return RangeText(rule);
        case Kind::YesNo: return "yes or no";
        case Kind::WindowMode: return "fullscreen or window";
        case Kind::Keys:
            return "one or two keys by SDL's names (W, Up, Left Ctrl) or Mouse1 to Mouse5, comma-separated";
        case Kind::PadButtons:
            return "one or two pad controls (a, b, x, y, rightshoulder, righttrigger, start, back ...), "
                   "comma-separated";
        case Kind::Address:
            return "off, or an http:// or https:// address of at most " + NumberText(rule.high) +
                   " characters";
    }
    return "";
}

// The names in one spelling when `text` names one or two controls the rule
// takes; none otherwise.
std::optional<std::vector<std::string>> BindingNames(const SettingRule& rule, std::string_view text) {
    const std::vector<std::string_view> given = SplitNames(text);
    // Counted before repeats are dropped, so "W, W, Up" is refused although it names two controls.
    if (given.size() > MOST_BINDINGS) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const std::string_view name : given) {
        std::string spelled;
        if (rule.kind == Kind::Keys) {
            const std::optional<platform::Control> control = platform::ControlNamed(name);
            if (control) {
                spelled = platform::ControlName(*control);
            }
        } else if (const std::optional<std::string_view> pad = platform::PadControlNamed(name)) {
            spelled = std::string(*pad);
        }
        if (spelled.empty()) {
            return std::nullopt;
        }
        if (std::find(names.begin(), names.end(), spelled) == names.end()) {
            names.push_back(spelled);
        }
    }
    return names;
}

}  // namespace

std::span<const SettingRule> SettingRules() { return RULES; }

const SettingRule& RuleOf(Setting setting) { return RULES[static_cast<size_t>(setting)]; }

std::string RangeText(const SettingRule& rule) {
    const std::string numbers =
        NumberText(rule.low) + " to " + NumberText(rule.high) + ", steps of " + NumberText(rule.step);
    switch (rule.kind) {
        case Kind::Number: return numbers;
        case Kind::Fov: return "fixed, or " + numbers;
        case Kind::WindowSize: return "empty, or " + numbers;
        case Kind::FrameCap: return "0, vsync, or " + numbers;
        case Kind::Keys:
        case Kind::PadButtons: {
            std::string steps;
            for (const std::string_view choice : Choices(rule)) {
                steps += (steps.empty() ? "" : " / ") + std::string(choice);
            }
            return Expected(rule) + "; steps: " + steps;
        }
        default: return Expected(rule);
    }
}

Options::Options() {
    for (const SettingRule& rule : RULES) {
        values[static_cast<size_t>(rule.setting)] = std::string(rule.defaultText);
    }
}

// "Unchecked" concerns clashes alone: the text is still held to the setting's rule, and one that
// fails leaves the old value in place. Returns an empty string when the value is stored, otherwise
// the reason for the refusal.
std::string Options::SetUnchecked(Setting setting, std::string_view text) {
    const SettingRule& rule = RuleOf(setting);
    text = Trimmed(text);
    std::optional<std::string> value;
    switch (rule.kind) {
        case Kind::Number:
            if (const std::optional<double> number = InRange(rule, text)) {
                value = NumberText(*number);
            }
            break;
        case Kind::YesNo:
            if (SameWord(text, "yes") || SameWord(text, "no")) {
                value = SameWord(text, "yes") ? "yes" : "no";
            }
            break;
        case Kind::WindowMode:
            if (SameWord(text, "fullscreen") || SameWord(text, "window")) {
                value = SameWord(text, "window") ? "window" : "fullscreen";
            }
            break;
        case Kind::Fov:
            value = SameWord(text, "fixed") ? std::optional<std::string>("fixed") : std::nullopt;
            if (const std::optional<double> number = InRange(rule, text)) {
                value = NumberText(*number);
            }
            break;
        case Kind::WindowSize:
            value = text.empty() ? std::optional<std::string>("") : std::nullopt;
            if (const std::optional<double> number = InRange(rule, text)) {
                value = NumberText(*number);
            }
            break;
        case Kind::FrameCap:
            // 0 and vsync lie outside the range of 30 to 500 and are taken before it is tested.
            // Only the exact text "0" counts; "0.0" is refused.
            if (text == "0" || SameWord(text, "vsync")) {
                value = text == "0" ? "0" : "vsync";
            } else if (const std::optional<double> number = InRange(rule, text)) {
                value = NumberText(*number);
            }
            break;
        case Kind::Keys:
        case Kind::PadButtons:
            if (const std::optional<std::vector<std::string>> names = BindingNames(rule, text)) {
                const bool escapeTaken = setting != Setting::End && rule.kind == Kind::Keys &&
                                         std::find(names->begin(), names->end(), "Escape") != names->end();
                if (escapeTaken) {
                    return "Escape always ends the round and cannot be bound to " + std::string(rule.key);
                }
                value = Joined(*names);
            }
            break;
        case Kind::Address: value = Address(rule, text); break;
    }
    if (!value) {
        return std::string(rule.key) + " takes " + Expected(rule);
    }
    values[static_cast<size_t>(setting)] = *value;
    return "";
}

std::string Options::Set(Setting setting, std::string_view text) {
    // A copy, since SetUnchecked() overwrites the stored text before the clash test runs: the test
    // needs the names in their stored spelling, and a clash then puts the old text back.
    const std::string before = Text(setting);
    std::string refusal = SetUnchecked(setting, text);
    if (refusal.empty()) {
        if (const std::optional<std::string> clash = Clash(setting, Names(setting))) {
            values[static_cast<size_t>(setting)] = before;
            refusal = *clash;
        }
    }
    return refusal;
}

// No clash test runs here, so a reset can create one: with Forward on W and Back on Up, resetting
// Forward puts Up on both. FirstClash() finds such pairs.
void Options::Reset(Setting setting) {
    values[static_cast<size_t>(setting)] = std::string(RuleOf(setting).defaultText);
}

bool Options::IsDefault(Setting setting) const { return Text(setting) == RuleOf(setting).defaultText; }

std::optional<std::string> Options::Clash(Setting setting, const std::vector<std::string>& names) const {
    const SettingKind kind = RuleOf(setting).kind;
    if (kind != Kind::Keys && kind != Kind::PadButtons) {
        return std::nullopt;
    }
    for (const SettingRule& other : RULES) {
        // Only settings of the same kind are compared, as a key and a pad control are different
        // inputs even under one name.
        if (other.setting == setting || other.kind != kind) {
            continue;
        }
        for (const std::string& name : Names(other.setting)) {
            if (std::find(names.begin(), names.end(), name) != names.end()) {
                return name + " is already bound to " + std::string(other.key) + " (" +
                       std::string(other.section) + ")";
            }
        }
    }
    return std::nullopt;
}

std::optional<std::array<Setting, 2>> Options::FirstClash() const {
    for (const SettingRule& rule : RULES) {
        if (rule.kind != Kind::Keys && rule.kind != Kind::PadButtons) {
            continue;
        }
        for (const SettingRule& later : RULES) {
            // Only rows later than the first are paired with it, so a pair is tested once, and the
            // pair found comes in table order.
            if (later.setting <= rule.setting || later.kind != rule.kind) {
                continue;
            }
            const std::vector<std::string> first = Names(rule.setting);
            for (const std::string& name : Names(later.setting)) {
                if (std::find(first.begin(), first.end(), name) != first.end()) {
                    return std::array<Setting, 2>{rule.setting, later.setting};
                }
            }
        }
    }
    return std::nullopt;
}

// Numbers stop at the top of their range, yes/no and window mode switch whichever direction is
// given, and bindings go round their choices. An address has no steps and stays.
void Options::Step(Setting setting, int direction) {
    const SettingRule& rule = RuleOf(setting);
    const std::string& text = Text(setting);
    const bool up = direction > 0;
    switch (rule.kind) {
        case Kind::YesNo: SetUnchecked(setting, text == "yes" ? "no" : "yes"); return;
        case Kind::WindowMode: SetUnchecked(setting, text == "window" ? "fullscreen" : "window"); return;
        case Kind::Keys:
        case Kind::PadButtons: StepChoice(setting, direction); return;
        case Kind::Address: return;
        case Kind::Number: break;
        case Kind::Fov:
        case Kind::WindowSize:
        case Kind::FrameCap: {
            // The words below the numbers: "fixed", the chosen resolution, or
            // 0 and vsync.
            const bool belowNumbers = !ParseNumber(text) || (rule.kind == Kind::FrameCap && text == "0");
            // The order upwards is 0, vsync, 30, 40 and so on for the frame cap, and the default
            // text, then the lowest number, for the others. Down from 0 or from the default text
            // changes nothing.
            if (belowNumbers) {
                if (!up) {
                    SetUnchecked(setting, rule.kind == Kind::FrameCap ? "0" : std::string(rule.defaultText));
                } else if (rule.kind == Kind::FrameCap && text == "0") {
                    SetUnchecked(setting, "vsync");
                } else {
                    SetUnchecked(setting, NumberText(rule.low));
                }
                return;
            }
            // A number between steps reaches the lowest value first: down from a view of 63 gives
            // 60, and the next step gives "fixed".
            if (!up && Number(setting) <= rule.low) {
                SetUnchecked(setting, rule.kind == Kind::FrameCap ? "vsync" : std::string(rule.defaultText));
                return;
            }
            break;
        }
    }
    // NumberText() rounds to two decimals, so repeated steps gather no binary error: 0.7 + 0.1
    // comes out slightly below 0.8 and is stored as "0.8".
    const double next = std::clamp(Number(setting) + (up ? rule.step : -rule.step), rule.low, rule.high);
    SetUnchecked(setting, NumberText(next));
}

void Options::StepChoice(Setting setting, int direction) {
    const std::vector<std::string_view> choices = Choices(RuleOf(setting));
    const auto count = static_cast<std::ptrdiff_t>(choices.size());
    // The stored text is found only when a choice is spelled exactly as SetUnchecked() stores it,
    // so the choices in the table must use that spelling.
    const auto found = std::find(choices.begin(), choices.end(), Text(setting));
    // From a value not among the choices the first step lands on the first.
    std::ptrdiff_t at = found == choices.end() ? (direction > 0 ? -1 : 0) : found - choices.begin();
    for (std::ptrdiff_t tried = 0; tried < count; ++tried) {
        at = ((at + (direction > 0 ? 1 : -1)) % count + count) % count;
        // Set() refuses a choice whose control is bound elsewhere, and the loop goes on to the
        // next. With no choice accepted after `count` tries, the value stays as it was.
        if (Set(setting, choices[static_cast<size_t>(at)]).empty()) {
            return;
        }
    }
}

// Gives 0 for a text that is no number: "fixed", "vsync" or an empty window size.
double Options::Number(Setting setting) const { return ParseNumber(Text(setting)).value_or(0); }

bool Options::Yes(Setting setting) const { return Text(setting) == "yes"; }

std::vector<std::string> Options::Names(Setting setting) const {
    std::vector<std::string> names;
    for (const std::string_view name : SplitNames(Text(setting))) {
        names.emplace_back(name);
    }
    return names;
}

std::optional<double> Options::FovDegrees() const {
    return Text(Setting::Fov) == "fixed" ? std::nullopt : std::optional<double>(Number(Setting::Fov));
}

bool Options::Windowed() const { return Text(Setting::WindowMode) == "window"; }

// 0 when the size is empty and the chosen resolution applies. The cast loses nothing, as steps of
// 80 and 60 let only whole numbers in.
int Options::WindowSize(Setting setting) const { return static_cast<int>(Number(setting)); }

// No value stands for vsync, while 0 is returned as a number, so callers must tell the two apart.
std::optional<int> Options::FrameCap() const {
    return Text(Setting::MaxFps) == "vsync" ? std::nullopt
                                            : std::optional<int>(static_cast<int>(Number(Setting::MaxFps)));
}
