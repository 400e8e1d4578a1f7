#include <gtest/gtest.h>

#include <string>

#include "WeaponFixture.h"
#include "game/ShotRay.h"

namespace {

using gameplaytest::WeaponFixture;

// Firing along +z at a bot ten units ahead.
class ScoringTest : public WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        HoldReadyWeapon();
        game.weapon.State = WeaponState::Firing;
        game.round.Score = 10;
        game.bot.Position = {20, 0, 30};
        game.round.Elapsed = 20;
    }

    // Stands at the west end, where a shot along +z passes both windows.
    void StandBehindTheWindows() {
        game.player.Eye = {3.5f, 2.8f, 8};
        game.bot.Position = {40, 0, 40};
    }
};

struct FragCase {
    const char* name;
    BotState botState;
    float points;
    const char* message;
};

class FragTest : public ScoringTest, public ::testing::WithParamInterface<FragCase> {};

TEST_P(FragTest, HalfASecondOfHitsFragsTheBot) {
    const FragCase& c = GetParam();
    game.bot.State = c.botState;
    game.bot.HitTime = 0.45f;
    game.bot.Timer = 1.3f;
    game.round.MessageTimer = 5;
    game.round.MessageVisible = false;
    Update();
    EXPECT_FLOAT_EQ(game.bot.HitTime, 0.55f);
    EXPECT_FLOAT_EQ(game.round.Score, 10 - 1 + c.points);
    EXPECT_EQ(game.round.MessageText, c.message);
    EXPECT_TRUE(game.round.MessageVisible);
    EXPECT_EQ(game.round.MessageTimer, 0.0f);
    EXPECT_EQ(game.bot.State, BotState::Dying);
    EXPECT_EQ(game.bot.Timer, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    BotStates, FragTest,
    ::testing::Values(FragCase{"Standing", BotState::Standing, 150, "BOT FAST FRAG: + 150"},
                      FragCase{"Turning", BotState::Turning, 100, "BOT FRAG: + 100"},
                      FragCase{"Walking", BotState::Walking, 100, "BOT FRAG: + 100"}),
    [](const ::testing::TestParamInfo<FragCase>& info) { return std::string(info.param.name); });

TEST_F(ScoringTest, HitTimeAddsUpOverBurstsAndMisses) {
    game.round.FrameTime = 0.125f;
    game.bot.State = BotState::Walking;
    for (int frame = 0; frame < 3; ++frame) {
        Update();
    }
    Mouse(false);
    Update();
    Mouse(true);
    Update({1, 0, 0});  // the ray misses: nothing is taken back
    EXPECT_EQ(game.bot.HitTime, 0.375f);
    Update();
    EXPECT_EQ(game.bot.HitTime, 0.5f);
    EXPECT_EQ(game.bot.State, BotState::Walking);
    Update();
    EXPECT_EQ(game.bot.State, BotState::Dying);
    EXPECT_EQ(game.round.MessageText, "BOT FRAG: + 100");
}

// The frame whose drain empties the weapon still traces its shot: with
// the bot on the ray and close to half a second of hits, that shot frags
// it. The drain of that frame is not charged.
TEST_F(ScoringTest, TheShotThatEmptiesTheWeaponStillHits) {
    game.weapon.BulletsLeft = 1.5f;
    game.bot.State = BotState::Standing;
    game.bot.HitTime = 0.45f;
    Update();
    EXPECT_EQ(game.weapon.State, WeaponState::Lowering);
    EXPECT_EQ(game.weapon.BulletsLeft, 0.0f);
    EXPECT_FLOAT_EQ(game.bot.HitTime, 0.55f);
    EXPECT_EQ(game.bot.State, BotState::Dying);
    EXPECT_EQ(game.round.MessageText, "BOT FAST FRAG: + 150");
    EXPECT_FLOAT_EQ(game.round.Score, 10 + 150);
}

struct DownedBotCase {
    const char* name;
    BotState botState;
};

class DownedBotTest : public ScoringTest, public ::testing::WithParamInterface<DownedBotCase> {};

TEST_P(DownedBotTest, NoRayIsTracedAtAFallenBot) {
    StandBehindTheWindows();
    game.bot.Position = {3.5f, 0, 30};
    game.bot.State = GetParam().botState;
    game.round.Elapsed = 3;
    Update();
    EXPECT_EQ(game.bot.HitTime, 0.0f);
    EXPECT_FALSE(game.round.WindowPassed[0]);
    EXPECT_FALSE(game.round.WindowPassed[1]);
    EXPECT_FLOAT_EQ(game.round.Score, 9);
}

INSTANTIATE_TEST_SUITE_P(BotStates, DownedBotTest,
                         ::testing::Values(DownedBotCase{"Dying", BotState::Dying},
                                           DownedBotCase{"Dead", BotState::Dead}),
                         [](const ::testing::TestParamInfo<DownedBotCase>& info) {
                             return std::string(info.param.name);
                         });

struct WindowCase {
    const char* name;
    float elapsed;
    float bonus;
};

class WindowBonusTest : public ScoringTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowBonusTest, BothWindowsInOneRayBeforeTenSeconds) {
    StandBehindTheWindows();
    game.round.Elapsed = GetParam().elapsed;
    Update();
    EXPECT_TRUE(game.round.WindowPassed[0]);
    EXPECT_TRUE(game.round.WindowPassed[1]);
    EXPECT_FLOAT_EQ(game.round.Score, 9 + GetParam().bonus);
    EXPECT_EQ(game.round.MessageText == "WINDOW SPECIAL: + 100", GetParam().bonus > 0);
    // Only once per game.
    Update();
    EXPECT_FLOAT_EQ(game.round.Score, 8 + GetParam().bonus);
}

