// The player's options folded into the keys and counts the game reads:
// during a round a bound control presses its action's key, the look speed
// scales the mouse with the fractions carried, and invert turns it upside
// down; outside a round (menus) every key is itself.
#include <gtest/gtest.h>

#include <SDL_events.h>

#include "engine/platform/ControlNames.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/InputState.h"

namespace {

using namespace sdlplatform;
using platform::Control;

// Only the type and the scan code are filled in, so a test built on this speaks for handling by
// the physical key and says nothing of key codes, modifiers or repeats.
SDL_Event Key(SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = scancode;
    return event;
}

// The button is SDL's number, which is not the number in the options' names: SDL counts the middle
// button as 2 and the right one as 3, while the cases below expect "Mouse2" to be the right
// button.
SDL_Event Button(uint8_t button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    return event;
}

// Only the relative motion is set, in SDL's sense: positive x is to the right and positive y is
// down, towards the player. The pointer's absolute position plays no part in these tests.
SDL_Event Motion(int32_t x, int32_t y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = x;
    event.motion.yrel = y;
    return event;
}

// The value is taken without asking whether there is one, so a misspelled name in a case ends in
// an exception and not in an action that is quietly bound to nothing.
Control Named(const char* name) { return platform::ControlNamed(name).value(); }

// One action with its bindings, one event, and what the game then reads. The same event is tried
// in a round and in the menu, so a case states both answers.
struct BindingCase {
    const char* name;
    platform::RoundAction action;
    std::vector<Control> bound;
    SDL_Event pressed;
    // The game's key that reads as down, or -1 for mouse button 0.
    int gameKey;
    // Whether it reads as down in a round and in the menu.
    bool inRound;
    bool inMenu;
};

// The fixture holds nothing: the test makes its own InputState, so no key stays held from one case
// to the next.
class InputFolding : public ::testing::TestWithParam<BindingCase> {};

// Takes one read of the keyboard and one of the mouse, whichever of the two is asked about. A read
// uses up a tap that has already ended, so calling this twice is not the same as calling it once.
bool Reads(InputState& input, int gameKey) {
    platform::KeyboardState keys{};
    platform::MouseState mouse{};
    input.ReadKeyboard(keys);
    input.ReadMouse(mouse);
    // The sign is tested first because -1 stands for mouse button 0 and would be far out of range
    // as an index into the keys.
    return gameKey < 0 ? mouse.buttons[0] != 0 : keys[static_cast<size_t>(gameKey)] != 0;
}

// The order matters: the bindings and the round are in place before the event arrives, and the
// read comes last.
TEST_P(InputFolding, ABoundControlReachesTheGameAsItsActionsKeyOnlyInARound) {
    // Each pass has an InputState of its own. With a shared one, the key pressed in the round
    // would still be down when the menu is tried.
    for (const bool round : {true, false}) {
        SCOPED_TRACE(round ? "round" : "menu");
        InputState input;
        platform::InputSettings settings;
        // The list is replaced as a whole, so the action loses the bindings it had by default; the
        // other actions keep theirs.
        settings.bindings[static_cast<size_t>(GetParam().action)] = GetParam().bound;
        input.ApplySettings(settings);
        // Capturing the mouse is what tells the input that a round is on; nothing else in this
        // test separates the round from the menu.
        input.CaptureMouse(round);
        input.Handle(GetParam().pressed);
        EXPECT_EQ(Reads(input, GetParam().gameKey), round ? GetParam().inRound : GetParam().inMenu);
    }
}

using platform::KEY_ESCAPE;
using platform::KEY_UP;
using platform::RoundAction;

// The cases come in contrasts. With Forward bound to W alone, W reads as KEY_UP in a round but not
// in the menu, and the Up arrow does the reverse; once both are bound, Up reads as KEY_UP in
// either place. Firing is read as mouse button 0, hence the -1. Escape ends a round even when End
// is bound to Q. The case names become part of the test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Bindings, InputFolding,
                         ::testing::Values(BindingCase{"BoundKeyWalks",
                                                       RoundAction::Forward,
                                                       {Named("W")},
                                                       Key(SDL_SCANCODE_W, true),
                                                       KEY_UP,
                                                       true,
                                                       false},
                                           BindingCase{"UnboundArrowNoLongerWalksButStillMovesTheMenu",
                                                       RoundAction::Forward,
                                                       {Named("W")},
                                                       Key(SDL_SCANCODE_UP, true),
                                                       KEY_UP,
                                                       false,
                                                       true},
                                           BindingCase{"SecondBindingWalksToo",
                                                       RoundAction::Forward,
                                                       {Named("W"), Named("Up")},
                                                       Key(SDL_SCANCODE_UP, true),
                                                       KEY_UP,
                                                       true,
                                                       true},
                                           BindingCase{"MouseButtonWalks",
                                                       RoundAction::Forward,
                                                       {Named("Mouse2")},
                                                       Button(SDL_BUTTON_RIGHT, true),
                                                       KEY_UP,
                                                       true,
                                                       false},
                                           BindingCase{"SideButtonWalks",
                                                       RoundAction::Forward,
                                                       {Named("Mouse5")},
                                                       Button(SDL_BUTTON_X2, true),
                                                       KEY_UP,
                                                       true,
                                                       false},
                                           BindingCase{"KeyFires",
                                                       RoundAction::Fire,
                                                       {Named("Left Ctrl")},
                                                       Key(SDL_SCANCODE_LCTRL, true),
                                                       -1,
                                                       true,
                                                       false},
                                           BindingCase{"UnboundLeftButtonNoLongerFires",
                                                       RoundAction::Fire,
                                                       {Named("Left Ctrl")},
                                                       Button(SDL_BUTTON_LEFT, true),
                                                       -1,
                                                       false,
                                                       true},
                                           BindingCase{"BoundEndKeyIsEscape",
                                                       RoundAction::End,
                                                       {Named("Q")},
                                                       Key(SDL_SCANCODE_Q, true),
                                                       KEY_ESCAPE,
                                                       true,
                                                       false},
                                           BindingCase{"EscapeEndsWhateverIsBound",
                                                       RoundAction::End,
                                                       {Named("Q")},
                                                       Key(SDL_SCANCODE_ESCAPE, true),
                                                       KEY_ESCAPE,
                                                       true,
                                                       true}),
                         [](const ::testing::TestParamInfo<BindingCase>& info) { return info.param.name; });

