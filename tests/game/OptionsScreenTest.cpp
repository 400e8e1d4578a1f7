/*
 * Drives the options screen with a scripted list of keyboard reads and checks what it drew, stored
 * and saved. A test joins key taps into one list, and Run adds the closing Escape and hands the
 * list to ShowOptionsScreen. The results are then read from the game's options, the test world's
 * input, sound and text records, the saved file and the error stream. The fixture's state carries
 * over between runs inside one test, so a second Run starts from the options the first one left.
 */
#include "game/OptionsScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files/OptionsFile.h"
#include "game/PlayerOptions.h"
#include "support/GameTestEnvironment.h"

namespace {

using platform::KEY_DOWN;
using platform::KEY_ESCAPE;
using platform::KEY_LEFT;
using platform::KEY_RETURN;
using platform::KEY_RIGHT;
using platform::KEY_UP;
using platform::KeyboardState;
using testplatform::Keys;

const KeyboardState NONE = Keys({});
const KeyboardState UP = Keys({KEY_UP});
const KeyboardState DOWN = Keys({KEY_DOWN});
const KeyboardState LEFT = Keys({KEY_LEFT});
const KeyboardState RIGHT = Keys({KEY_RIGHT});
const KeyboardState RETURN = Keys({KEY_RETURN});
const KeyboardState ESCAPE = Keys({KEY_ESCAPE});

// The screen's lines from the top: W A S D, then every setting in order.
int LineOf(Setting setting) { return static_cast<int>(setting) + 1; }

// The background is loaded once from a stub bitmap written into the test's own directory, and
// every run of the screen shares it.
class OptionsScreenTest : public ::testing::Test {
protected:
    OptionsScreenTest() {
        env.directory.Write("Data/Background.bmp", "BM");
        background = env.engine.Screen().LoadBitmap(env.engine.ProgramPath("\\Data\\Background.bmp"),
                                                    platform::BitmapUse::Picture);
    }

    std::string Path() const {
        return (env.directory.Path() / "config" / "tarvex" / OPTIONS_FILE_NAME).string();
    }

    // Each key let go before it is pressed, as a player's hand does: the
    // screen takes no key that was down as it opened.
    static std::vector<KeyboardState> Taps(std::initializer_list<KeyboardState> keys) {
        std::vector<KeyboardState> reads;
        for (const KeyboardState& key : keys) {
            reads.push_back(NONE);
            reads.push_back(key);
        }
        return reads;
    }
    // Moves the selection down `count` lines. From the top line, Downs(LineOf(s)) lands on setting
    // s; from another line, pass the difference of the two LineOf values.
    static std::vector<KeyboardState> Downs(int count) {
        std::vector<KeyboardState> reads;
        for (int step = 0; step < count; ++step) {
            reads.push_back(NONE);
            reads.push_back(DOWN);
        }
        return reads;
    }

    // Runs the screen on these reads; an Escape ends it, saving to `path`.
    void Run(std::vector<KeyboardState> reads, const std::string& path) {
        // The empty read releases whatever key the script ended on, so the Escape after it counts
        // as a new press.
        reads.push_back(NONE);
        reads.push_back(ESCAPE);
        env.World().keyboardReads.assign(reads.begin(), reads.end());
        ShowOptionsScreen(*env.game, background, OptionsScreenPlace{path, errors, lastBoardAddress});
    }
    void Run(std::vector<KeyboardState> reads) { Run(std::move(reads), Path()); }

    // Compares whole drawn texts, not parts of them, and looks through everything drawn since the
    // record was last cleared, not just the final frame.
    bool Shown(const std::string& text) const {
        const auto& texts = env.platform.world.texts;
        return std::any_of(texts.begin(), texts.end(), [&](const auto& call) { return call.text == text; });
    }
    const Options& Chosen() const { return env.game->PlayerOptions(); }

