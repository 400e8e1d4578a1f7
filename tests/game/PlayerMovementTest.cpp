/*
 * Checks how held keys become a step of the player, and what stops that step. KeyDirection turns
 * keys into an angle, MovePlayer turns the angle and the look direction into a move of player, eye
 * and held weapon, and CheckMove decides for x and z separately whether the way is free. The
 * walking tests share a fixture with a bounded level, a frame of 0.1 seconds and a bot far away,
 * and each changes only what its case needs. InSquare, the comparison of a point with a square, is
 * tested on its own at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/Collision.h"
#include "game/PlayerMovement.h"
#include "support/GameTestEnvironment.h"
#include "support/VectorExpectations.h"

namespace {

using platform::KEY_DOWN;
using platform::KEY_ESCAPE;
using platform::KEY_LEFT;
using platform::KEY_RIGHT;
using platform::KEY_UP;
using testplatform::Keys;

const Vector3 LOOK_ALONG_Z = {0.0f, 0.0f, 1.0f};

// The angle is counted from straight ahead towards the left, in eighths of 6.283: left is 1.57075,
// back 3.1415, right 4.71225. The value -1 means that no direction is held.
struct KeyCase {
    const char* name;
    platform::KeyboardState keys;
    float angle;
};

class KeyDirectionTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDirectionTest, FirstMatchingRuleDecides) {
    EXPECT_EQ(KeyDirection(GetParam().keys), GetParam().angle);
}

// Where several rules fit, the earlier one wins. Up, Left and Down together fit both forward-left
// and back-left, and 0.785375 shows that forward-left is tried first. Left with Right gives right,
// and Up with Down gives back; opposite keys do not cancel out.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDirectionTest,
    ::testing::Values(KeyCase{"ForwardLeft", Keys({KEY_UP, KEY_LEFT}), 0.785375f},
                      KeyCase{"BackLeft", Keys({KEY_LEFT, KEY_DOWN}), 2.356125f},
                      KeyCase{"BackRight", Keys({KEY_DOWN, KEY_RIGHT}), 3.926875f},
                      KeyCase{"ForwardRight", Keys({KEY_RIGHT, KEY_UP}), 5.497625f},
                      KeyCase{"Right", Keys({KEY_RIGHT}), 4.71225f},
                      KeyCase{"Back", Keys({KEY_DOWN}), 3.1415f}, KeyCase{"Left", Keys({KEY_LEFT}), 1.57075f},
                      KeyCase{"Forward", Keys({KEY_UP}), 0.0f},
                      KeyCase{"LeftAndRightWalkRight", Keys({KEY_LEFT, KEY_RIGHT}), 4.71225f},
                      KeyCase{"UpAndDownWalkBack", Keys({KEY_UP, KEY_DOWN}), 3.1415f},
                      KeyCase{"UpLeftDownWalksForwardLeft", Keys({KEY_UP, KEY_LEFT, KEY_DOWN}), 0.785375f},
                      KeyCase{"EscapeAloneDoesNotWalk", Keys({KEY_ESCAPE}), -1.0f},
                      KeyCase{"NoKey", Keys({}), -1.0f}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

class WalkingTest : public ::testing::Test {
protected:
    GameTestEnvironment env;
    Game& game = *env.game;

    void SetUp() override {
        // Minimum x, maximum x, minimum z, maximum z. With the player's half size of 2, the centre
        // can stand from 2 to 56 in x and from 8 to 62 in z.
        game.level.Bounds = {0, 58, 6, 64};
        // At six units a second this makes a full step 0.6 long, the number behind the expected
        // positions below.
        game.round.FrameTime = 0.1f;
        game.bot.Position = {50, 0, 50};
        PlaceAt(20, 20);
    }

    // Position and eye are set together, since a walk moves both by the same step and the tests
    // compare both.
    void PlaceAt(float x, float z) {
        game.player.Position = {x, 0, z};
        game.player.Eye = {x, 2.8f, z};
    }

    // One walk with the parts of the game it reads and writes.
    bool Move(const Vector3& lookDir = LOOK_ALONG_Z) {
        return MovePlayer(game.player, game.weapon, game.round, game.level, game.bot, env.engine, lookDir);
    }

    // For walks that must not end the round: MovePlayer returns true only in the Escape test,
    // which therefore calls Move directly.
    void Walk(const platform::KeyboardState& keys, const Vector3& lookDir = LOOK_ALONG_Z) {
        env.World().heldKeys = keys;
        EXPECT_FALSE(Move(lookDir));
    }

    testplatform::SoundState& WalkSound() { return env.World().sounds["Walk.wav"]; }
};

struct StepCase {
    const char* name;
    Vector3 lookDir;
    platform::KeyboardState keys;
    Vector3 step;
};

class WalkDirectionTest : public WalkingTest, public ::testing::WithParamInterface<StepCase> {};

// Six units a second, relative to where the player faces, never up or down.
TEST_P(WalkDirectionTest, StepsSixUnitsPerSecondRelativeToTheView) {
    const StepCase& c = GetParam();
    Walk(c.keys, c.lookDir);
    ExpectPosition(game.player.Position, {20 + c.step.x, 0, 20 + c.step.z});
    ExpectPosition(game.player.Eye, {20 + c.step.x, 2.8f, 20 + c.step.z});
    EXPECT_TRUE(WalkSound().playing);
}

// A diagonal is no faster than a straight walk: 0.6 divided by the square root of 2 is 0.42426 on
// each axis. In the pitch case the look direction has only 0.5403 left along z, yet the step is
// still 0.6, so the flat part is brought back to full length.
INSTANTIATE_TEST_SUITE_P(
    Directions, WalkDirectionTest,
    ::testing::Values(
        StepCase{"Forward", LOOK_ALONG_Z, Keys({KEY_UP}), {0, 0, 0.6f}},
        StepCase{"LeftIsMinusXWhenFacingPlusZ", LOOK_ALONG_Z, Keys({KEY_LEFT}), {-0.6f, 0, 0}},
        StepCase{"BackRight", LOOK_ALONG_Z, Keys({KEY_DOWN, KEY_RIGHT}), {0.42426f, 0, -0.42426f}},
        StepCase{"ForwardWhenFacingMinusX", {-1, 0, 0}, Keys({KEY_UP}), {-0.6f, 0, 0}},
        StepCase{"PitchDoesNotSlowTheWalk", {0, 0.8415f, 0.5403f}, Keys({KEY_UP}), {0, 0, 0.6f}}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(WalkingTest, NoArrowKeyStandsStillAndRewindsTheWalkSound) {
    Walk(Keys({KEY_UP}));
    Walk(Keys({}));
    ExpectPosition(game.player.Position, {20, 0, 20.6f});
    EXPECT_FALSE(WalkSound().playing);
    // Stopping rewinds the sound, so the next walk starts it from the beginning.
    EXPECT_EQ(WalkSound().rewinds, 1);
}

// The diagonal step would be -0.42426 in x and 0.42426 in z. With x blocked, the remaining z part
// is stretched to the full 0.6 and ends at 20.6, not at 20.42426.
TEST_F(WalkingTest, WallBlockingOneAxisSlidesAtFullSpeed) {
    PlaceAt(2, 20);  // on the west limit: any step toward -x is blocked
    Walk(Keys({KEY_UP, KEY_LEFT}));
    ExpectPosition(game.player.Position, {2, 0, 20.6f});
    ExpectPosition(game.player.Eye, {2, 2.8f, 20.6f});
    EXPECT_TRUE(WalkSound().playing);
}

TEST_F(WalkingTest, SlideAlongAnObstacleRow) {
    // A wall of obstacle points along x just ahead of the player.
    game.level.Obstacles = {{18, 0, 23.5f}, {20, 0, 23.5f}, {22, 0, 23.5f}};
    // The count goes with the list: both must be set for the three points to form the wall.
    game.level.ObstacleCount = 3;
    // The squares around the points begin at z 21.5. The diagonal step would reach about 21.82, so
    // z is blocked and x takes the full 0.6. Points 2 apart with half size 2 overlap, which leaves
    // no gap in the row.
    PlaceAt(20, 21.4f);
    Walk(Keys({KEY_RIGHT, KEY_UP}));
    ExpectPosition(game.player.Position, {20.6f, 0, 21.4f});
}

// At z 62 the only part of the step is blocked and nothing remains to slide along. Stretching a
// step of length zero by dividing by its length would give NaN, hence the check for finite values
// before the positions are compared.
TEST_F(WalkingTest, WalkingStraightIntoAWallStandsStill) {
    PlaceAt(20, 62);
    Walk(Keys({KEY_UP}));
    EXPECT_TRUE(std::isfinite(game.player.Position.x) && std::isfinite(game.player.Position.z));
    ExpectPosition(game.player.Position, {20, 0, 62});
    ExpectPosition(game.player.Eye, {20, 2.8f, 62});
}

// The first walk starts the sound, so that its stop in the corner can be seen. At x 2 and z 8 both
// parts of the step are blocked, which must count as standing still although keys are held.
TEST_F(WalkingTest, CornerBlocksBothAxesAndStopsTheWalkSound) {
    Walk(Keys({KEY_UP}));
    ASSERT_TRUE(WalkSound().playing);
    PlaceAt(2, 8);
    Walk(Keys({KEY_LEFT, KEY_DOWN}));
    ExpectPosition(game.player.Position, {2, 0, 8});
    ExpectPosition(game.player.Eye, {2, 2.8f, 8});
    EXPECT_FALSE(WalkSound().playing);
    EXPECT_EQ(WalkSound().rewinds, 1);
}

struct BotBlockCase {
    const char* name;
    BotState botState;
    float expectedZ;
};

class BotInTheWayTest : public WalkingTest, public ::testing::WithParamInterface<BotBlockCase> {};

// The step from z 20 to 20.6 brings the player within 1.9 of the bot at 22.5, less than the half
// size of 2. A dying bot still blocks; only the dead one lets the player through.
TEST_P(BotInTheWayTest, OnlyADeadBotCanBeWalkedThrough) {
    game.bot.Position = {20, 0, 22.5f};
    game.bot.State = GetParam().botState;
    Walk(Keys({KEY_UP}));
    ExpectPosition(game.player.Position, {20, 0, GetParam().expectedZ});
}

INSTANTIATE_TEST_SUITE_P(States, BotInTheWayTest,
                         ::testing::Values(BotBlockCase{"Dead", BotState::Dead, 20.6f},
                                           BotBlockCase{"Standing", BotState::Standing, 20},
                                           BotBlockCase{"Walking", BotState::Walking, 20},
                                           BotBlockCase{"Dying", BotState::Dying, 20}),
                         [](const ::testing::TestParamInfo<BotBlockCase>& info) {
                             return std::string(info.param.name);
                         });

// The weapon's stored position and its mesh must both take the player's step of 0.6, or the drawn
// weapon would stay behind.
TEST_F(WalkingTest, HeldWeaponMovesWithThePlayer) {
    game.weapon.State = WeaponState::Ready;
    game.weapon.HeldPos = {21.1f, 1.9f, 21.3f};
    Walk(Keys({KEY_UP}));
    ExpectPosition(game.weapon.HeldPos, {21.1f, 1.9f, 21.9f});
    ExpectPosition(game.weapon.HeldMesh.GetPosition(), {21.1f, 1.9f, 21.9f});
}

TEST_F(WalkingTest, EscapeWaitsForReleaseAndEndsWithoutWalking) {
    // The first read finds Escape, the second still holds it, and the third is free of it. Up in
    // the first and last reads must not cause a step.
    env.World().keyboardReads = {Keys({KEY_ESCAPE, KEY_UP}), Keys({KEY_ESCAPE}), Keys({KEY_UP})};
    EXPECT_TRUE(Move());
    EXPECT_TRUE(env.World().keyboardReads.empty());
    // One pass of events for each of the two further reads while waiting for the release.
    EXPECT_EQ(env.World().CountCalls("Windows.ProcessEvents"), 2);
    ExpectPosition(game.player.Position, {20, 0, 20});
}

TEST_F(WalkingTest, UnreadableKeyboardFailsTheWalk) {
    env.World().failures["Keyboard.Read"] = 1;
    EXPECT_THROW(Move(), platform::PlatformError);
}

// One obstacle point, the player and the bot, each with the square of half
// size 2 that the check uses.
struct MoveCase {
    // In the results, x and z are factors for the step: 1 leaves that axis free, 0 blocks it.
    const char* name;
    Vector3 oldPos;
    Vector3 newPos;
    bool playerCheck;
    bool botCheck;
    float x;
    float z;
};

class CheckMoveTest : public ::testing::TestWithParam<MoveCase> {
protected:
    GameTestEnvironment env;
    Game& game = *env.game;
};

TEST_P(CheckMoveTest, JudgesEachAxisOnItsOwn) {
    // Obstacle, player and bot stand far apart, so each case meets at most one of them or a limit
    // of the level.
    game.level.Bounds = {0, 58, 6, 64};
    game.level.Obstacles = {{30, 0, 30}};
    game.level.ObstacleCount = 1;
    game.player.Position = {10, 0, 40};
    game.bot.Position = {40, 0, 50};
    const MoveCase& c = GetParam();
    // A null pointer leaves the player or the bot out of the check.
    const MovementFlags flags =
        CheckMove(game.level, c.oldPos, c.newPos, 2, c.playerCheck ? &game.player : nullptr,
                  c.botCheck ? &game.bot : nullptr);
    EXPECT_EQ(flags.x, c.x);
    EXPECT_EQ(flags.y, 1.0f);
    EXPECT_EQ(flags.z, c.z);
}

// Each axis is tried with the other at its old value. In the diagonal case the obstacle's square
// starts at 28: (28.1, 27.9) and (27.9, 28.1) both lie outside, so both axes pass although (28.1,
// 28.1) lies inside. Limits and square edges are exact: x 2 is allowed and 1.99 is not, and 28
// still counts as outside the square.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckMoveTest,
    ::testing::Values(
        MoveCase{"ExactlyMinimumXPlusRadiusIsAllowed", {3, 0, 20}, {2, 0, 20}, false, false, 1, 1},
        MoveCase{"JustBelowMinimumXIsBlocked", {3, 0, 20}, {1.99f, 0, 20}, false, false, 0, 1},
        MoveCase{"ExactlyMaximumXMinusRadiusIsAllowed", {55, 0, 20}, {56, 0, 20}, false, false, 1, 1},
        MoveCase{"ExactlyMinimumZPlusRadiusIsAllowed", {20, 0, 9}, {20, 0, 8}, false, false, 1, 1},
        MoveCase{"JustAboveMaximumZIsBlocked", {20, 0, 61}, {20, 0, 62.01f}, false, false, 1, 0},
        MoveCase{"StepIntoObstacleAlongXBlocksX", {27.5f, 0, 30}, {28.5f, 0, 30}, false, false, 0, 1},
        MoveCase{"DiagonalAcrossTheCornerPasses", {27.9f, 0, 27.9f}, {28.1f, 0, 28.1f}, false, false, 1, 1},
        MoveCase{"EdgeOfTheSquareIsOutside", {27.5f, 0, 30}, {28, 0, 30}, false, false, 1, 1},
        MoveCase{"PlayerBlocksWhenChecked", {10, 0, 36.5f}, {10, 0, 38.5f}, true, false, 1, 0},
        MoveCase{"PlayerIgnoredWhenNotChecked", {10, 0, 36.5f}, {10, 0, 38.5f}, false, true, 1, 1},
        MoveCase{"BotBlocksWhenChecked", {37.5f, 0, 50}, {38.5f, 0, 50}, false, true, 0, 1},
        MoveCase{"BotIgnoredWhenNotChecked", {37.5f, 0, 50}, {38.5f, 0, 50}, true, false, 1, 1}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// Height plays no part: the points differ by 140 in y. A distance of 0.99 is inside a half size of
// 1, a distance of exactly 1 is outside.
TEST(InSquareTest, ComparesXAndZStrictly) {
    const Vector3 centre = {5, 100, 5};
    EXPECT_TRUE(InSquare({5.99f, -40, 4.01f}, centre, 1));
    EXPECT_FALSE(InSquare({6, 0, 5}, centre, 1));
    EXPECT_FALSE(InSquare({5, 0, 4}, centre, 1));
}

}  // namespace
