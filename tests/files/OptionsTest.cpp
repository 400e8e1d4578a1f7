/*
 * Pins down the rules of Options without any file: which texts a setting takes and how it spells
 * them, what the defaults are, how clashing controls are refused, and how a setting moves one step
 * up or down. Set returns an empty string on success and otherwise a message, leaving the old
 * value in place. SetUnchecked skips the comparison with other bindings, and FirstClash finds such
 * clashes afterwards. The two tables start each row from a new Options object, so a row depends on
 * the defaults but not on its neighbours.
 */
#include "files/Options.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/platform/ControlNames.h"

namespace {

struct ValueCase {
    Setting setting;
    std::string given;
    // The value kept: the given one in the game's spelling, or the default
    // when the given one is refused.
    std::string kept;
    // When true, kept must be the default's text, since the options are new and a refused value
    // changes nothing.
    bool refused;
};

// GoogleTest wants unique names made of letters, digits and underscores. Many rows share a key, so
// the index tells them apart: the first row, for forward, becomes forward_0.
std::string PrintValueCase(const ::testing::TestParamInfo<ValueCase>& info) {
    std::string name = std::string(RuleOf(info.param.setting).key) + "_" + std::to_string(info.index);
    for (char& character : name) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        character = std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
    }
    return name;
}

class OptionValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(OptionValue, IsTakenInOneSpellingOrRefusedWithWhatWasExpected) {
    Options options;
    const std::string refusal = options.Set(GetParam().setting, GetParam().given);
    // The message is streamed so that a row refused by mistake shows its reason. For a refused row
    // the message must also name the setting's key.
    EXPECT_EQ(!refusal.empty(), GetParam().refused) << refusal;
    EXPECT_EQ(options.Text(GetParam().setting), GetParam().kept);
    if (GetParam().refused) {
        EXPECT_NE(refusal.find(RuleOf(GetParam().setting).key), std::string::npos) << refusal;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKey, OptionValue,
    ::testing::Values(
        // Bindings: SDL's key names in any case, mouse buttons, up to two.
        ValueCase{Setting::Forward, "w", "W", false},
        ValueCase{Setting::Forward, " W ,  up ", "W, Up", false},
        ValueCase{Setting::Forward, "left ctrl", "Left Ctrl", false},
        ValueCase{Setting::Forward, "Keypad 8", "Keypad 8", false},
        ValueCase{Setting::Forward, "W, W", "W", false},
        ValueCase{Setting::Forward, "W, Up, Space", "Up", true}, ValueCase{Setting::Forward, "", "Up", true},
        ValueCase{Setting::Forward, "W,", "Up", true}, ValueCase{Setting::Forward, "Ctrl", "Up", true},
        ValueCase{Setting::Forward, "Escape", "Up", true},
        ValueCase{Setting::Back, "S, Escape", "Down", true},
        ValueCase{Setting::Fire, "mouse2", "Mouse2", false},
        ValueCase{Setting::Fire, "Mouse5", "Mouse5", false},
        ValueCase{Setting::Fire, "Mouse6", "Mouse1", true},
        ValueCase{Setting::Fire, "Mouse0", "Mouse1", true}, ValueCase{Setting::Fire, "Mouse", "Mouse1", true},
        ValueCase{Setting::End, "Q", "Q", false}, ValueCase{Setting::End, "escape", "Escape", false},
        // Numbers: the range's ends are in, past them not; whole steps take
        // whole numbers only.
        ValueCase{Setting::Sensitivity, "0.1", "0.1", false},
        ValueCase{Setting::Sensitivity, "10", "10", false},
        ValueCase{Setting::Sensitivity, "2.50", "2.5", false},
        ValueCase{Setting::Sensitivity, "0.09", "1", true},
        ValueCase{Setting::Sensitivity, "10.01", "1", true},
        ValueCase{Setting::Sensitivity, "nan", "1", true}, ValueCase{Setting::Sensitivity, "inf", "1", true},
        ValueCase{Setting::Sensitivity, "2x", "1", true}, ValueCase{Setting::Sensitivity, "1e400", "1", true},
        ValueCase{Setting::Sensitivity, "", "1", true},
        ValueCase{Setting::PadLookSpeed, "0.25", "0.25", false},
        ValueCase{Setting::PadLookSpeed, "4.5", "1", true}, ValueCase{Setting::Flash, "0", "0", false},
        ValueCase{Setting::Flash, "100", "100", false}, ValueCase{Setting::Flash, "50.5", "100", true},
        ValueCase{Setting::Flash, "-1", "100", true}, ValueCase{Setting::Volume, "35", "35", false},
        ValueCase{Setting::Volume, "101", "100", true},
        // Yes or no, and the words.
        ValueCase{Setting::MouseInvert, "YES", "yes", false},
        ValueCase{Setting::MouseInvert, "1", "no", true}, ValueCase{Setting::PadInvert, "yes", "yes", false},
        ValueCase{Setting::Rumble, "no", "no", false}, ValueCase{Setting::Rumble, "off", "yes", true},
        ValueCase{Setting::PadFire, "X, RightShoulder", "x, rightshoulder", false},
        ValueCase{Setting::PadFire, "dpup", "righttrigger, a", true},
        ValueCase{Setting::PadEnd, "guide", "guide", false}, ValueCase{Setting::Fov, "Fixed", "fixed", false},
        ValueCase{Setting::Fov, "60", "60", false}, ValueCase{Setting::Fov, "130", "130", false},
        ValueCase{Setting::Fov, "59", "fixed", true}, ValueCase{Setting::Fov, "131", "fixed", true},
        ValueCase{Setting::WindowMode, "Window", "window", false},
        ValueCase{Setting::WindowMode, "windowed", "fullscreen", true},
        ValueCase{Setting::WindowWidth, "1280", "1280", false},
        ValueCase{Setting::WindowWidth, "100", "", true}, ValueCase{Setting::WindowHeight, "", "", false},
        ValueCase{Setting::WindowHeight, "720", "720", false}, ValueCase{Setting::MaxFps, "0", "0", false},
        ValueCase{Setting::MaxFps, "VSync", "vsync", false}, ValueCase{Setting::MaxFps, "30", "30", false},
        ValueCase{Setting::MaxFps, "500", "500", false}, ValueCase{Setting::MaxFps, "29", "0", true},
        ValueCase{Setting::MaxFps, "-0", "0", true},
        // The world table: off, or a web address of bounded length.
        ValueCase{Setting::Board, "https://table.example:8080/x", "https://table.example:8080/x", false},
        ValueCase{Setting::Board, "http://127.0.0.1:5000", "http://127.0.0.1:5000", false},
        ValueCase{Setting::Board, "Off", "", false}, ValueCase{Setting::Board, "", "", false},
        ValueCase{Setting::Board, "ftp://table.example", "", true},
        ValueCase{Setting::Board, "https://", "", true},
        ValueCase{Setting::Board, "https://a b.example", "", true},
        ValueCase{Setting::Board, "table.example", "", true},
        ValueCase{Setting::Board, "https://" + std::string(192, 'a'), "https://" + std::string(192, 'a'),
                  false},
        ValueCase{Setting::Board, "https://" + std::string(193, 'a'), "", true}),
    PrintValueCase);

TEST(Options, DefaultsAreTheGameAsItAlwaysPlayed) {
    const Options options;
    EXPECT_EQ(options.Names(Setting::Forward), (std::vector<std::string>{"Up"}));
    EXPECT_EQ(options.Names(Setting::Fire), (std::vector<std::string>{"Mouse1"}));
    EXPECT_EQ(options.Names(Setting::PadFire), (std::vector<std::string>{"righttrigger", "a"}));
    EXPECT_EQ(options.Number(Setting::Sensitivity), 1.0);
    EXPECT_FALSE(options.Yes(Setting::MouseInvert));
    EXPECT_TRUE(options.Yes(Setting::Rumble));
    EXPECT_FALSE(options.FovDegrees().has_value());
    EXPECT_FALSE(options.Windowed());
    // Zero means that no width was set; the text of the setting is empty then.
    EXPECT_EQ(options.WindowSize(Setting::WindowWidth), 0);
    EXPECT_EQ(options.FrameCap(), 0);
    EXPECT_EQ(options.Number(Setting::Volume), 100.0);
    EXPECT_FALSE(options.FirstClash().has_value());
    // Walks the rule table rather than a list kept here, so a setting added to the table is
    // covered without touching this test.
    for (const SettingRule& rule : SettingRules()) {
        EXPECT_TRUE(options.IsDefault(rule.setting)) << rule.key;
    }
}

TEST(Options, EveryKeyNameTurnsBackIntoItself) {
    // The Options screen shows a captured control by its name; the file
    // must take that name back as the same control.
    for (int code = 0; code < 256; ++code) {
        const platform::Control key{platform::Control::Device::Key, code};
        const std::string name = platform::ControlName(key);
        // Codes without a name have nothing to turn back and are passed over.
        if (!name.empty()) {
            EXPECT_EQ(platform::ControlNamed(name), key) << name;
        }
    }
}

TEST(Options, AControlBoundToTwoActionsIsRefused) {
    Options options;
    ASSERT_EQ(options.Set(Setting::Forward, "W"), "");
    // One shared control is enough for a refusal. Mouse2 is free, but w is the same key as the W
    // just given to forward, so the whole value is dropped and Fire stays on Mouse1.
    const std::string refusal = options.Set(Setting::Fire, "Mouse2, w");
    EXPECT_NE(refusal.find("W is already bound to forward"), std::string::npos) << refusal;
    EXPECT_EQ(options.Text(Setting::Fire), "Mouse1");
    // The pad's two actions are checked against each other alike, and the
    // keyboard's against the pad's never (different devices).
    EXPECT_NE(options.Set(Setting::PadEnd, "a"), "");
    EXPECT_EQ(options.Set(Setting::PadEnd, "b"), "");
    // Left unchecked (a whole file being read) the clash is found after.
    ASSERT_EQ(options.SetUnchecked(Setting::End, "W"), "");
    const std::optional<std::array<Setting, 2>> clash = options.FirstClash();
    ASSERT_TRUE(clash.has_value());
    // The order of the pair is part of the contract tested here: forward first, then end.
    EXPECT_EQ((*clash)[0], Setting::Forward);
    EXPECT_EQ((*clash)[1], Setting::End);
}

// direction is +1 or -1, and both texts use the spelling that Text() returns.
struct StepCase {
    Setting setting;
    std::string from;
    int direction;
    std::string to;
};

class OptionStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(OptionStep, MovesOneStepAndStopsAtTheEnds) {
    Options options;
    // Puts the starting value in place without comparing it with the other bindings, so a row may
    // start from any valid text.
    ASSERT_EQ(options.SetUnchecked(GetParam().setting, GetParam().from), "");
    options.Step(GetParam().setting, GetParam().direction);
    EXPECT_EQ(options.Text(GetParam().setting), GetParam().to);
}

// Numbers stop at their limits: 9.95 plus 0.1 would be 10.05 and becomes 10. They also stay tidy:
// 0.3 minus 0.1 in binary floating point falls just short of 0.2, yet the text must read 0.2.
// Settings with words line them up with the numbers, so MaxFps runs 0, vsync, 30 and upwards,
// while Fov has fixed below 60 and an unset width lies below 640. Bindings have no ends and wrap
// around.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, OptionStep,
    ::testing::Values(
        StepCase{Setting::Sensitivity, "1", +1, "1.1"}, StepCase{Setting::Sensitivity, "0.1", -1, "0.1"},
        StepCase{Setting::Sensitivity, "9.95", +1, "10"}, StepCase{Setting::Sensitivity, "0.3", -1, "0.2"},
        StepCase{Setting::PadLookSpeed, "1", -1, "0.75"}, StepCase{Setting::Volume, "100", +1, "100"},
        StepCase{Setting::Volume, "100", -1, "90"}, StepCase{Setting::MouseInvert, "no", +1, "yes"},
        StepCase{Setting::MouseInvert, "yes", -1, "no"},
        StepCase{Setting::WindowMode, "fullscreen", -1, "window"}, StepCase{Setting::Fov, "fixed", +1, "60"},
        StepCase{Setting::Fov, "60", -1, "fixed"}, StepCase{Setting::Fov, "fixed", -1, "fixed"},
        StepCase{Setting::Fov, "130", +1, "130"}, StepCase{Setting::WindowWidth, "", +1, "640"},
        StepCase{Setting::WindowWidth, "640", -1, ""}, StepCase{Setting::MaxFps, "0", +1, "vsync"},
        StepCase{Setting::MaxFps, "vsync", +1, "30"}, StepCase{Setting::MaxFps, "30", -1, "vsync"},
        StepCase{Setting::MaxFps, "vsync", -1, "0"}, StepCase{Setting::MaxFps, "0", -1, "0"},
        StepCase{Setting::MaxFps, "60", +1, "70"},
        // Bindings go round their choices; from another value to the first.
        StepCase{Setting::Forward, "W", +1, "Keypad 8"}, StepCase{Setting::Forward, "Up", -1, "Keypad 8"},
        StepCase{Setting::Forward, "Keypad 8", +1, "Up"}, StepCase{Setting::Forward, "Q, E", +1, "Up"},
        StepCase{Setting::PadEnd, "start, back", +1, "start"},
        // An address is switched on the screen, never stepped.
        StepCase{Setting::Board, "http://table.example", +1, "http://table.example"}));

TEST(Options, AStepPassesOverAChoiceBoundToAnotherAction) {
    Options options;
    ASSERT_EQ(options.Set(Setting::Back, "W"), "");
    // Forward starts on Up and its choices run Up, W, Keypad 8. W now belongs to back, so the step
    // goes on to Keypad 8.
    options.Step(Setting::Forward, +1);
    EXPECT_EQ(options.Text(Setting::Forward), "Keypad 8");
    // Every choice taken elsewhere: the binding stays.
    ASSERT_EQ(options.Set(Setting::PadFire, "x"), "");
    ASSERT_EQ(options.Set(Setting::PadEnd, "y"), "");
    ASSERT_EQ(options.Set(Setting::PadFire, "a"), "");
    // The binding stands at y, which is outside the choices, so this follows the rule for other
    // values and lands on the first choice, "start, back". Neither of its buttons is bound to
    // fire, which holds a.
    options.Step(Setting::PadEnd, +1);
    EXPECT_EQ(options.Text(Setting::PadEnd), "start, back");
}

}  // namespace