    GameTestEnvironment env;
    std::shared_ptr<platform::Surface> background;
    std::ostringstream errors;
    std::string lastBoardAddress;
};

TEST_F(OptionsScreenTest, KeysChooseStepAndBindThenEscapeSavesAndEverythingActsAtOnce) {
    // The control the input hands over when the screen waits for a binding.
    env.World().nextControls = {"W"};
    // The Return that chose Options is still held: it binds nothing.
    std::vector<KeyboardState> reads = {RETURN, RETURN, NONE};
    // The first Down already stands on Forward, one line below the top, so the way to Sensitivity
    // is one step shorter than its line number. From there on, each stretch is the distance
    // between two lines.
    for (const auto& part :
         {Taps({DOWN, RETURN}), Downs(LineOf(Setting::Sensitivity) - 1), Taps({RIGHT, RIGHT}),
          Downs(LineOf(Setting::Volume) - LineOf(Setting::Sensitivity)), Taps({LEFT})}) {
        reads.insert(reads.end(), part.begin(), part.end());
    }
    Run(reads);

    // One wait in all: the Return held from the start would have added a second if it had counted
    // as a press.
    EXPECT_EQ(env.World().CountCalls("Input.NextControl(5000)"), 1);
    EXPECT_EQ(Chosen().Text(Setting::Forward), "W");
    EXPECT_EQ(Chosen().Text(Setting::Sensitivity), "1.2");
    EXPECT_EQ(Chosen().Text(Setting::Volume), "90");
    // The input and the sound took them before the screen was left.
    EXPECT_TRUE(env.World().inputSettings.bindings[0] == InputSettingsOf(Chosen()).bindings[0]);
    EXPECT_EQ(env.World().inputSettings.mouseSensitivity, 1.2f);
    EXPECT_FLOAT_EQ(env.World().volume, 0.9f);
    // Only the settings that were changed are written, each under its section.
    EXPECT_EQ(ReadWholeFile(Path()),
              "[controls]\nforward = W\n\n[mouse]\nsensitivity = 1.2\n\n[sound]\nvolume = 90\n");
    EXPECT_EQ(errors.str(), "");
    EXPECT_TRUE(Shown("Forward: W"));
    EXPECT_TRUE(Shown("Volume: 90%"));
}

// Each case offers a control the chosen line must turn down: one already in use, one that is
// reserved, an unknown name, a keyboard key for a pad setting, and no press at all.
TEST_F(OptionsScreenTest, ABindingRefusedOrNotMadeLeavesItAsItWasAndSaysWhy) {
    struct Case {
        std::optional<std::string> pressed;
        Setting line;
        std::string said;
    };
    for (const Case& c :
         {Case{"Down", Setting::Forward, "Down is already bound to back (controls)"},
          Case{"Escape", Setting::Fire, "Escape always ends the round and cannot be bound to fire"},
          Case{"a", Setting::Left, "a is not a key or mouse button"},
          Case{"Space", Setting::PadFire, "Space is not a pad button"},
          Case{std::nullopt, Setting::Back, "Nothing pressed: unchanged"}}) {
        SCOPED_TRACE(c.said);
        env.World().texts.clear();
        // An empty optional stands for a wait that ended with nothing pressed.
        env.World().nextControls = {c.pressed};
        std::vector<KeyboardState> reads = Downs(LineOf(c.line));
        reads.push_back(NONE);
        reads.push_back(RETURN);
        // Return still down after the wait: it waits once only.
        reads.push_back(RETURN);
        Run(reads);
        // Compares all options with the defaults, so a refusal that changed some other setting
        // would fail too. It also means the next case starts from the defaults.
        EXPECT_TRUE(Chosen() == Options());
        std::string shown;
        // The message may be drawn in several pieces, so the texts are joined with spaces before
        // searching for the sentence.
        for (const auto& text : env.World().texts) {
            shown += text.text + " ";
        }
        EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
    }
    // The call record runs on through the loop: five cases with one wait each, although every case
    // holds Return for two reads.
    EXPECT_EQ(env.World().CountCalls("Input.NextControl"), 5);
}

// Return on the top line sets all four directions together. In the second run D already fires, so
// right cannot take it, and the comparison with firesWithD shows that W, S and A were not bound
// either.
TEST_F(OptionsScreenTest, WasdInOneStepUnlessItWouldShareAControl) {
    Run(Taps({RETURN}));
    EXPECT_EQ(Chosen().Text(Setting::Forward), "W");
    EXPECT_EQ(Chosen().Text(Setting::Back), "S");
    EXPECT_EQ(Chosen().Text(Setting::Left), "A");
    EXPECT_EQ(Chosen().Text(Setting::Right), "D");

    Options firesWithD;
    ASSERT_EQ(firesWithD.Set(Setting::Fire, "D"), "");
    env.game->SetPlayerOptions(firesWithD);
    Run(Taps({RETURN}));
    EXPECT_TRUE(Chosen() == firesWithD);
    // Shown matches a whole text, so this is the complete first piece of a refusal that is broken
    // up to fit.
    EXPECT_TRUE(Shown("Refused: right and fire would"));
}

// Right on the board line brings back the address kept in lastBoardAddress; Left empties the
// option but leaves the kept address, so the board can be switched on again.
TEST_F(OptionsScreenTest, TheWindowModeSaysItActsAtTheNextStartAndTheBoardSwitchesOffAndBack) {
    lastBoardAddress = "https://table.example/tarvex";
    std::vector<KeyboardState> reads = Downs(LineOf(Setting::WindowMode));
    for (const auto& part :
         {Taps({RIGHT}), Downs(LineOf(Setting::Board) - LineOf(Setting::WindowMode)), Taps({RIGHT})}) {
        reads.insert(reads.end(), part.begin(), part.end());
    }
    Run(reads);
    EXPECT_TRUE(Shown("Acts at the next start"));
    EXPECT_TRUE(Shown("Window mode: window"));
    EXPECT_TRUE(Chosen().Windowed());
    EXPECT_TRUE(Shown("Online scores: off"));
    EXPECT_EQ(Chosen().BoardAddress(), "https://table.example/tarvex");

    // The selection starts at the top again.
    std::vector<KeyboardState> off = Downs(LineOf(Setting::Board));
    off.push_back(NONE);
    off.push_back(LEFT);
    Run(off);
    EXPECT_EQ(Chosen().BoardAddress(), "");
    EXPECT_EQ(lastBoardAddress, "https://table.example/tarvex");
}

TEST_F(OptionsScreenTest, EveryLineFitsOnA640By480ScreenPageByPage) {
    Options longest;
    ASSERT_EQ(longest.Set(Setting::Board, "https://" + std::string(LONGEST_ADDRESS - 8, 'a')), "");
    ASSERT_EQ(longest.Set(Setting::PadFire, "righttrigger, rightshoulder"), "");
    ASSERT_EQ(longest.Set(Setting::Fire, "Left Ctrl, Mouse2"), "");
    env.game->SetPlayerOptions(longest);
    // Walking down to the board line draws each page on the way, and the record keeps the texts of
    // all of them for the checks below.
    Run(Downs(LineOf(Setting::Board)));
    const int characterWidth = static_cast<int>(TestHudFont().pointSize) - 4;
    std::set<std::string> labels;
    for (const auto& text : env.World().texts) {
        SCOPED_TRACE(text.text);
        EXPECT_GE(text.x, 0);
        EXPECT_LE(text.x + static_cast<int>(text.text.size()) * characterWidth, 640);
        EXPECT_GE(text.y, 0);
        EXPECT_LE(text.y + static_cast<int>(TestHudFont().pointSize), 480);
        // Keeps the part before ": ", or the whole text where there is none, so a setting is found
        // whatever value it shows.
        labels.insert(text.text.substr(0, text.text.find(": ")));
    }
    for (const char* label : {"Forward", "Pad fire", "Frame cap", "Window height", "Online scores"}) {
        EXPECT_EQ(labels.count(label), 1u) << label;
    }
    EXPECT_TRUE(Shown("OPTIONS 3/3"));
}

TEST_F(OptionsScreenTest, AFailedSaveSaysSoOnceAndTheSessionKeepsTheValues) {
    // A plain file stands where the path needs a folder, so the options file cannot be created
    // below it.
    env.directory.Write("blocked", "a file where the folder should be");
    Run(Taps({RETURN}), (env.directory.Path() / "blocked" / OPTIONS_FILE_NAME).string());
    EXPECT_EQ(Chosen().Text(Setting::Forward), "W");
    const std::string said = errors.str();
    // One line break means one line of complaint, however many frames the screen drew.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