// Press and release both arrive before the first read, so the key is already up when the game
// looks. The press has to be kept until one read has reported it, and that read has to clear it,
// or a quick tap would be lost or fire twice.
TEST(InputFoldingTest, AKeyTappedBetweenTwoReadsStillFiresOnce) {
    InputState input;
    platform::InputSettings settings;
    settings.bindings[static_cast<size_t>(RoundAction::Fire)] = {Named("Space")};
    input.ApplySettings(settings);
    input.CaptureMouse(true);
    input.Handle(Key(SDL_SCANCODE_SPACE, true));
    input.Handle(Key(SDL_SCANCODE_SPACE, false));
    EXPECT_TRUE(Reads(input, -1));
    EXPECT_FALSE(Reads(input, -1));
}

// The mouse's counts over reads of the given motions, in a round.
std::pair<int32_t, int32_t> Look(float sensitivity, bool invert,
                                 const std::vector<std::pair<int, int>>& motions) {
    // One input serves all the motions, since the fractions left over from one read live in it and
    // must reach the next.
    InputState input;
    platform::InputSettings settings;
    settings.mouseSensitivity = sensitivity;
    settings.invertMouse = invert;
    input.ApplySettings(settings);
    input.CaptureMouse(true);
    std::pair<int32_t, int32_t> sum;
    for (const auto& [x, y] : motions) {
        // Each motion is read before the next one arrives. If they were all handled first, the
        // input could add them up before scaling and no fraction would ever have to cross from one
        // read to another.
        input.Handle(Motion(x, y));
        platform::MouseState mouse{};
        input.ReadMouse(mouse);
        sum.first += mouse.x;
        sum.second += mouse.y;
    }
    return sum;
}

// At 0.5 a motion of 1 is worth half a count. Ten reads that each dropped their fraction would
// give 0 instead of 5, and y, worth -1.5 a read, would give -10 instead of -15.
TEST(InputFoldingTest, SensitivityCarriesTheFractionsSoTenSmallMotionsEqualOneLarge) {
    const std::vector<std::pair<int, int>> small(10, {1, -3});
    EXPECT_EQ(Look(0.5f, false, small), Look(0.5f, false, {{10, -30}}));
    EXPECT_EQ(Look(0.5f, false, {{10, -30}}), (std::pair<int32_t, int32_t>{5, -15}));
    // 0.3 has no exact binary value, so ten steps of 0.3 and one step of 3 may round differently
    // on the way; they must still end on the same whole count.
    EXPECT_EQ(Look(0.3f, false, small), Look(0.3f, false, {{10, -30}}));
    // Above 1 there are fractions too: 2.5 a read makes 25 after ten, where dropping the halves
    // would give 20.
    EXPECT_EQ(Look(2.5f, false, small), (std::pair<int32_t, int32_t>{25, -75}));
    // At 1 the counts are the mouse's own.
    EXPECT_EQ(Look(1.0f, false, {{7, -2}, {-3, 5}}), (std::pair<int32_t, int32_t>{4, 3}));
}

