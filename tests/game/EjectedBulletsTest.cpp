/*
 * Checks how a firing weapon throws out bullets and how those bullets then drift, fall and
 * disappear. The first tests run the weapon's update and watch its spawn timer add bullets; the
 * later ones fill the slots by hand and call MoveEjectedBullets directly. A bullet is a mesh and a
 * motion record at the same index, and BulletCount says how many slots from 0 are in use, so
 * removing one has to shift both arrays together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WeaponFixture.h"
#include "engine/Math.h"
#include "game/EjectedBullets.h"
#include "support/VectorExpectations.h"

namespace {

using gameplaytest::WeaponFixture;

struct EjectionCase {
    const char* name;
    float frameTime;
    int frames;
    int ejected;
};

class EjectionTest : public WeaponFixture, public ::testing::WithParamInterface<EjectionCase> {};

// The spawn timer wraps once it passes 1/15 s and a bullet leaves in the
// frame it wraps; above 1/15 s per frame it wraps every frame.
TEST_P(EjectionTest, OneBulletPerWrapOfTheSpawnTimer) {
    HoldReadyWeapon();
    game.weapon.State = WeaponState::Firing;
    game.round.FrameTime = GetParam().frameTime;
    for (int frame = 0; frame < GetParam().frames; ++frame) {
        Update();
    }
    EXPECT_EQ(game.weapon.BulletCount, GetParam().ejected);
}

// At 0.05 s the timer reaches 0.05, then 0.1 and wraps, so four frames eject two. Carrying over
// the remainder of 0.033 would already eject again in the third frame. In the last case all 20
// frames wrap, but the count stops at 15.
INSTANTIATE_TEST_SUITE_P(FrameTimes, EjectionTest,
                         ::testing::Values(EjectionCase{"EveryOtherFrameAtOneTwentieth", 0.05f, 4, 2},
                                           EjectionCase{"NoneBeforeTheFirstWrap", 0.05f, 1, 0},
                                           EjectionCase{"EveryFrameAboveOneFifteenth", 0.07f, 4, 4},
                                           EjectionCase{"AtMostFifteenInFlight", 0.1f, 20, 15}),
                         [](const ::testing::TestParamInfo<EjectionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(WeaponFixture, EjectedBulletStartsBesideTheWeaponWithRandomDrift) {
    HoldReadyWeapon();
    game.weapon.State = WeaponState::Firing;
    game.player.View = {0.2f, 1.0f, 0};
    game.weapon.HeldPos = {21, 2, 22};
    game.weapon.BulletSpawnTimer = 0.05f;
    // The first number sets the drift along x and the second along z, each as (random - 0.5) *
    // 0.05: 0 gives -0.025 and 0.75 gives 0.0125.
    env.World().randomValues = {0.0f, 0.75f};
    env.World().clockNow = 1234.5f;
    Update();
    ASSERT_EQ(game.weapon.BulletCount, 1);
    // The offset turns with the player's view, so the bullet leaves from the same place on the
    // weapon whichever way the player looks.
    const Vector3 offset = RotateVector({-0.05f, 0, 0.3f}, game.player.View);
    ExpectPosition(game.weapon.BulletMeshes[0].GetPosition(), {21 + offset.x, 2 + offset.y, 22 + offset.z},
                   1e-5f);
    const BulletMotionRecord& motion = game.weapon.BulletMotion[0];
    EXPECT_FLOAT_EQ(motion.Drift.x, -0.025f);
    EXPECT_EQ(motion.Drift.y, 0.0f);
    EXPECT_FLOAT_EQ(motion.Drift.z, 0.0125f);
    EXPECT_EQ(motion.SpawnTime, 1234.5f);
    EXPECT_EQ(motion.Fall, 0.0f);
}

class FallingBulletsTest : public WeaponFixture {
protected:
    // Bullet i at (i, height, i) drifting by (0.01 i, 0, 0.02 i) a frame.
    void Eject(const std::vector<float>& heights) {
        int slot = 0;
        for (const float height : heights) {
            game.weapon.BulletMeshes[slot].MoveTo({float(slot), height, float(slot)});
            // Drift and spawn time differ by slot, so a bullet can still be recognised after it
            // has moved to another one.
            game.weapon.BulletMotion[slot] =
                BulletMotionRecord{{0.01f * slot, 0, 0.02f * slot}, 100.0f + slot, 0};
            ++slot;
        }
        game.weapon.BulletCount = static_cast<int16_t>(slot);
    }
};

TEST_F(FallingBulletsTest, DriftAndFallByFrameNotBySecond) {
    Eject({5, 5});
    MoveEjectedBullets(game.weapon, game.round);
    MoveEjectedBullets(game.weapon, game.round);
    // Fall grows by the frame time each frame: 0.1, then 0.2.
    ExpectPosition(game.weapon.BulletMeshes[1].GetPosition(), {1.02f, 4.7f, 1.04f}, 1e-5f);
    EXPECT_FLOAT_EQ(game.weapon.BulletMotion[1].Fall, 0.2f);
}

// Bullets below the floor leave; those after them move down a slot, and
// every remaining bullet moves exactly once.
struct LeavingCase {
    const char* name;
    std::vector<float> heights;
    // The slots, in the order they were ejected, that remain.
    std::vector<int> remaining;
};

class LeavingBulletsTest : public FallingBulletsTest, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(LeavingBulletsTest, TheOthersMoveDownAndMoveOnce) {
    const LeavingCase& c = GetParam();
    Eject(c.heights);
    MoveEjectedBullets(game.weapon, game.round);
    // Stops the test on a wrong count, since the loop below reads that many slots.
    ASSERT_EQ(game.weapon.BulletCount, static_cast<int16_t>(c.remaining.size()));
    for (size_t now = 0; now < c.remaining.size(); ++now) {
        const float was = static_cast<float>(c.remaining[now]);
        ExpectPosition(game.weapon.BulletMeshes[now].GetPosition(), {1.01f * was, 4.9f, 1.02f * was}, 1e-5f);
        EXPECT_EQ(game.weapon.BulletMotion[now].SpawnTime, 100.0f + was) << "slot " << now;
        // A bullet skipped while the slots shift would still have 0 here, and one moved twice
        // would have 0.2.
        EXPECT_FLOAT_EQ(game.weapon.BulletMotion[now].Fall, 0.1f) << "slot " << now;
    }
}

// A bullet at 0.05 sinks by 0.1 to -0.05 in this one update and leaves. In the first case slot 1
// then holds bullet 2, at x 2.02. Two neighbours leaving shows that the slot just refilled is
// looked at again: stepping past it would keep the second one.
INSTANTIATE_TEST_SUITE_P(Floors, LeavingBulletsTest,
                         ::testing::Values(LeavingCase{"OneBelowTheFloor", {5, 0.05f, 5, 5}, {0, 2, 3}},
                                           LeavingCase{"NeighboursBelowTheFloor", {0.05f, 0.05f, 5}, {2}}),
                         [](const ::testing::TestParamInfo<LeavingCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