INSTANTIATE_TEST_SUITE_P(Deadline, WindowBonusTest,
                         ::testing::Values(WindowCase{"Early", 9.9f, 100}, WindowCase{"AtTenSeconds", 10, 0}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ScoringTest, SecondWindowAfterTheDeadlineNeverPays) {
    StandBehindTheWindows();
    // A block between the windows stops the first ray after window A.
    game.level.Obstacles = {{3.5f, 0, 30}};
    game.level.ObstacleCount = 1;
    game.round.Elapsed = 4;
    Update();
    ASSERT_TRUE(game.round.WindowPassed[0]);
    ASSERT_FALSE(game.round.WindowPassed[1]);
    game.level.ObstacleCount = 0;
    game.round.Elapsed = 11;
    Update();
    EXPECT_TRUE(game.round.WindowPassed[1]);
    game.round.Elapsed = 5;  // not even a later early frame could pay now
    Update();
    EXPECT_FLOAT_EQ(game.round.Score, 7);
}

struct RayPointCase {
    const char* name;
    Vector3 point;
    ShotResult result;
};

class TraceShotStepTest : public ScoringTest, public ::testing::WithParamInterface<RayPointCase> {};

TEST_P(TraceShotStepTest, ClassifiesOnePoint) {
    game.level.Obstacles = {{40, 0, 40}};
    game.level.ObstacleCount = 1;
    EXPECT_EQ(TraceShotStep(game.round, game.bot, game.level, GetParam().point, 0.4f), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Points, TraceShotStepTest,
    ::testing::Values(RayPointCase{"FreeAir", {20, 1, 20}, ShotResult::GoesOn},
                      RayPointCase{"BotBelowHitHeight", {20.3f, 2.9f, 30}, ShotResult::HitBot},
                      RayPointCase{"BelowTheFloorInsideTheBotStillHits", {20, -1, 30}, ShotResult::HitBot},
                      RayPointCase{"AboveTheBotLeavesTheLevel", {20, 3.5f, 30}, ShotResult::Stopped},
                      RayPointCase{"BelowTheFloorElsewhere", {10, -0.1f, 30}, ShotResult::Stopped},
                      RayPointCase{"PastTheWestBound", {-0.1f, 1, 30}, ShotResult::Stopped},
                      RayPointCase{"InsideAnObstacle", {40.3f, 1, 40}, ShotResult::Stopped},
                      RayPointCase{"OnAnObstacleEdge", {40.4f, 1, 40}, ShotResult::GoesOn}),
    [](const ::testing::TestParamInfo<RayPointCase>& info) { return std::string(info.param.name); });

TEST_F(ScoringTest, WindowIsMarkedEvenByAPointThatStopsTheRay) {
    EXPECT_EQ(TraceShotStep(game.round, game.bot, game.level, {3.5f, -1, 12.5f}, 0.4f), ShotResult::Stopped);
    EXPECT_TRUE(game.round.WindowPassed[0]);
}

}  // namespace