// The motions add up to 4 across and 3 down. Inverted, the 3 becomes -3 and the 4 stays.
TEST(InputFoldingTest, InvertTurnsOnlyTheUpAndDownAround) {
    EXPECT_EQ(Look(1.0f, true, {{7, -2}, {-3, 5}}), (std::pair<int32_t, int32_t>{4, -3}));
    // Inverting and carrying work together: ten halves downward become 5 counts upward, with none
    // lost at the change of sign.
    EXPECT_EQ(Look(0.5f, true, std::vector<std::pair<int, int>>(10, {1, 1})),
              (std::pair<int32_t, int32_t>{5, -5}));
}

// CaptureMouse is not called, so the input is still in its first state, outside a round. If the
// settings applied here, the counts would be 12 and -12.
TEST(InputFoldingTest, OutsideARoundTheMouseIsNotScaled) {
    InputState input;
    platform::InputSettings settings;
    settings.mouseSensitivity = 3.0f;
    settings.invertMouse = true;
    input.ApplySettings(settings);
    input.Handle(Motion(4, 4));
    platform::MouseState mouse{};
    input.ReadMouse(mouse);
    EXPECT_EQ(mouse.x, 4);
    EXPECT_EQ(mouse.y, 4);
}

// A choice replaces the pad's default controls in a round: once X and the right shoulder fire, A
// no longer does, and once Y ends the round, Start no longer does. This differs from the keyboard,
// where Escape keeps ending the round whatever is bound.
TEST(InputFoldingTest, ThePadsChosenControlsFireAndEndOnlyInARound) {
    PadChoices choices;
    // The names are SDL's own spellings, as the options file has them, while the sets below are
    // built from the enumerators. A match therefore also shows that the names lead to the right
    // controls.
    choices.fire = PadControlsNamed({"x", "rightshoulder"});
    choices.end = PadControlsNamed({"y"});
    const PadControls x = PadControlsOf({PadControl::X});
    const PadControls a = PadControlsOf({PadControl::A});
    const PadControls y = PadControlsOf({PadControl::Y});
    const PadControls start = PadControlsOf({PadControl::Start});
    EXPECT_TRUE(OutputsOf(x, true, choices).fire);
    EXPECT_FALSE(OutputsOf(a, true, choices).fire);
    EXPECT_TRUE(OutputsOf(y, true, choices).keys.test(KEY_ESCAPE));
    EXPECT_FALSE(OutputsOf(start, true, choices).keys.test(KEY_ESCAPE));
    // The menus keep A as Return and Start as Escape whatever was chosen.
    EXPECT_TRUE(OutputsOf(a, false, choices).keys.test(platform::KEY_RETURN));
    EXPECT_TRUE(OutputsOf(start, false, choices).keys.test(KEY_ESCAPE));
    // Outside a round the chosen fire control does not fire, so a press of X in the menus does not
    // reach the game as a mouse click.
    EXPECT_FALSE(OutputsOf(x, false, choices).fire);
}

// The replay viewer's speed keys, in a round and out of one; a shoulder
// chosen to fire still fires.
TEST(InputFoldingTest, TheShouldersPressTheKeypadsPlusAndMinus) {
    PadChoices choices;
    choices.fire = PadControlsNamed({"rightshoulder"});
    const PadControls right = PadControlsOf({PadControl::RightShoulder});
    const PadControls left = PadControlsOf({PadControl::LeftShoulder});
    // The speed keys do not depend on the round, so both states must give the same answer, and
    // neither shoulder may press the other's key.
    for (const bool inRound : {false, true}) {
        SCOPED_TRACE(inRound);
        EXPECT_TRUE(OutputsOf(right, inRound, choices).keys.test(platform::KEY_NUMPAD_PLUS));
        EXPECT_FALSE(OutputsOf(right, inRound, choices).keys.test(platform::KEY_NUMPAD_MINUS));
        EXPECT_TRUE(OutputsOf(left, inRound, choices).keys.test(platform::KEY_NUMPAD_MINUS));
        EXPECT_FALSE(OutputsOf(left, inRound, choices).keys.test(platform::KEY_NUMPAD_PLUS));
    }
    // One press can do two things: in a round the right shoulder gives the plus key and, because
    // it was chosen, the fire button as well.
    EXPECT_TRUE(OutputsOf(right, true, choices).fire);
}

}  // namespace
