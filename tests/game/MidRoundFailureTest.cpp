// A platform call that fails in the middle of a round costs only the work
// it belongs to: the mouse read leaves the view unturned for that frame, the
// bot's random draw leaves the bot where it stood, and the round still runs
// its full 90 seconds and hands back its score.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayLevel.h"
#include "game/GameLoop.h"

namespace {

// A step the clock's float adds up exactly, and short enough for the bot's
// turn to settle on its heading: 1440 frames make 90 seconds.
constexpr float FRAME_SECONDS = 0.0625f;
constexpr int FRAMES_OF_A_ROUND = 1440;
constexpr int FAILING_FROM_FRAME = 700;
constexpr int FAILING_FRAMES = 30;
constexpr int32_t MOUSE_COUNTS_PER_FRAME = 4;

// The state at the events of one frame, before its updates: what the
// updates of the frame before left behind.
struct FrameRecord {
    float elapsed = 0.0f;
    float viewYaw = 0.0f;
    BotState botState = BotState::Standing;
    float botTimer = 0.0f;
    float botTargetYaw = 0.0f;
};

class MidRoundFailureTest : public ::testing::Test {
protected:
    GameTestEnvironment env;
    Game& game = *env.game;
    std::vector<FrameRecord> frames;
    int16_t score = 0;

    void SetUp() override {
        gameplaytest::LoadMiniLevel(env);
        // The weapon lies out of reach, so the bot's moves are the only
        // random draws of a frame.
        game.weapon.State = WeaponState::None;
        game.weapon.PickupPos = {50, 1.2f, 50};
        game.player.Position = {20, 0, 20};
        game.player.Eye = {20, 2.8f, 20};
        game.bot.Position = {40, 0, 40};
        game.round.Score = 321.75f;
        env.World().clockNow = 1000.0f;
        env.World().clockStep = FRAME_SECONDS;
    }

    // Runs a whole round, turning the mouse a little every frame; at frame
    // FAILING_FROM_FRAME the bot has just stood long enough to draw a new
    // heading, and the call is planned to fail `count` times.
    void PlayRound(const std::string& failingCall, int count) {
        testplatform::TestWorld& world = env.World();
        world.onProcessEvents = [&] {
            frames.push_back(
                {game.round.Elapsed, game.player.View.y, game.bot.State, game.bot.Timer, game.bot.TargetYaw});
            // One read per frame: a failed read leaves its movement unread.
            platform::MouseState mouse;
            mouse.x = MOUSE_COUNTS_PER_FRAME;
            world.mouseReads = {mouse};
            if (frames.size() == FAILING_FROM_FRAME + 1) {
                game.bot.State = BotState::Standing;
                game.bot.Timer = 2.5f;
                world.failures[failingCall] = count;
            }
        };
        score = RunGame(game);
        world.onProcessEvents = nullptr;
        EXPECT_EQ(world.firedFailures.count(failingCall), 1u);
        EXPECT_EQ(world.failures[failingCall], 0) << "fewer failing calls than planned";
    }

    // The full round: every frame drawn and shown, the clock at 90 seconds
    // and the score handed back. The first record is the pass before the
    // first frame.
    void ExpectTheRoundRanOutAndWasScored() {
        ASSERT_EQ(frames.size(), static_cast<size_t>(FRAMES_OF_A_ROUND + 1));
        EXPECT_EQ(env.World().flips, FRAMES_OF_A_ROUND);
        EXPECT_GE(game.round.Elapsed, 90.0f);
        for (size_t frame = 1; frame < frames.size(); ++frame) {
            ASSERT_GT(frames[frame].elapsed, frames[frame - 1].elapsed) << "frame " << frame;
        }
        EXPECT_EQ(score, 321);
    }

    // What frame `frame`'s updates changed.
    bool ViewTurnedIn(int frame) const {
        return frames[Index(frame) + 1].viewYaw != frames[Index(frame)].viewYaw;
    }
    bool BotMovedIn(int frame) const {
        return frames[Index(frame) + 1].botState != frames[Index(frame)].botState ||
               frames[Index(frame) + 1].botTimer != frames[Index(frame)].botTimer;
    }
    static size_t Index(int frame) { return static_cast<size_t>(frame); }
};

TEST_F(MidRoundFailureTest, FailingMouseReadsLeaveTheViewButNotTheBotOrTheRound) {
    PlayRound("Mouse.Read", FAILING_FRAMES);
    ExpectTheRoundRanOutAndWasScored();
    EXPECT_TRUE(ViewTurnedIn(FAILING_FROM_FRAME - 1));
    for (int frame = FAILING_FROM_FRAME; frame < FAILING_FROM_FRAME + FAILING_FRAMES; ++frame) {
        EXPECT_FALSE(ViewTurnedIn(frame)) << "frame " << frame;
        EXPECT_TRUE(BotMovedIn(frame)) << "frame " << frame;
    }
    EXPECT_TRUE(ViewTurnedIn(FAILING_FROM_FRAME + FAILING_FRAMES));
}

TEST_F(MidRoundFailureTest, AFailingBotDrawLeavesTheHeadingButNotTheViewOrTheRound) {
    PlayRound("Random.Next", 1);
    ExpectTheRoundRanOutAndWasScored();
    // The frame's draw of a heading fails: the bot keeps the heading it had,
    // while the view turns as in any frame.
    const FrameRecord& before = frames[Index(FAILING_FROM_FRAME)];
    const FrameRecord& after = frames[Index(FAILING_FROM_FRAME) + 1];
    EXPECT_EQ(after.botTargetYaw, before.botTargetYaw);
    EXPECT_TRUE(ViewTurnedIn(FAILING_FROM_FRAME));
    // Later stands draw their headings again.
    bool drewAgain = false;
    for (size_t frame = Index(FAILING_FROM_FRAME) + 1; frame + 1 < frames.size(); ++frame) {
        drewAgain = drewAgain || frames[frame + 1].botTargetYaw != frames[frame].botTargetYaw;
    }
    EXPECT_TRUE(drewAgain) << "the bot drew no heading after the failure";
    EXPECT_TRUE(ViewTurnedIn(FRAMES_OF_A_ROUND - 1));
}

}  // namespace
