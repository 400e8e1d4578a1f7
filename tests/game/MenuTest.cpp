#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "game/Menu.h"
#include "support/GameTestEnvironment.h"
#include "tests/game/ScriptedPlayer.h"

namespace {

using platform::KEY_DOWN;
using platform::KEY_ESCAPE;
using platform::KEY_NUMPAD_ENTER;
using platform::KEY_RETURN;
using platform::KEY_UP;
using platform::KeyboardState;
using testplatform::Keys;

const std::array<std::string, 5> ITEMS = {"Start a new game", "Highscore", "Credits", "Options", "Exit game"};
const KeyboardState NONE = Keys({});
const KeyboardState UP = Keys({KEY_UP});
const KeyboardState DOWN = Keys({KEY_DOWN});
const KeyboardState UP_AND_DOWN = Keys({KEY_UP, KEY_DOWN});
const KeyboardState RETURN = Keys({KEY_RETURN});

// Thrown from the window system to stop the menu, which never returns.
struct ScriptDone {};

// The highlighted item of every time the menu was drawn.
std::vector<int> Highlights(const testplatform::TestWorld& world) {
    std::vector<int> highlights;
    for (const auto& text : world.texts) {
        const auto item = std::find(ITEMS.begin(), ITEMS.end(), text.text);
        if (item != ITEMS.end() && text.color == platform::COLOR_RED) {
            highlights.push_back(static_cast<int>(item - ITEMS.begin()));
        }
    }
    return highlights;
}

int CountTexts(const testplatform::TestWorld& world, const std::string& wanted) {
    return static_cast<int>(std::count_if(world.texts.begin(), world.texts.end(),
                                          [&](const auto& text) { return text.text == wanted; }));
}

class MenuTest : public ::testing::Test {
protected:
    explicit MenuTest(bool copyAssets = false) : env(copyAssets) {
        if (!copyAssets) {
            env.directory.Write("Data/Background.bmp", "BM");
        }
    }

    // One keyboard read per menu pass; the menu is stopped in the pass
    // after the last read, before that pass looks at the keys.
    void RunPasses(const std::vector<KeyboardState>& reads) {
        env.World().keyboardReads.assign(reads.begin(), reads.end());
        size_t passes = 0;
        env.World().onProcessEvents = [&] {
            if (++passes > reads.size()) {
                throw ScriptDone{};
            }
        };
        EXPECT_THROW(MainMenu(*env.game, "Ann"), ScriptDone);
    }

    // Runs the menu on the keyboard reads queued in the world until it ends
    // the program; returns the exit status. The scripted player keeps
    // every log and fails the test when the menu runs on past its budget.
    int RunToExit() {
        ScriptedPlayer player(*env.game, env.World());
        player.KeepLogs = true;
        return player.Run("Ann");
    }

