#include <gtest/gtest.h>

#include <string>

#include "WeaponFixture.h"
#include "engine/Math.h"
#include "game/PlayerOptions.h"
#include "game/WeaponPickup.h"
#include "support/VectorExpectations.h"

namespace {

using gameplaytest::WeaponFixture;

Vector3 Sum(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// One stand on or near the pickup with a timer value. `taken` picks which half of the test body is
// checked.
struct PickupCase {
    const char* name;
    float pickupTimer;
    Vector3 player;
    bool taken;
};

class PickupTest : public WeaponFixture, public ::testing::WithParamInterface<PickupCase> {};

// The pickup lies at (8, 1.2, 9); its reach is a square of half size 1.
TEST_P(PickupTest, TakenOnlyWhenBackAndStrictlyWithinReach) {
    const PickupCase& c = GetParam();
    game.weapon.PickupTimer = c.pickupTimer;
    game.player.Position = c.player;
    // Set before the step because taking the pickup draws its next place at once, the first number
    // giving x = 29 and the second z = 35.
    env.World().randomValues = {0.5f, 0.5f};
    Update();
    if (!c.taken) {
        EXPECT_EQ(game.weapon.State, WeaponState::None);
        // `Update` does not advance this timer, so a pickup left alone keeps exactly the value it
        // was given.
        EXPECT_EQ(game.weapon.PickupTimer, c.pickupTimer);
        ExpectPosition(game.weapon.PickupPos, {8, 1.2f, 9});
        return;
    }
    EXPECT_EQ(game.weapon.State, WeaponState::Raising);
    EXPECT_EQ(game.weapon.BulletsLeft, 100.0f);
    EXPECT_EQ(game.weapon.PickupTimer, 0.0f);
    // The frame that takes the pickup adds none of its 0.1 s to the raise, which starts from zero
    // on the next frame.
    EXPECT_EQ(game.weapon.Timer, 0.0f);
    // The free spot drawn from the two scripted numbers, at the old height.
    ExpectPosition(game.weapon.PickupPos, {29, 1.2f, 35});
    // The mesh has to move along with `PickupPos`, or the pickup would be drawn at one place and
    // taken at another.
    ExpectPosition(game.weapon.PickupMesh.GetPosition(), {29, 1.2f, 35});
}

// The player's y is 0 and the pickup's 1.2, so height plays no part here. At (7.01, 8.99) the
// distances are 0.99 in x and 0.01 in z, both under 1, and it is taken; at x = 9 or z = 10 one
// distance is exactly 1, and it is not.
INSTANTIATE_TEST_SUITE_P(Reach, PickupTest,
                         ::testing::Values(PickupCase{"TimerAtTwentyIsTooEarly", 20, {8.5f, 0, 9.5f}, false},
                                           PickupCase{"TimerJustAboveTwenty", 20.001f, {8.5f, 0, 9.5f}, true},
                                           PickupCase{"InsideNearTheCorner", 25, {7.01f, 0, 8.99f}, true},
                                           PickupCase{"OnTheEdgeOfTheReachInX", 25, {9, 0, 9}, false},
                                           PickupCase{"OnTheEdgeOfTheReachInZ", 25, {8, 0, 10}, false}),
                         [](const ::testing::TestParamInfo<PickupCase>& info) {
                             // The name becomes part of the test's name, where googletest takes
                             // only letters, digits and underscores and no duplicates.
                             return std::string(info.param.name);
                         });

struct PickupTimerCase {
    const char* name;
    float timer;
    bool shown;
    bool takeable;
};

class PickupTimerTest : public ::testing::TestWithParam<PickupTimerCase> {};

// Back 20 seconds after it was taken: drawn from 20 on, taken only past 20,
// so a game that starts with the timer at exactly 20 shows the pickup in its
// first frame and gives it away only after the first spin.
TEST_P(PickupTimerTest, ShownFromTwentyTakenOnlyPastIt) {
    EXPECT_EQ(PickupShown(GetParam().timer), GetParam().shown);
    EXPECT_EQ(PickupTakeable(GetParam().timer), GetParam().takeable);
}

// At 20 the two answers differ: shown but not takeable. A change of either comparison between `>`
// and `>=` fails this row.
INSTANTIATE_TEST_SUITE_P(Timers, PickupTimerTest,
                         ::testing::Values(PickupTimerCase{"JustTaken", 0, false, false},
                                           PickupTimerCase{"JustBeforeTwenty", 19.999f, false, false},
                                           PickupTimerCase{"AtTwenty", 20, true, false},
                                           PickupTimerCase{"JustPastTwenty", 20.001f, true, true}),
                         [](const ::testing::TestParamInfo<PickupTimerCase>& info) {
                             return std::string(info.param.name);
                         });

// The timer is past 20 and the player stands on the pickup, so only the weapon in hand keeps it
// from being taken. Starting from 40 bullets makes a wrong refill to 100 visible.
TEST_F(WeaponFixture, PickupStaysWhileAWeaponIsHeld) {
    HoldReadyWeapon();
    game.weapon.BulletsLeft = 40;
    game.weapon.PickupTimer = 25;
    game.player.Position = {8, 0, 9};
    Update();
    EXPECT_EQ(game.weapon.BulletsLeft, 40.0f);
    ExpectPosition(game.weapon.PickupPos, {8, 1.2f, 9});
}

TEST_F(WeaponFixture, SpinTurnsThePickupAndAdvancesItsTimer) {
    game.round.FrameTime = 0.3f;
    // Copied before the spin, because the spin turns the mesh's own vertices.
    const Vertex before = game.weapon.PickupMesh.GetVertex(0);
    SpinWeaponPickup(game.weapon, game.round);
    // The level starts the timer at 20, so one step of 0.3 s gives 20.3. The angle is a full turn
    // in three seconds: 6.283 * 0.3 / 3 = 0.6283.
    EXPECT_FLOAT_EQ(game.weapon.PickupTimer, 20.3f);
    EXPECT_FLOAT_EQ(game.weapon.PickupAngles.y, 6.283f * 0.3f / 3);
    ExpectPosition(VertexPosition(game.weapon.PickupMesh.GetVertex(0)),
                   RotateVector(VertexPosition(before), {0, 6.283f * 0.3f / 3, 0}));
}

TEST_F(WeaponFixture, RaiseTakesPointFourSecondsFromBelow) {
    game.round.FrameTime = 0.2f;
    game.weapon.State = WeaponState::Raising;
    Update();
    EXPECT_EQ(game.weapon.State, WeaponState::Raising);
    // Half way: 0.6 of the 1.2 drop left, below the resting offset.
    ExpectPosition(game.weapon.HeldPos, {21.1f, 2.8f - 0.9f - 0.6f, 21.3f});
    ExpectPosition(game.weapon.HeldMesh.GetPosition(), game.weapon.HeldPos);
    // The second 0.2 s completes the 0.4 s, so the drop is gone and y is 2.8 - 0.9 = 1.9. The
    // state turns to Ready in that same frame.
    Update();
    EXPECT_EQ(game.weapon.State, WeaponState::Ready);
    ExpectPosition(game.weapon.HeldPos, {21.1f, 1.9f, 21.3f});
}

TEST_F(WeaponFixture, HeldWeaponShowsItsRestOrientationTurnedByTheView) {
    HoldReadyWeapon();
    // Read before the first step, while the mesh still has its rest orientation.
    const Vector3 rest = VertexPosition(game.weapon.HeldMesh.GetVertex(0));
    game.player.View = {0.4f, 1.0f, 0};
    Update();
    // A second, different view shows that turns do not add up: the result must be the rest vertex
    // turned by this view alone, not by both in a row.
    game.player.View = {-0.3f, 2.5f, 0};
    Update();
    ExpectPosition(VertexPosition(game.weapon.HeldMesh.GetVertex(0)), RotateVector(rest, game.player.View));
    // The offset from the eye is turned by the view as well, so the weapon stays at the same place
    // on the screen.
    ExpectPosition(game.weapon.HeldPos,
                   Sum(game.player.Eye, RotateVector(gameplaytest::WEAPON_OFFSET, game.player.View)));
}

TEST_F(WeaponFixture, FlashAndJoltOnEvenFramesOnly) {
    HoldReadyWeapon();
    game.weapon.State = WeaponState::Firing;
    // A place other than the resting one, (21.1, 1.9, 21.3). The flash is expected here, so it is
    // lit where the weapon stood before this frame's step.
    game.weapon.HeldPos = {21, 2, 21};
    frameNumber = 1;
    Update();  // frame 2
    EXPECT_FLOAT_EQ(game.player.Eye.y, 2.85f);
    EXPECT_TRUE(FlashSlot().enabled);
    ExpectPosition(FlashSlot().light.position, {21, 2, 21});
    EXPECT_EQ(FlashSlot().light.range, gameplaytest::WeaponLight().range);
    Update();  // frame 3
    // The odd frame takes back the 0.05 the even one added. If it did not, the view would climb
    // with each flash.
    EXPECT_FLOAT_EQ(game.player.Eye.y, 2.8f);
    EXPECT_FALSE(FlashSlot().enabled);
}

// The player's flash strength dims the light's colour and nothing else: the
// same calls in the same order, the same jolt, the same frames lit.
TEST_F(WeaponFixture, FlashStrengthScalesOnlyTheLightsColour) {
    struct Seen {
        std::vector<std::string> calls;
        std::vector<float> eyeHeights;
        ColorValue colour;
    };
    // Fires for frames 2 to 5, of which 2 and 4 are lit. Bullets, score and frame number are set
    // afresh, and the last, odd frame leaves the eye at its normal height, so the runs start alike
    // and can be compared.
    const auto fire = [&](const char* flash) {
        Options options;
        EXPECT_EQ(options.Set(Setting::Flash, flash), "");
        game.weapon.FlashStrength = FlashStrengthOf(options);
        HoldReadyWeapon();
        game.weapon.State = WeaponState::Firing;
        frameNumber = 1;
        // The call log keeps growing across runs, so only what is added from here on belongs to
        // this one.
        const size_t callsBefore = env.World().calls.size();
        Seen seen;
        for (int frame = 0; frame < 4; ++frame) {
            Update();
            seen.eyeHeights.push_back(game.player.Eye.y);
        }
        seen.calls.assign(env.World().calls.begin() + static_cast<std::ptrdiff_t>(callsBefore),
                          env.World().calls.end());
        // Frame 5 has switched the light off, but the slot still holds the colour it was last
        // given.
        seen.colour = FlashSlot().light.diffuse;
        return seen;
    };
    const Seen full = fire("100");
    const LightRecord own = gameplaytest::WeaponLight();
    EXPECT_EQ(full.colour.g, own.diffuse.g);
    for (const auto& [flash, share] : {std::pair{"50", 0.5f}, std::pair{"0", 0.0f}}) {
        SCOPED_TRACE(flash);
        const Seen dimmed = fire(flash);
        // Holds for strength 0 too: the light is still switched on and off, only with a black
        // colour.
        EXPECT_EQ(dimmed.calls, full.calls);
        EXPECT_EQ(dimmed.eyeHeights, full.eyeHeights);
        EXPECT_FLOAT_EQ(dimmed.colour.r, own.diffuse.r * share);
        EXPECT_FLOAT_EQ(dimmed.colour.g, own.diffuse.g * share);
        EXPECT_FLOAT_EQ(dimmed.colour.b, own.diffuse.b * share);
        EXPECT_EQ(dimmed.colour.a, own.diffuse.a);
    }
}

// The fire button's step on its own; where it stands in the frame, and so
// which frame a press or a release shows in, is FrameOrderTest's.
TEST_F(WeaponFixture, ReleasingTheButtonCalmsTheWeapon) {
    HoldReadyWeapon();
    game.weapon.State = WeaponState::Firing;
    // As an even firing frame leaves it: flash lit, eye jolted, sound on.
    FlashSlot().enabled = true;
    // The resting 2.8 plus the jolt of 0.05, which the release has to take back itself, as no
    // firing frame follows to do it.
    game.player.Eye.y = 2.85f;
    ShootSound().playing = true;
    Mouse(false);
    EXPECT_EQ(game.weapon.State, WeaponState::Ready);
    EXPECT_FALSE(FlashSlot().enabled);
    EXPECT_FLOAT_EQ(game.player.Eye.y, 2.8f);
    EXPECT_FALSE(ShootSound().playing);
}

TEST_F(WeaponFixture, PressingTheButtonWhenReadyStartsTheShotFromItsBeginning) {
    HoldReadyWeapon();
    Mouse(true);
    EXPECT_EQ(game.weapon.State, WeaponState::Firing);
    EXPECT_TRUE(ShootSound().playing);
    EXPECT_EQ(ShootSound().rewinds, 1);
    // Held on, firing goes on without starting the sound again.
    Mouse(true);
    EXPECT_EQ(game.weapon.State, WeaponState::Firing);
    EXPECT_EQ(ShootSound().rewinds, 1);
    EXPECT_EQ(ShootSound().starts, 1);
}

struct DrainCase {
    const char* name;
    float score;
    float expectedScore;
};

class ScoreDrainTest : public WeaponFixture, public ::testing::WithParamInterface<DrainCase> {};

// One frame of 0.1 s costs one bullet, 100 to 99, and one point, 5 to 4. With 0.5 points left the
// cost is larger than the score, which stops at 0.
TEST_P(ScoreDrainTest, FiringCostsTenPointsASecondDownToZero) {
    HoldReadyWeapon();
    game.weapon.State = WeaponState::Firing;
    game.round.Score = GetParam().score;
    Update();
    EXPECT_FLOAT_EQ(game.weapon.BulletsLeft, 99.0f);
    EXPECT_FLOAT_EQ(game.round.Score, GetParam().expectedScore);
}

INSTANTIATE_TEST_SUITE_P(Scores, ScoreDrainTest,
                         ::testing::Values(DrainCase{"Plenty", 5, 4}, DrainCase{"NeverBelowZero", 0.5f, 0}),
                         [](const ::testing::TestParamInfo<DrainCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(WeaponFixture, EmptyWeaponIsLoweredAndPutAway) {
    HoldReadyWeapon();
    game.weapon.State = WeaponState::Firing;
    // A frame uses one bullet, which would leave 0.5. The weapon counts as empty at that point:
    // the rest is dropped to 0, lowering begins, and this frame costs no points.
    game.weapon.BulletsLeft = 1.5f;
    game.round.Score = 10;
    game.round.FrameTime = 0.1f;
    frameNumber = 1;
    Update();  // an even frame would leave the flash lit
    EXPECT_EQ(game.weapon.State, WeaponState::Lowering);
    EXPECT_EQ(game.weapon.BulletsLeft, 0.0f);
    EXPECT_EQ(game.weapon.Timer, 0.0f);
    EXPECT_EQ(game.round.Score, 10.0f);
    EXPECT_FALSE(FlashSlot().enabled);
    EXPECT_FLOAT_EQ(game.player.Eye.y, 2.8f);

    // Lowering takes 0.4 s like the raise, so one step of 0.2 s is half way: 0.6 of the 1.2 drop,
    // y = 1.3.
    game.round.FrameTime = 0.2f;
    // Switched on by hand so that the check below shows the lowering step stopping it.
    ShootSound().playing = true;
    Update();
    EXPECT_EQ(game.weapon.State, WeaponState::Lowering);
    EXPECT_FALSE(ShootSound().playing);
    ExpectPosition(game.weapon.HeldPos, {21.1f, 2.8f - 0.9f - 0.6f, 21.3f});
    const Vector3 lastPlace = game.weapon.HeldPos;
    // The eye moves before the frame that puts the weapon away. `HeldPos` must not follow it, so
    // it keeps the half-way place of the frame before.
    game.player.Eye.z = 30;
    Update();
    EXPECT_EQ(game.weapon.State, WeaponState::None);
    ExpectPosition(game.weapon.HeldPos, lastPlace);
}

}  // namespace
