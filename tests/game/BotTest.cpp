/*
 * Drives the bot's state machine one update at a time and checks the state, timers, heading,
 * position and shown mesh after each step. A test puts the bot straight into the state it needs,
 * sets the frame time, scripts the random numbers and calls Update, which hands UpdateBot the
 * round, level and player. The states lead from standing to turning to walking and back to
 * turning, and from dying through dead to standing again. The bot's position and its meshes are
 * separate data, so several tests check both.
 */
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
    // Bound to the environment's game, so env has to be declared before it: members are
    // initialised in declaration order.
    Game& game = *env.game;

    void SetUp() override {
        gameplaytest::LoadMiniLevel(env);
        game.player.Position = {10, 0, 50};
        game.bot.Position = {30, 0, 30};
        // The meshes keep a position of their own, so setting Position alone would leave them
        // elsewhere at the start of a test.
        game.bot.Animation.MoveTo(game.bot.Position);
        game.bot.Frame = KeyFrame(0);
        game.round.FrameTime = 0.1f;
    }

    Zi3vObject* KeyFrame(int16_t index) { return game.bot.Animation.GetKeyFrameObj(index).get(); }

    // The height of the bot mesh shown, which tells which blend it is.
    float ShownHeight() const { return game.bot.Frame->GetVertex(0).y; }

    void Walking(const Vector3& direction) {
        game.bot.State = BotState::Walking;
        game.bot.Direction = direction;
        // Far beyond what these tests walk, so the limit cannot end the walk; a test about the
        // limit lowers it after this call.
        game.bot.WalkLimit = 100;
    }

    // One bot update with the parts of the game it reads.
    void Update() {
        UpdateBot(game.bot, game.round, game.level, game.player, env.engine.Platform().Random());
    }

    void Updates(int count) {
        for (int update = 0; update < count; ++update) {
            Update();
        }
    }
};

TEST_F(BotTest, StandsTwoSecondsThenPicksHeadingAndDistance) {
    game.round.FrameTime = 0.5f;
    // The first number picks the heading as a share of 6.283, the second the distance: 0.5 gives
    // 20 here and 0.25 gives 12.5 in a later test, which fits 5 + 30 * random.
    env.World().randomValues = {0.25f, 0.5f};
    // Four updates of 0.5 s bring the timer to exactly 2, which is not yet past the limit; only
    // the fifth, at 2.5, starts the turn.
    Updates(4);
    EXPECT_EQ(game.bot.State, BotState::Standing);
    EXPECT_EQ(game.bot.Timer, 2.0f);
    Update();
    EXPECT_EQ(game.bot.State, BotState::Turning);
    EXPECT_FLOAT_EQ(game.bot.TargetYaw, 0.25f * 6.283f);
    EXPECT_FLOAT_EQ(game.bot.WalkLimit, 20);
    EXPECT_EQ(game.bot.Walked, 0.0f);
    EXPECT_EQ(game.bot.Timer, 2.5f);  // keeps running while it turns and walks
}

struct TurnCase {
    const char* name;
    float target;
    float direction;
};

class BotTurnTest : public BotTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(BotTurnTest, TurnsHalfATurnPerSecondTheShortWayAndWalksOnArrival) {
    const TurnCase& c = GetParam();
    game.bot.State = BotState::Turning;
    game.bot.TargetYaw = c.target;
    // Taken before the updates, because turning rotates the vertices of the key frame itself.
    const Vector3 modelled = VertexPosition(KeyFrame(0)->GetVertex(0));
    Updates(3);
    const float yaw = c.direction * 3 * 0.31415f;
    EXPECT_EQ(game.bot.State, BotState::Turning);
    EXPECT_NEAR(game.bot.Angles.y, yaw, 1e-5f);
    ExpectPosition(VertexPosition(KeyFrame(0)->GetVertex(0)), RotateVector(modelled, {0, yaw, 0}));
    EXPECT_EQ(game.bot.Frame, KeyFrame(0));
    game.bot.AnimTimer = 0.3f;
    // After three steps of 0.31415 the yaw is 0.94245 away from 0 and the target 1.0 away. The
    // 0.05755 left is less than a step, so this update switches to walking without turning
    // further.
    Update();
    EXPECT_EQ(game.bot.State, BotState::Walking);
    EXPECT_EQ(game.bot.AnimTimer, 0.0f);
    // It walks along its actual heading, not the target.
    ExpectPosition(game.bot.Direction, {std::sin(yaw), 0, -std::cos(yaw)});
}