    GameTestEnvironment env;
};

TEST_F(MenuTest, ArrowsMoveOnePlacePerPressAndStopAtTheEnds) {
    struct LatchCase {
        const char* what;
        std::vector<KeyboardState> reads;
        std::vector<int> highlights;
    };
    const std::vector<LatchCase> cases = {
        {"Down held", {DOWN, DOWN, DOWN, DOWN, DOWN}, {1}},
        {"Down pressed three times", {DOWN, NONE, DOWN, NONE, DOWN}, {1, 2, 3}},
        {"Down at Exit game",
         {DOWN, NONE, DOWN, NONE, DOWN, NONE, DOWN, NONE, DOWN, NONE, DOWN},
         {1, 2, 3, 4}},
        {"Up at Start a new game", {UP, NONE, UP, NONE}, {0}},
        {"Up back to the top", {DOWN, NONE, DOWN, NONE, UP, NONE, UP, NONE, UP}, {1, 2, 1, 0}},
        // The latch is shared: a second arrow while the first is held does
        // nothing, and it clears only when neither is down.
        {"Down pressed while Up held",
         {DOWN, NONE, UP, UP_AND_DOWN, UP, UP_AND_DOWN, DOWN, NONE, DOWN},
         {1, 0, 1}},
        {"Up pressed while Down held", {DOWN, UP_AND_DOWN, DOWN, NONE, UP}, {1, 0}},
    };
    for (const LatchCase& c : cases) {
        env.World().texts.clear();
        RunPasses(c.reads);
        EXPECT_EQ(Highlights(env.World()), c.highlights) << c.what;
    }
}

TEST_F(MenuTest, ItemsStandCentredInABlockOfFiveLines) {
    RunPasses({NONE});
    const auto& texts = env.World().texts;
    ASSERT_EQ(texts.size(), 5u);
    const std::array<std::array<int, 2>, 5> positions = {
        {{160, 140}, {230, 180}, {250, 220}, {250, 260}, {230, 300}}};
    for (size_t item = 0; item < 5; ++item) {
        EXPECT_EQ(texts[item].surface, "Primary");
        EXPECT_EQ(texts[item].text, ITEMS[item]);
        EXPECT_EQ(texts[item].x, positions[item][0]) << ITEMS[item];
        EXPECT_EQ(texts[item].y, positions[item][1]) << ITEMS[item];
        EXPECT_EQ(texts[item].color, item == 0 ? platform::COLOR_RED : platform::COLOR_BLACK);
    }
}

TEST_F(MenuTest, ReturnHeldAfterAnActionChoosesAgain) {
    // Credits by the numeric-pad Enter; Return is held while Escape leaves
    // the credits, and chooses them again on the next pass.
    env.World().keyboardReads = {DOWN,
                                 NONE,
                                 DOWN,
                                 NONE,
                                 Keys({KEY_NUMPAD_ENTER}),
                                 Keys({KEY_ESCAPE, KEY_RETURN}),
                                 RETURN,
                                 Keys({KEY_ESCAPE}),
                                 NONE,
                                 DOWN,
                                 NONE,
                                 DOWN,
                                 NONE,
                                 RETURN};
    EXPECT_EQ(RunToExit(), 0);

    EXPECT_EQ(CountTexts(env.World(), "CREDITS"), 2);
    EXPECT_EQ(CountTexts(env.World(), "ESC to continue"), 2);
    // Drawn again after each action with the selection kept, then moved on.
    EXPECT_EQ(Highlights(env.World()), (std::vector<int>{1, 2, 2, 2, 3, 4}));
}

TEST_F(MenuTest, EveryPassWithNothingToDoSleepsUntilInputInsteadOfSpinning) {
    RunPasses({NONE, DOWN, NONE, UP, NONE});
    EXPECT_EQ(env.World().eventWaits, 5);
}

TEST_F(MenuTest, TheCreditsSleepBetweenLooksAndLeaveAtOnceOnEscape) {
    // Down twice to Credits, chosen; two looks without Escape, then Escape.
    RunPasses({DOWN, NONE, DOWN, RETURN, NONE, NONE, Keys({KEY_ESCAPE}), NONE});
    // The three menu passes before Return, the credits' two looks without
    // Escape, and the menu's pass after them (the script stops the next).
    EXPECT_EQ(env.World().eventWaits, 3 + 2 + 1);
}

TEST_F(MenuTest, ExitShutsDownBeforeEndingTheProgram) {
    env.World().cursorVisible = false;
    env.World().keyboardReads = {DOWN, NONE, DOWN, NONE, DOWN, NONE, DOWN, NONE, Keys({KEY_NUMPAD_ENTER})};
    EXPECT_EQ(RunToExit(), 0);

    // The named steps in their order: the cursor back and the full screen
    // left before the program ends; nothing after the end.
    EXPECT_TRUE(env.World().cursorVisible);
    const auto& calls = env.World().calls;
    const auto lastPosition = [&](const std::string& call) -> std::ptrdiff_t {
        const auto found = std::find(calls.rbegin(), calls.rend(), call);
        return found == calls.rend() ? -1 : calls.rend() - found - 1;
    };
    const std::ptrdiff_t end = lastPosition("Windows.EndProgram(0)");
    EXPECT_EQ(end, static_cast<std::ptrdiff_t>(calls.size()) - 1) << "the program did not end last";
    EXPECT_GE(lastPosition("Windows.ShowCursor(true)"), 0);
    EXPECT_LT(lastPosition("Windows.ShowCursor(true)"), end);
    EXPECT_GE(lastPosition("Screen.LeaveFullScreen"), 0);
    EXPECT_LT(lastPosition("Screen.LeaveFullScreen"), end);
}

TEST_F(MenuTest, CreditsWaitForEscapeAndHighscoreWorksWithoutAFile) {
    env.World().keyboardReads = {
        DOWN, NONE, DOWN, RETURN, Keys({KEY_ESCAPE}), UP, RETURN, Keys({KEY_ESCAPE}), NONE, DOWN, NONE,
        DOWN, NONE, DOWN, RETURN};
    EXPECT_EQ(RunToExit(), 0);

    std::vector<std::string> screens;
    for (const auto& text : env.World().texts) {
        if (std::find(ITEMS.begin(), ITEMS.end(), text.text) == ITEMS.end()) {
            screens.push_back(text.text);
        }
    }
    EXPECT_EQ(screens,
              (std::vector<std::string>{"CREDITS", "Programming and design: the TVX team", RIGHTS_HOLDER_LINE,
                                        "ESC to continue", "HIGHSCORE", "ESC to continue"}));
}

// Whole games played through the menu by the scripted player; each game
// ends by the clock after a frame or two.
class MenuGameTest : public MenuTest {
protected:
    MenuGameTest() : MenuTest(true) { env.World().clockStep = 50.0f; }

    // Plays the presses; counts every text drawn and every call made.
    int PlayUser(std::deque<KeyboardState> presses) {
        ScriptedPlayer player(*env.game, env.World());
        player.MenuPresses = std::move(presses);
        player.BeforeDroppingLogs = [this](const std::vector<testplatform::TextCall>& texts,
                                           const std::vector<std::string>& calls) {
            for (const auto& text : texts) {
                ++textsDrawn[text.text];
            }
            for (const auto& call : calls) {
                ++callsMade[call];
            }
        };
        return player.Run("Ann");
    }

    std::map<std::string, int> textsDrawn;
    std::map<std::string, int> callsMade;
};

TEST_F(MenuGameTest, OnlyTheFirstGameSetsUpTheBloodPool) {
    EXPECT_EQ(PlayUser({RETURN, RETURN, DOWN, DOWN, DOWN, DOWN, RETURN}), 0);

    EXPECT_EQ(textsDrawn["Loading - please wait..."], 2);
    EXPECT_EQ(textsDrawn["This game: 0 points"], 2);
    EXPECT_EQ(callsMade["Screen.LoadBitmap(Blood.bmp,Texture)"], 1);
    // The mouse is taken for each game only.
    EXPECT_EQ(callsMade["Mouse.Capture"], 2);
    EXPECT_EQ(callsMade["Mouse.Release"], 3);
}

}  // namespace
