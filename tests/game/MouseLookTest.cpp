/*
 * Feeds one scripted mouse read to ProcessMouse and checks the view it leaves behind. The table
 * cases set a starting view and a movement, then expect the pitch to stop at 1 or -1 and the yaw
 * to be brought back into one turn of 6.283. The last test puts a movement and a pressed button
 * into the same read, to show that looking and firing share it.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/PlayerMovement.h"
#include "support/GameTestEnvironment.h"

namespace {

struct LookCase {
    const char* name;
    EulerAngles start;
    int32_t mouseX;
    int32_t mouseY;
    EulerAngles expected;
};

class MouseLookTest : public ::testing::TestWithParam<LookCase> {
protected:
    GameTestEnvironment env;
    Game& game = *env.game;
};

TEST_P(MouseLookTest, TurnsClampsAndWraps) {
    const LookCase& c = GetParam();
    game.player.View = c.start;
    platform::MouseState mouse;
    mouse.x = c.mouseX;
    mouse.y = c.mouseY;
    env.World().mouseReads = {mouse};
    ProcessMouse(game.player, game.weapon, env.engine);
    EXPECT_NEAR(game.player.View.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(game.player.View.y, c.expected.y, 1e-5f);
    EXPECT_EQ(game.player.View.z, 0.0f);
}

constexpr float PER_COUNT = 6.283f / 1024.0f;

// Pitch is cut off while yaw wraps: 100000 counts come to about 613 radians, yet x ends at 1. A
// yaw of 6.283 plus one count loses 6.283 and ends at PER_COUNT.
INSTANTIATE_TEST_SUITE_P(
    Moves, MouseLookTest,
    ::testing::Values(LookCase{"MouseForwardLooksUp", {0, 1, 0}, 0, -10, {10 * PER_COUNT, 1, 0}},
                      LookCase{"MouseRightTurnsRight", {0, 1, 0}, 10, 0, {0, 1 - 10 * PER_COUNT, 0}},
                      LookCase{"PitchStopsAtOneUp", {0.9f, 1, 0}, 0, -100000, {1, 1, 0}},
                      LookCase{"PitchStopsAtOneDown", {-0.9f, 1, 0}, 0, 100000, {-1, 1, 0}},
                      LookCase{"FullTurnIsKept", {0, 6.283f, 0}, 0, 0, {0, 6.283f, 0}},
                      LookCase{"BelowZeroGainsOneTurn", {0, -0.01f, 0}, 0, 0, {0, 6.273f, 0}},
                      LookCase{"AboveFullTurnLosesOneTurn", {0, 6.283f, 0}, -1, 0, {0, PER_COUNT, 0}}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

TEST(MouseLookReads, OneReadServesLookAndFireButton) {
    GameTestEnvironment env;
    Game& game = *env.game;
    game.weapon.State = WeaponState::Ready;
    platform::MouseState mouse;
    mouse.x = 16;
    mouse.buttons[0] = 0x80;
    env.World().mouseReads = {mouse};
    ProcessMouse(game.player, game.weapon, env.engine);
    EXPECT_EQ(env.World().CountCalls("Mouse.Read"), 1);
    EXPECT_EQ(game.weapon.State, WeaponState::Firing);
    // From a yaw of 0, 16 counts to the right fall below zero and gain one turn.
    EXPECT_NEAR(game.player.View.y, 6.283f - 16 * PER_COUNT, 1e-5f);
}

}  // namespace
