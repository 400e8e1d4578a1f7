#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/GameLoop.h"
#include "support/GameTestEnvironment.h"

namespace {

struct ScoreCase {
    const char* name;
    float score;
    int16_t whole;      // returned, and stored in the table
    const char* shown;  // after "Score: "
};

class WholeScoreTest : public ::testing::TestWithParam<ScoreCase> {};

// The overlay shows the integer part of the score, however large; the
// value returned for the table is held at the 16-bit limits when the score
// has grown beyond them.
TEST_P(WholeScoreTest, ShownAndReturned) {
    GameTestEnvironment env;
    env.game->round.Score = GetParam().score;
    env.World().clockReads = {0, 90};
    EXPECT_EQ(RunGame(*env.game), GetParam().whole);
    std::vector<std::string> shown;
    for (const auto& text : env.World().texts) {
        if (text.text.rfind("Score: ", 0) == 0) {
            shown.push_back(text.text);
        }
    }
    EXPECT_EQ(shown, std::vector<std::string>{std::string("Score: ") + GetParam().shown});
}

INSTANTIATE_TEST_SUITE_P(
    Scores, WholeScoreTest,
    ::testing::Values(ScoreCase{"Fraction", 249.9f, 249, "249"},
                      ScoreCase{"NegativeFraction", -0.5f, -1, "-1"}, ScoreCase{"Zero", 0.0f, 0, "0"},
                      ScoreCase{"NegativeZero", -0.0f, 0, "0"},
                      ScoreCase{"LargestWhole", 32767.0f, 32767, "32767"},
                      ScoreCase{"JustAboveTheLargest", 32767.5f, 32767, "32767"},
                      ScoreCase{"FirstBeyond", 32768.0f, 32767, "32768"},
                      ScoreCase{"FarAbove", 40000.25f, 32767, "40000"},
                      ScoreCase{"Smallest", -32768.0f, -32768, "-32768"},
                      ScoreCase{"FarBelow", -40000.5f, -32768, "-40001"},
                      ScoreCase{"BeyondAnyInteger", 1e20f, 32767, "100000002004087734272"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the game loop holds in each frame, read when the frame processes
// its events, right after the clock steps.
struct FrameValues {
    float elapsed;
    float frameTime;
    float messageTimer;
    bool messageVisible;
};

// A clock that cannot be read in one frame costs that frame its new
// Elapsed only: the frame count, the step, the countdown and the message
// timer go on, the frame is drawn and shown, and the game still ends at 90
// seconds.
TEST(GameClockTest, AFailedReadingSkipsOnlyThatStep) {
    GameTestEnvironment env;
    Game& game = *env.game;
    game.round.MessageVisible = true;
    game.round.MessageText = "WELCOME TO TARVEX";
    game.round.MessageTimer = 1.0f;
    game.player.Eye = {10, 2.8f, 10};
    game.level.Bounds = {0, 58, 6, 64};
    testplatform::TestWorld& world = env.World();
    // The start, frame 1; frame 2's reading is refused; frames 3 and 4.
    world.clockReads = {0, 1, 3, 90};

    std::vector<FrameValues> frames;
    bool beforeFirstFrame = true;
    world.onProcessEvents = [&] {
        if (beforeFirstFrame) {
            beforeFirstFrame = false;
            return;
        }
        frames.push_back(
            {game.round.Elapsed, game.round.FrameTime, game.round.MessageTimer, game.round.MessageVisible});
        if (frames.size() == 1) {
            world.failures["Clock.SecondsSinceMidnight"] = 1;
        }
    };
    RunGame(game);

    const std::vector<FrameValues> expected = {
        {1.0f, 1.0f, 2.0f, true},
        // Elapsed stays at 1 s, and the step is its average over two frames.
        {1.0f, 0.5f, 2.5f, false},
        {3.0f, 1.0f, 3.5f, false},
        {90.0f, 22.5f, 26.0f, false},
    };
    ASSERT_EQ(frames.size(), expected.size());
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame + 1));
        EXPECT_FLOAT_EQ(frames[frame].elapsed, expected[frame].elapsed);
        EXPECT_FLOAT_EQ(frames[frame].frameTime, expected[frame].frameTime);
        EXPECT_FLOAT_EQ(frames[frame].messageTimer, expected[frame].messageTimer);
        EXPECT_EQ(frames[frame].messageVisible, expected[frame].messageVisible);
    }
    std::vector<std::string> countdown;
    for (const auto& text : world.texts) {
        if (text.text.rfind("Time: ", 0) == 0) {
            countdown.push_back(text.text);
        }
    }
    EXPECT_EQ(countdown, (std::vector<std::string>{"Time: 1:30", "Time: 1:30", "Time: 1:28", "Time: 0:1"}));
    EXPECT_EQ(world.flips, 4);
}

}  // namespace
