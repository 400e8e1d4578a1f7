#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameplayLevel.h"
#include "engine/Math.h"
#include "game/Bot.h"
#include "support/VectorExpectations.h"

namespace {

using gameplaytest::KEY_FRAME_HEIGHTS;

// The mini level's bot, whose key frames stand at heights 0, 1, 4 and 9,
// placed at (30, 0, 30) with the player far off.
class BotTest : public ::testing::Test {
protected:
    GameTestEnvironment env;
    Game& game = *env.game;

    void SetUp() override {
        gameplaytest::LoadMiniLevel(env);
        game.PlayerPos = {10, 0, 50};
        game.BotPos = {30, 0, 30};
        game.BotAnimation.MoveTo(game.BotPos);
        game.BotFrame = KeyFrame(0);
        game.FrameTime = 0.1f;
    }

    Zi3vObject* KeyFrame(int16_t index) { return game.BotAnimation.GetKeyFrameObj(index).get(); }

    // The height of the bot mesh shown, which tells which blend it is.
    float ShownHeight() const { return game.BotFrame->GetVertex(0).y; }

    void Walking(const Vector3& direction) {
        game.BotState = BOT_WALKING;
        game.BotDir = direction;
        game.BotWalkLimit = 100;
    }

    void Updates(int count) {
        for (int update = 0; update < count; ++update) {
            UpdateBot(game);
        }
    }
};

TEST_F(BotTest, StandsTwoSecondsThenPicksHeadingAndDistance) {
    game.FrameTime = 0.5f;
    env.World().randomValues = {0.25f, 0.5f};
    Updates(4);
    EXPECT_EQ(game.BotState, BOT_STANDING);
    EXPECT_EQ(game.BotTimer, 2.0f);
    UpdateBot(game);
    EXPECT_EQ(game.BotState, BOT_TURNING);
    EXPECT_FLOAT_EQ(game.BotTargetYaw, 0.25f * 6.283f);
    EXPECT_FLOAT_EQ(game.BotWalkLimit, 20);
    EXPECT_EQ(game.BotWalked, 0.0f);
    EXPECT_EQ(game.BotTimer, 2.5f);  // keeps running while it turns and walks
}

struct TurnCase {
    const char* name;
    float target;
    float direction;
};

class BotTurnTest : public BotTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(BotTurnTest, TurnsHalfATurnPerSecondTheShortWayAndWalksOnArrival) {
    const TurnCase& c = GetParam();
    game.BotState = BOT_TURNING;
    game.BotTargetYaw = c.target;
    const Vector3 modelled = VertexPosition(KeyFrame(0)->GetVertex(0));
    Updates(3);
    const float yaw = c.direction * 3 * 0.31415f;
    EXPECT_EQ(game.BotState, BOT_TURNING);
    EXPECT_NEAR(game.BotAngles.y, yaw, 1e-5f);
    ExpectPosition(VertexPosition(KeyFrame(0)->GetVertex(0)), RotateVector(modelled, {0, yaw, 0}));
    EXPECT_EQ(game.BotFrame, KeyFrame(0));
    game.AnimTimer = 0.3f;
    UpdateBot(game);
    EXPECT_EQ(game.BotState, BOT_WALKING);
    EXPECT_EQ(game.AnimTimer, 0.0f);
    // It walks along its actual heading, not the target.
    ExpectPosition(game.BotDir, {std::sin(yaw), 0, -std::cos(yaw)});
}

INSTANTIATE_TEST_SUITE_P(Targets, BotTurnTest,
                         ::testing::Values(TurnCase{"Left", 1.0f, 1}, TurnCase{"RightAcrossZero", 5.283f, -1}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(AngleDeltaTest, BringsTheTurnTowardHalfACircleByOneStep) {
    EXPECT_FLOAT_EQ(AngleDelta(0, 1), 1);
    EXPECT_FLOAT_EQ(AngleDelta(0, 3.1415f), 3.1415f);
    EXPECT_NEAR(AngleDelta(0, 5.283f), -1.0f, 1e-6f);
    EXPECT_NEAR(AngleDelta(5.283f, 0), 1.0f, 1e-6f);
    // Only one step: an unwrapped yaw far off stays outside.
    EXPECT_NEAR(AngleDelta(0, 10), 10 - 6.283f, 1e-5f);
    EXPECT_NEAR(AngleDelta(10, 0), 6.283f - 10, 1e-5f);
}

struct CycleCase {
    const char* name;
    float animTimer;
    float height;
};

class WalkCycleTest : public BotTest, public ::testing::WithParamInterface<CycleCase> {};

// Heights 0, 1, 4 of stand, right step and left step make each phase's
// blend readable from one vertex.
TEST_P(WalkCycleTest, BlendsByTheCyclePhase) {
    Walking({0, 0, -1});
    game.FrameTime = 0;
    game.AnimTimer = GetParam().animTimer;
    UpdateBot(game);
    ASSERT_EQ(game.BotFrame, &game.BotAnimation.GetAnimObj());
    EXPECT_NEAR(ShownHeight(), GetParam().height, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, WalkCycleTest,
    ::testing::Values(CycleCase{"StartStands", 0, KEY_FRAME_HEIGHTS[0]},
                      CycleCase{"TowardRightStep", 0.1f, 0.8f * KEY_FRAME_HEIGHTS[1]},
                      CycleCase{"RightStep", 0.125f, KEY_FRAME_HEIGHTS[1]},
                      CycleCase{"BackFromRightStep", 0.2f, 0.4f * KEY_FRAME_HEIGHTS[1]},
                      CycleCase{"StandsBetweenSteps", 0.25f, KEY_FRAME_HEIGHTS[0]},
                      CycleCase{"TowardLeftStep", 0.3f, 0.4f * KEY_FRAME_HEIGHTS[2]},
                      CycleCase{"LeftStep", 0.375f, KEY_FRAME_HEIGHTS[2]},
                      CycleCase{"BackFromLeftStep", 0.45f, 0.4f * KEY_FRAME_HEIGHTS[2]},
                      CycleCase{"EndOfCycle", 0.5f, 0}),
    [](const ::testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

TEST_F(BotTest, WalkCycleStartsOverAfterHalfASecond) {
    Walking({0, 0, -1});
    game.FrameTime = 0.05f;
    game.AnimTimer = 0.48f;
    UpdateBot(game);
    EXPECT_EQ(game.AnimTimer, 0.0f);
    EXPECT_NEAR(ShownHeight(), 0, 1e-4f);
}

TEST_F(BotTest, WalkingMovesPositionAndMeshes) {
    Walking({0.6f, 0, -0.8f});
    UpdateBot(game);
    ExpectPosition(game.BotPos, {30.36f, 0, 29.52f});
    ExpectPosition(KeyFrame(2)->GetPosition(), game.BotPos);
    ExpectPosition(game.BotAnimation.GetAnimObj().GetPosition(), game.BotPos);
    EXPECT_FLOAT_EQ(game.BotWalked, 0.6f);
}

struct WallCase {
    const char* name;
    Vector3 position;
    Vector3 direction;
    float random;
    float targetYaw;
};

class WallReactionTest : public BotTest, public ::testing::WithParamInterface<WallCase> {};

// The level's walkable area is x 0..58, z 6..64; the bot keeps 1.5 away.
TEST_P(WallReactionTest, TurnsToAHeadingAwayFromTheWall) {
    const WallCase& c = GetParam();
    game.BotPos = c.position;
    game.BotAngles.y = 2;
    game.BotFrame = nullptr;
    Walking(c.direction);
    env.World().randomValues = {c.random, 0.5f};
    UpdateBot(game);
    EXPECT_EQ(game.BotState, BOT_TURNING);
    EXPECT_NEAR(game.BotTargetYaw, c.targetYaw, 1e-3f);
    ExpectPosition(game.BotPos, c.position);
    EXPECT_FLOAT_EQ(game.BotWalkLimit, 20);
    EXPECT_EQ(game.BotWalked, 0.0f);
    EXPECT_EQ(game.BotFrame, KeyFrame(0));
}

INSTANTIATE_TEST_SUITE_P(
    Walls, WallReactionTest,
    ::testing::Values(WallCase{"EastWallLow", {56.4f, 0, 30}, {1, 0, 0}, 0, 3.1415f},
                      WallCase{"EastWallHigh", {56.4f, 0, 30}, {1, 0, 0}, 0.9999f, 6.283f},
                      WallCase{"WestWallLow", {1.6f, 0, 30}, {-1, 0, 0}, 0, 0},
                      WallCase{"WestWallHigh", {1.6f, 0, 30}, {-1, 0, 0}, 0.9999f, 3.1415f},
                      WallCase{"NorthWallLow", {30, 0, 62.4f}, {0, 0, 1}, 0, -1.57075f},
                      WallCase{"NorthWallHigh", {30, 0, 62.4f}, {0, 0, 1}, 0.9999f, 1.57075f},
                      WallCase{"SouthWallLow", {30, 0, 7.6f}, {0, 0, -1}, 0, 1.57075f},
                      WallCase{"SouthWallHigh", {30, 0, 7.6f}, {0, 0, -1}, 0.9999f, 4.71225f}),
    [](const ::testing::TestParamInfo<WallCase>& info) { return std::string(info.param.name); });

TEST_F(BotTest, CornerTurnsTheBotRound) {
    game.BotPos = {56.4f, 0, 62.4f};
    game.BotAngles.y = 2;
    Walking({0.6f, 0, 0.8f});
    env.World().randomValues = {0.5f};
    UpdateBot(game);
    EXPECT_FLOAT_EQ(game.BotTargetYaw, 2 + 3.1415f);
    EXPECT_FLOAT_EQ(game.BotWalkLimit, 20);
}

TEST_F(BotTest, PlayerBlocksTheBot) {
    game.PlayerPos = {30, 0, 28};
    Walking({0, 0, -1});
    env.World().randomValues = {0, 0.5f};
    UpdateBot(game);
    EXPECT_EQ(game.BotState, BOT_TURNING);
    EXPECT_FLOAT_EQ(game.BotTargetYaw, 1.57075f);
}

TEST_F(BotTest, WalkLimitReachedLeavesTheMeshesOneStepBehind) {
    Walking({0, 0, -1});
    game.BotWalkLimit = 10;
    game.BotWalked = 9.5f;
    env.World().randomValues = {0.5f, 0.25f};
    UpdateBot(game);
    EXPECT_EQ(game.BotState, BOT_TURNING);
    EXPECT_FLOAT_EQ(game.BotTargetYaw, 3.1415f);
    EXPECT_FLOAT_EQ(game.BotWalkLimit, 12.5f);
    EXPECT_EQ(game.BotWalked, 0.0f);
    EXPECT_EQ(game.BotFrame, KeyFrame(0));
    ExpectPosition(game.BotPos, {30, 0, 29.4f});
    ExpectPosition(KeyFrame(0)->GetPosition(), {30, 0, 30});
    // The meshes catch up at the next walking frame.
    Walking({0, 0, -1});
    UpdateBot(game);
    ExpectPosition(KeyFrame(0)->GetPosition(), {30, 0, 28.8f});
}

TEST_F(BotTest, DiesOverOneSecondAndLeavesBloodWhereItFell) {
    game.BotState = BOT_DYING;
    game.FrameTime = 0.25f;
    UpdateBot(game);
    ASSERT_EQ(game.BotFrame, &game.BotAnimation.GetAnimObj());
    EXPECT_NEAR(ShownHeight(), 0.25f * KEY_FRAME_HEIGHTS[3], 1e-4f);
    Updates(3);
    EXPECT_EQ(game.BotState, BOT_DYING);
    EXPECT_NEAR(ShownHeight(), KEY_FRAME_HEIGHTS[3], 1e-4f);
    EXPECT_EQ(game.BloodEffect.EffectVcnt, 0);
    UpdateBot(game);
    EXPECT_EQ(game.BotState, BOT_DEAD);
    EXPECT_EQ(game.BotTimer, 0.0f);
    EXPECT_EQ(game.BotFrame, KeyFrame(3));
    ASSERT_EQ(game.BloodEffect.EffectVcnt, game.BloodEffect.FileVcnt);
    // The decal is centred on the bot, just above the floor.
    float sumX = 0;
    float sumZ = 0;
    for (int32_t v = 0; v < game.BloodEffect.EffectVcnt; ++v) {
        const Vertex& corner = game.BloodEffect.EffectVertices()[static_cast<size_t>(v)];
        EXPECT_FLOAT_EQ(corner.y, 0.1f);
        sumX += corner.x;
        sumZ += corner.z;
    }
    EXPECT_NEAR(sumX / game.BloodEffect.EffectVcnt, 30, 1e-4f);
    EXPECT_NEAR(sumZ / game.BloodEffect.EffectVcnt, 30, 1e-4f);
}

TEST_F(BotTest, FullBloodPoolTakesNoMorePools) {
    game.BloodEffect.EffectVcnt = game.BloodEffect.EffectVmax;
    game.BotState = BOT_DYING;
    game.BotTimer = 1;
    UpdateBot(game);
    EXPECT_EQ(game.BotState, BOT_DEAD);
    EXPECT_EQ(game.BloodEffect.EffectVcnt, game.BloodEffect.EffectVmax);
}

TEST_F(BotTest, ComesBackAfterTwoSecondsAtAFreeSpot) {
    game.BotState = BOT_DEAD;
    game.BotPos = {30, 1.5f, 30};
    game.BotAngles.y = 2.5f;
    game.BotHitTime = 0.7f;
    game.BotFrame = KeyFrame(3);
    game.FrameTime = 0.5f;
    env.World().randomValues = {0.5f, 0.5f};
    Updates(4);
    EXPECT_EQ(game.BotState, BOT_DEAD);
    UpdateBot(game);
    EXPECT_EQ(game.BotState, BOT_STANDING);
    EXPECT_EQ(game.BotTimer, 0.0f);
    EXPECT_EQ(game.BotHitTime, 0.0f);
    EXPECT_EQ(game.BotFrame, KeyFrame(0));
    ExpectPosition(game.BotPos, {29, 0, 35});
    ExpectPosition(KeyFrame(0)->GetPosition(), {29, 0, 35});
    EXPECT_EQ(game.BotAngles.y, 2.5f);
}

}  // namespace
