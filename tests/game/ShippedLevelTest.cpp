#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/Math.h"
#include "game/GameLoop.h"
#include "game/GameReset.h"
#include "game/LevelLoading.h"
#include "support/GameTestEnvironment.h"
#include "tests/game/MouseAim.h"

namespace {

using testplatform::Keys;

// A whole game on the shipped level, driven frame by frame by a scripted
// player that reacts to what it sees, with a clock that moves 0.02 s per
// reading.
class ShippedLevelTest : public ::testing::Test {
protected:
    static constexpr int FRAME_LIMIT = 500;

    std::unique_ptr<GameTestEnvironment> env;
    Game* game = nullptr;
    int frames = 0;

    void SetUp() override {
        if (!ShippedAssetsExist()) {
            GTEST_SKIP() << "no shipped assets in " << TARVEX_ASSETS_DIR;
        }
        env = std::make_unique<GameTestEnvironment>(true);
        game = env->game.get();
        LoadLevelObjects(*game, true);
        ResetGame(*game);
        env->World().clockNow = 3600;
        env->World().clockStep = 0.02f;
    }

    // The script runs once per frame, before the frame's updates. Escape
    // ends the game once done() holds or the frame limit is reached.
    void Play(const std::function<void()>& script, const std::function<bool()>& done) {
        testplatform::TestWorld& world = env->World();
        world.onProcessEvents = [&] {
            // Only the state matters here; the drawing log would grow large.
            world.draws.clear();
            world.calls.clear();
            if (world.heldKeys[platform::KEY_ESCAPE] != 0) {
                world.heldKeys = Keys({});
                return;
            }
            ++frames;
            if (done() || frames > FRAME_LIMIT) {
                world.heldKeys = Keys({platform::KEY_ESCAPE});
                return;
            }
            script();
        };
        RunGame(*game);
    }

    void Hold(std::initializer_list<int> keys) { env->World().heldKeys = Keys(keys); }

    void MoveMouse(int32_t x, bool button) {
        platform::MouseState mouse;
        mouse.x = x;
        mouse.buttons[0] = button ? 0x80 : 0;
        env->World().mouseReads.push_back(mouse);
    }
};

// The start faces +z with the pickup to the left; both windows lie on the
// line x = 3.5 further left. Firing costs points, but never below 0, so
// before the bonus the score stays 0; the frame of the bonus drains to 0
// and adds 100; the next frame, in which the player stops, drains once
// more, 10 points a second of that frame's time step. (Each ejected bullet
// notes the clock too, so the steps are a little over 0.02 seconds.)
TEST_F(ShippedLevelTest, WindowShotFromBehindTheFirstWindowEarnsTheBonus) {
    float bonusAt = -1;
    float scoreAtBonus = -1;
    float highestBefore = 0;
    bool firing = false;
    Play(
        [&] {
            if (game->player.Position.x > 3.6f) {
                Hold({platform::KEY_LEFT});
                return;
            }
            Hold({});
            if (game->weapon.State == WeaponState::Ready && !firing) {
                MoveMouse(0, true);
                firing = true;
            }
        },
        [&] {
            if (bonusAt < 0 && game->round.MessageText == "WINDOW SPECIAL: + 100") {
                bonusAt = game->round.Elapsed;
                scoreAtBonus = game->round.Score;
            } else if (bonusAt < 0) {
                highestBefore = std::max(highestBefore, game->round.Score);
            }
            return bonusAt >= 0;
        });
    ASSERT_GE(bonusAt, 0) << "no window bonus within " << FRAME_LIMIT << " frames";
    EXPECT_LT(bonusAt, 10.0f);
    EXPECT_TRUE(game->round.WindowPassed[0] && game->round.WindowPassed[1]);
    EXPECT_EQ(highestBefore, 0.0f);
    EXPECT_EQ(scoreAtBonus, 100.0f);
    EXPECT_FLOAT_EQ(game->round.Score, 100.0f - 10.0f * game->round.FrameTime);
    EXPECT_NEAR(game->round.FrameTime, 0.02f, 0.005f);
}

// The bot stands beyond the doorway; the player takes the pickup, turns to
// the bot and fires before the bot's first two seconds are over. As with
// the bonus, the score stays 0 until the frag's 150, and the frame after
// it drains once more.
TEST_F(ShippedLevelTest, QuickShotAtTheStandingBotIsAFastFrag) {
    bool aimed = false;
    bool firing = false;
    float scoreAtFrag = -1;
    float highestBefore = 0;
    Play(
        [&] {
            if (game->weapon.State == WeaponState::None) {
                Hold({platform::KEY_LEFT});
                return;
            }
            Hold({});
            if (!aimed) {
                MoveMouse(gameplaytest::CountsToFace(game->player, game->bot.Position), false);
                aimed = true;
            } else if (game->weapon.State == WeaponState::Ready && !firing) {
                MoveMouse(0, true);
                firing = true;
            }
        },
        [&] {
            if (game->bot.State != BotState::Dying) {
                highestBefore = std::max(highestBefore, game->round.Score);
                return false;
            }
            if (scoreAtFrag < 0) {
                scoreAtFrag = game->round.Score;
            }
            return true;
        });
    ASSERT_EQ(game->bot.State, BotState::Dying) << "no frag within " << FRAME_LIMIT << " frames";
    EXPECT_EQ(game->round.MessageText, "BOT FAST FRAG: + 150");
    EXPECT_LT(game->round.Elapsed, 2.0f);
    EXPECT_EQ(highestBefore, 0.0f);
    EXPECT_EQ(scoreAtFrag, 150.0f);
    EXPECT_FLOAT_EQ(game->round.Score, 150.0f - 10.0f * game->round.FrameTime);
    EXPECT_NEAR(game->round.FrameTime, 0.02f, 0.005f);
}

}  // namespace
