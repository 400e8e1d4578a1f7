/*
 * Runs the whole game loop against a scripted platform and checks what a round leaves behind: the
 * countdown, the frame time, the centre message, the weapon overlay, the end of the game and how
 * failed drawing calls are handled. A test scripts the clock, and sometimes the keyboard or a
 * failure, before RunGame, then reads the recorded texts, lines, flips and calls. The first clock
 * reading is the start time, and a round ends with the frame that reaches 90 elapsed seconds, so a
 * script has to reach that point unless Escape ends the game first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameLoop.h"
#include "support/GameTestEnvironment.h"

namespace {

using testplatform::Keys;

class GameLoopTest : public ::testing::Test {
protected:
    GameTestEnvironment env;
    // Bound to the game that env owns, so env has to be declared, and thus constructed, first.
    Game& game = *env.game;

    void SetUp() override {
        game.round.MessageVisible = true;
        game.round.MessageText = "WELCOME TO TARVEX";
        game.player.Eye = {10, 2.8f, 10};
        game.level.Bounds = {0, 58, 6, 64};
    }

    // Clock readings: the start of the game, then one per frame.
    void ScriptClock(std::initializer_list<float> readings) { env.World().clockReads = readings; }

    // Texts come back in the order they were drawn, over all runs of the test so far. A text
    // shorter than the prefix compares unequal and is left out.
    std::vector<std::string> TextsStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& call : env.platform.world.texts) {
            if (call.text.compare(0, prefix.size(), prefix) == 0) {
                found.push_back(call.text);
            }
        }
        return found;
    }

    // Records a game value in every frame, right after the clock step.
    std::vector<float> RecordEachFrame(const float& value) {
        auto recorded = std::make_shared<std::vector<float>>();
        env.World().onProcessEvents = [recorded, &value] { recorded->push_back(value); };
        RunGame(game);
        // The first entry is the pass before the first frame.
        return std::vector<float>(recorded->begin() + 1, recorded->end());
    }
};

TEST_F(GameLoopTest, CountdownFiguresFollowTheClock) {
    // Elapsed times are 0, 0.5, 30, 30.5, 60.2, 89.5 and 90. The seconds shown are cut, not
    // rounded, and carry no leading zero: 0.5 gives 1:30, while 30.5 has passed the minute and
    // gives 0:60.
    ScriptClock({1000, 1000, 1000.5f, 1030, 1030.5f, 1060.2f, 1089.5f, 1090});
    EXPECT_EQ(RunGame(game), 0);
    const std::vector<std::string> expected = {"Time: 1:31", "Time: 1:30", "Time: 1:1", "Time: 0:60",
                                               "Time: 0:30", "Time: 0:1",  "Time: 0:1"};
    EXPECT_EQ(TextsStartingWith("Time: "), expected);
    // The frame that reaches 90 seconds is drawn and shown in full.
    EXPECT_EQ(env.World().flips, 7);
}

TEST_F(GameLoopTest, FrameTimeIsTheAverageSinceTheStart) {
    std::deque<float> readings = {0};
    // The clock jumps by about 1.5 seconds at frame 50. Frame 100 reads 2.0, so the average is 2.0
    // / 100 = 0.02, whereas the step since frame 99 alone would be 0.401.
    for (int frame = 1; frame < 100; ++frame) {
        readings.push_back(frame < 50 ? 0.001f * frame : 1.5f + 0.001f * frame);
    }
    readings.push_back(2.0f);
    readings.push_back(95.0f);
    env.World().clockReads = readings;
    const std::vector<float> frameTimes = RecordEachFrame(game.round.FrameTime);
    ASSERT_EQ(frameTimes.size(), 101u);
    EXPECT_FLOAT_EQ(frameTimes[99], 0.02f);
}

TEST_F(GameLoopTest, ClockStandingStillGivesZeroStep) {
    // The first frame reads the start time again; the second, 100 seconds in, ends the round.
    ScriptClock({500, 500, 600});
    const std::vector<float> frameTimes = RecordEachFrame(game.round.FrameTime);
    ASSERT_EQ(frameTimes.size(), 2u);
    EXPECT_EQ(frameTimes[0], 0.0f);
}

TEST_F(GameLoopTest, ElapsedWrapsAtMidnight) {
    EXPECT_FLOAT_EQ(ElapsedSeconds(86395, 5), 10.0f);
    EXPECT_FLOAT_EQ(ElapsedSeconds(100, 130.5f), 30.5f);
    // From 86395 to 5 is 5 seconds up to midnight and 5 after it. The last reading is 90 on the
    // clock but 95 elapsed, which ends the round.
    ScriptClock({86395, 5, 86395 + 95 - 86400});
    const std::vector<float> elapsed = RecordEachFrame(game.round.Elapsed);
    ASSERT_FALSE(elapsed.empty());
    EXPECT_FLOAT_EQ(elapsed[0], 10.0f);
}

TEST_F(GameLoopTest, CentreMessageGoesOnceItsTimerPassesTwoSeconds) {
    // One second a frame: the timer reads 1, 2, 3.
    ScriptClock({0, 1, 2, 3, 90});
    RunGame(game);
    // Drawn at 1 and at exactly 2 seconds, gone at 3.
    EXPECT_EQ(TextsStartingWith("WELCOME").size(), 2u);
    EXPECT_FALSE(game.round.MessageVisible);
    const auto& texts = env.World().texts;
    const auto message =
        std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == "WELCOME TO TARVEX"; });
    ASSERT_NE(message, texts.end());
    // Seventeen characters of 20 pixels centred on 640, 200 above the middle.
    EXPECT_EQ(message->x, 150);
    EXPECT_EQ(message->y, 40);
}

TEST_F(GameLoopTest, EscapeHeldFreezesTheFrameUntilReleased) {
    ScriptClock({0, 1, 2});
    env.World().clockStep = 1.0f;
    env.World().keyboardReads = {Keys({}), Keys({platform::KEY_ESCAPE}), Keys({platform::KEY_ESCAPE}),
                                 Keys({platform::KEY_ESCAPE}), Keys({})};
    RunGame(game);
    // The first frame is drawn; the frame that detected Escape is not.
    EXPECT_EQ(env.World().flips, 1);
    // One read in the first frame, one that detects Escape, then three while waiting, the last of
    // which finds the key released.
    EXPECT_EQ(env.World().CountCalls("Keyboard.Read"), 5);
}

TEST_F(GameLoopTest, WeaponOverlayOnlyWhileAWeaponIsHeld) {
    ScriptClock({0, 90});
    RunGame(game);
    EXPECT_TRUE(TextsStartingWith("Bullets: ").empty());
    EXPECT_TRUE(env.World().lines.empty());

    game.weapon.State = WeaponState::Ready;
    // The fraction is cut off for display: 57.8 shows as 57.
    game.weapon.BulletsLeft = 57.8f;
    ScriptClock({0, 90});
    RunGame(game);
    EXPECT_EQ(TextsStartingWith("Bullets: "), std::vector<std::string>{"Bullets: 57"});
    ASSERT_EQ(env.World().lines.size(), 2u);
    const auto& vertical = env.World().lines[0];
    EXPECT_EQ(std::vector<int>({vertical.x1, vertical.y1, vertical.x2, vertical.y2}),
              std::vector<int>({320, 230, 320, 250}));
    const auto& horizontal = env.World().lines[1];
    EXPECT_EQ(std::vector<int>({horizontal.x1, horizontal.y1, horizontal.x2, horizontal.y2}),
              std::vector<int>({310, 240, 330, 240}));
}

TEST_F(GameLoopTest, FailingDrawLeavesOnlyThatItemOut) {
    // Only the first text call fails, and the time is the first text of a frame, so the score
    // after it still appears.
    env.World().failures["Surface.DrawText"] = 1;
    ScriptClock({0, 90});
    RunGame(game);
    EXPECT_TRUE(TextsStartingWith("Time: ").empty());
    EXPECT_EQ(TextsStartingWith("Score: ").size(), 1u);
    EXPECT_EQ(env.World().flips, 1);
}

TEST_F(GameLoopTest, FailingFlipLeavesTheFrameUnshownButTheClockRuns) {
    // Unlike the count of 1 above, -1 makes the flip fail in all three frames; the round still
    // ends at 90 seconds.
    env.World().failures["Surface.Flip"] = -1;
    ScriptClock({0, 30, 60, 90});
    RunGame(game);
    EXPECT_EQ(env.World().flips, 0);
    EXPECT_EQ(TextsStartingWith("Time: ").size(), 3u);
}

TEST_F(GameLoopTest, SceneIsClearedToBlackAndDepthOne) {
    ScriptClock({0, 90});
    RunGame(game);
    // The call log spells the colour as a decimal number, so opaque black is converted the same
    // way before matching.
    EXPECT_EQ(env.World().CountCalls("Renderer.Clear(1," + std::to_string(0xFF000000u) + ")"), 1);
    EXPECT_EQ(env.World().CountCalls("Renderer.Clear(2,"), 1);
    EXPECT_EQ(env.World().CountCalls("Renderer.BeginScene"), 1);
    EXPECT_EQ(env.World().CountCalls("Renderer.EndScene"), 1);
}

}  // namespace