INSTANTIATE_TEST_SUITE_P(Targets, BotTurnTest,
                         ::testing::Values(TurnCase{"Left", 1.0f, 1},
                                           TurnCase{"RightAcrossZero", 5.283f, -1}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                             return std::string(info.param.name);
                         });

// The result is the second angle minus the first, moved by at most one 6.283. From 0 to 5.283 that
// gives -1, the short way round; from 0 to 10 it gives 3.717, still more than half a circle.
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
    // With no time passing, the update blends at exactly the timer value set below.
    game.round.FrameTime = 0;
    game.bot.AnimTimer = GetParam().animTimer;
    Update();
    ASSERT_EQ(game.bot.Frame, &game.bot.Animation.GetAnimObj());
    EXPECT_NEAR(ShownHeight(), GetParam().height, 1e-4f);
}

// The cycle lasts 0.5 s in four phases of 0.125 s: stand to right step, back, stand to left step,
// back. At 0.1 s the blend is 0.1 / 0.125 = 0.8 of the right step; at 0.45 s it is 0.05 / 0.125 =
// 0.4 of the left one.
INSTANTIATE_TEST_SUITE_P(Phases, WalkCycleTest,
                         ::testing::Values(CycleCase{"StartStands", 0, KEY_FRAME_HEIGHTS[0]},
                                           CycleCase{"TowardRightStep", 0.1f, 0.8f * KEY_FRAME_HEIGHTS[1]},
                                           CycleCase{"RightStep", 0.125f, KEY_FRAME_HEIGHTS[1]},
                                           CycleCase{"BackFromRightStep", 0.2f, 0.4f * KEY_FRAME_HEIGHTS[1]},
                                           CycleCase{"StandsBetweenSteps", 0.25f, KEY_FRAME_HEIGHTS[0]},
                                           CycleCase{"TowardLeftStep", 0.3f, 0.4f * KEY_FRAME_HEIGHTS[2]},
                                           CycleCase{"LeftStep", 0.375f, KEY_FRAME_HEIGHTS[2]},
                                           CycleCase{"BackFromLeftStep", 0.45f, 0.4f * KEY_FRAME_HEIGHTS[2]},
                                           CycleCase{"EndOfCycle", 0.5f, 0}),
                         [](const ::testing::TestParamInfo<CycleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BotTest, WalkCycleStartsOverAfterHalfASecond) {
    Walking({0, 0, -1});
    game.round.FrameTime = 0.05f;
    game.bot.AnimTimer = 0.48f;
    Update();
    // 0.48 + 0.05 passes 0.5, and the timer restarts at 0 rather than carrying over the 0.03.
    EXPECT_EQ(game.bot.AnimTimer, 0.0f);
    EXPECT_NEAR(ShownHeight(), 0, 1e-4f);
}

TEST_F(BotTest, WalkingMovesPositionAndMeshes) {
    Walking({0.6f, 0, -0.8f});
    Update();
    // The bot covers 6 units a second, so 0.6 in this frame: 0.36 along x and -0.48 along z. Key
    // frames that are not being shown have to move along too.
    ExpectPosition(game.bot.Position, {30.36f, 0, 29.52f});
    ExpectPosition(KeyFrame(2)->GetPosition(), game.bot.Position);
    ExpectPosition(game.bot.Animation.GetAnimObj().GetPosition(), game.bot.Position);
    EXPECT_FLOAT_EQ(game.bot.Walked, 0.6f);
}

struct WallCase {
    const char* name;
    Vector3 position;
    Vector3 direction;
    float random;
    float targetYaw;
    // Far off unless the player is what blocks the bot.
    Vector3 player = {10, 0, 50};
};

class WallReactionTest : public BotTest, public ::testing::WithParamInterface<WallCase> {};

// The level's walkable area is x 0..58, z 6..64; the bot keeps 1.5 away.
// The player blocks it as a wall does.
TEST_P(WallReactionTest, TurnsToAHeadingAwayFromTheWall) {
    const WallCase& c = GetParam();
    game.player.Position = c.player;
    game.bot.Position = c.position;
    // A yaw other than 0 shows that the new heading at a wall does not build on the current one,
    // unlike in a corner.
    game.bot.Angles.y = 2;
    // Cleared so that the standing key frame expected below can only have been set by this update.
    game.bot.Frame = nullptr;
    Walking(c.direction);
    env.World().randomValues = {c.random, 0.5f};
    Update();
    EXPECT_EQ(game.bot.State, BotState::Turning);
    EXPECT_NEAR(game.bot.TargetYaw, c.targetYaw, 1e-3f);
    ExpectPosition(game.bot.Position, c.position);
    EXPECT_FLOAT_EQ(game.bot.WalkLimit, 20);
    EXPECT_EQ(game.bot.Walked, 0.0f);
    EXPECT_EQ(game.bot.Frame, KeyFrame(0));
}

// Each start lies within one 0.6 step of the limit: from x 56.4 the step would reach 57, past 58 -
// 1.5. The random number spreads the heading over the half circle that leads away. As yaw y walks
// along (sin y, 0, -cos y), the east wall gets 3.1415 to 6.283, where x falls. The player case,
// walking towards -z, gets the same range as the south wall.
INSTANTIATE_TEST_SUITE_P(
    Walls, WallReactionTest,
    ::testing::Values(WallCase{"EastWallLow", {56.4f, 0, 30}, {1, 0, 0}, 0, 3.1415f},
                      WallCase{"EastWallHigh", {56.4f, 0, 30}, {1, 0, 0}, 0.9999f, 6.283f},
                      WallCase{"WestWallLow", {1.6f, 0, 30}, {-1, 0, 0}, 0, 0},
                      WallCase{"WestWallHigh", {1.6f, 0, 30}, {-1, 0, 0}, 0.9999f, 3.1415f},
                      WallCase{"NorthWallLow", {30, 0, 62.4f}, {0, 0, 1}, 0, -1.57075f},
                      WallCase{"NorthWallHigh", {30, 0, 62.4f}, {0, 0, 1}, 0.9999f, 1.57075f},
                      WallCase{"SouthWallLow", {30, 0, 7.6f}, {0, 0, -1}, 0, 1.57075f},
                      WallCase{"SouthWallHigh", {30, 0, 7.6f}, {0, 0, -1}, 0.9999f, 4.71225f},
                      WallCase{"PlayerInTheWay", {30, 0, 30}, {0, 0, -1}, 0, 1.57075f, {30, 0, 28}}),
    [](const ::testing::TestParamInfo<WallCase>& info) { return std::string(info.param.name); });

// The step would cross the x and the z limit at once, so the bot turns half a circle from its
// current yaw. That takes no random number, which leaves the single scripted one for the walking
// distance.
TEST_F(BotTest, CornerTurnsTheBotRound) {
    game.bot.Position = {56.4f, 0, 62.4f};
    game.bot.Angles.y = 2;
    Walking({0.6f, 0, 0.8f});
    env.World().randomValues = {0.5f};
    Update();
    EXPECT_FLOAT_EQ(game.bot.TargetYaw, 2 + 3.1415f);
    EXPECT_FLOAT_EQ(game.bot.WalkLimit, 20);
}

TEST_F(BotTest, WalkLimitReachedLeavesTheMeshesOneStepBehind) {
    Walking({0, 0, -1});
    game.bot.WalkLimit = 10;
    // The step of 0.6 makes this 10.1, past the limit of 10. The bot still takes that step, but
    // switches to turning without moving its meshes, hence 29.4 against 30 below.
    game.bot.Walked = 9.5f;
    env.World().randomValues = {0.5f, 0.25f};
    Update();
    EXPECT_EQ(game.bot.State, BotState::Turning);
    EXPECT_FLOAT_EQ(game.bot.TargetYaw, 3.1415f);
    EXPECT_FLOAT_EQ(game.bot.WalkLimit, 12.5f);
    EXPECT_EQ(game.bot.Walked, 0.0f);
    EXPECT_EQ(game.bot.Frame, KeyFrame(0));
    ExpectPosition(game.bot.Position, {30, 0, 29.4f});
    ExpectPosition(KeyFrame(0)->GetPosition(), {30, 0, 30});
    // The meshes catch up at the next walking frame.
    Walking({0, 0, -1});
    Update();
    ExpectPosition(KeyFrame(0)->GetPosition(), {30, 0, 28.8f});
}

TEST_F(BotTest, DiesOverOneSecondAndLeavesBloodWhereItFell) {
    game.bot.State = BotState::Dying;
    game.round.FrameTime = 0.25f;
    Update();
    ASSERT_EQ(game.bot.Frame, &game.bot.Animation.GetAnimObj());
    // Dying blends from the standing key frame at height 0 to the last one at 9, so a quarter of a
    // second shows 2.25.
    EXPECT_NEAR(ShownHeight(), 0.25f * KEY_FRAME_HEIGHTS[3], 1e-4f);
    Updates(3);
    EXPECT_EQ(game.bot.State, BotState::Dying);
    EXPECT_NEAR(ShownHeight(), KEY_FRAME_HEIGHTS[3], 1e-4f);
    EXPECT_EQ(game.bot.Blood.EffectVcnt, 0);
    // The timer stood at exactly 1 and the bot was still dying; going past it ends the blend,
    // resets the timer and adds the blood.
    Update();
    EXPECT_EQ(game.bot.State, BotState::Dead);
    EXPECT_EQ(game.bot.Timer, 0.0f);
    EXPECT_EQ(game.bot.Frame, KeyFrame(3));
    ASSERT_EQ(game.bot.Blood.EffectVcnt, game.bot.Blood.FileVcnt);
    // The decal is centred on the bot, just above the floor.
    float sumX = 0;
    float sumZ = 0;
    for (int32_t v = 0; v < game.bot.Blood.EffectVcnt; ++v) {
        const Vertex& corner = game.bot.Blood.EffectVertices()[static_cast<size_t>(v)];
        EXPECT_FLOAT_EQ(corner.y, 0.1f);
        sumX += corner.x;
        sumZ += corner.z;
    }
    EXPECT_NEAR(sumX / game.bot.Blood.EffectVcnt, 30, 1e-4f);
    EXPECT_NEAR(sumZ / game.bot.Blood.EffectVcnt, 30, 1e-4f);
}

TEST_F(BotTest, FullBloodPoolTakesNoMorePools) {
    game.bot.Blood.EffectVcnt = game.bot.Blood.EffectVmax;
    game.bot.State = BotState::Dying;
    // The next update goes past the one second of dying, so the bot dies while the vertex buffer
    // is already full. The state still changes and the count must not grow beyond EffectVmax.
    game.bot.Timer = 1;
    Update();
    EXPECT_EQ(game.bot.State, BotState::Dead);
    EXPECT_EQ(game.bot.Blood.EffectVcnt, game.bot.Blood.EffectVmax);
}

TEST_F(BotTest, ComesBackAfterTwoSecondsAtAFreeSpot) {
    game.bot.State = BotState::Dead;
    game.bot.Position = {30, 1.5f, 30};
    game.bot.Angles.y = 2.5f;
    game.bot.HitTime = 0.7f;
    game.bot.Frame = KeyFrame(3);
    game.round.FrameTime = 0.5f;
    // Half of each range is the middle of the walkable area, x 29 and z 35, which is clear of the
    // player at (10, 0, 50). The height returns to 0, while the yaw is kept.
    env.World().randomValues = {0.5f, 0.5f};
    Updates(4);
    EXPECT_EQ(game.bot.State, BotState::Dead);
    Update();
    EXPECT_EQ(game.bot.State, BotState::Standing);
    EXPECT_EQ(game.bot.Timer, 0.0f);
    EXPECT_EQ(game.bot.HitTime, 0.0f);
    EXPECT_EQ(game.bot.Frame, KeyFrame(0));
    ExpectPosition(game.bot.Position, {29, 0, 35});
    ExpectPosition(KeyFrame(0)->GetPosition(), {29, 0, 35});
    EXPECT_EQ(game.bot.Angles.y, 2.5f);
}

}  // namespace
