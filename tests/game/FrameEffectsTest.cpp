// What the weapon's and the walk's steps did lands in the frame that ran
// them: a shot on the round and the bot, a step on the held weapon. A call
// that fails on the way costs exactly the work after it in the same step.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "GameplayLevel.h"
#include "engine/Math.h"
#include "game/GameLoop.h"
#include "support/VectorExpectations.h"

namespace {

using platform::KEY_ESCAPE;
using platform::KEY_UP;
using testplatform::Keys;

const Vector3 WEAPON_OFFSET = {1.1f, -0.9f, 1.3f};
// Where no placement of the held weapon can put it.
const Vector3 UNPLACED = {5, 5, 5};

// The mini level with the player at (20, 0, 20) looking along +z, firing at
// a standing bot ten units ahead. Frames come 0.1 seconds apart; the game
// ends with Escape at the movement step of frame 3.
// What a frame's updates left behind, read as the next frame starts.
struct Aftermath {
    float eyeY = 0.0f;
    float bulletsLeft = 0.0f;
    int16_t ejected = 0;
    float score = 0.0f;
    BotState bot = BotState::Standing;
    float hitTime = 0.0f;
    WeaponState weapon = WeaponState::None;
    Vector3 heldPos;
};

class FrameEffectsTest : public ::testing::Test {
protected:
    GameTestEnvironment env;
    Game& game = *env.game;
    testplatform::TestWorld& world = env.World();

    void SetUp() override {
        gameplaytest::LoadMiniLevel(env);
        game.player.Position = {20, 0, 20};
        game.player.Eye = {20, 2.8f, 20};
        game.weapon.PickupPos = {50, 1.2f, 50};
        game.bot.Position = {20, 0, 30};
        game.bot.Animation.MoveTo(game.bot.Position);
        world.clockReads = {0.0f, 0.1f, 0.2f, 0.3f};
        world.keyboardReads = {Keys({}), Keys({}), Keys({KEY_ESCAPE}), Keys({})};
        platform::MouseState press;
        press.buttons[0] = 0x80;
        world.mouseReads = {press};
    }

    // Runs the game; `beforeFrame2` sets the scene at the start of frame 2,
    // an even frame, whose updates are read as frame 3 starts. Events are
    // processed once before the first frame, then once a frame.
    template <typename Setup>
    Aftermath PlayFrame2(Setup beforeFrame2) {
        Aftermath after;
        int events = 0;
        world.onProcessEvents = [&] {
            ++events;
            if (events == 3) {
                beforeFrame2();
            } else if (events == 4) {
                after = {game.player.Eye.y, game.weapon.BulletsLeft, game.weapon.BulletCount,
                         game.round.Score,  game.bot.State,          game.bot.HitTime,
                         game.weapon.State, game.weapon.HeldPos};
            }
        };
        RunGame(game);
        world.onProcessEvents = nullptr;
        EXPECT_GE(events, 4) << "the game ended before frame 3";
        return after;
    }

    // The firing weapon and the bot in its sights, the hit time one frame
    // short of a frag.
    void AimAtTheBot(float bulletsLeft) {
        game.weapon.State = WeaponState::Firing;
        game.weapon.BulletsLeft = bulletsLeft;
        game.weapon.BulletCount = 0;
        game.weapon.BulletSpawnTimer = 0;
        game.weapon.HeldPos = UNPLACED;
        game.round.Score = 10;
        game.bot.State = BotState::Standing;
        game.bot.Timer = 0;
        game.bot.HitTime = 0.45f;
    }
};

struct WeaponFailureCase {
    const char* name;
    // Plans the failure; the flash slot and the call log are at hand.
    void (*plan)(testplatform::TestWorld& world, int16_t flashSlot);
    float bulletsLeft;
    // What frame 2 left behind.
    float eyeY;
    float bulletsAfter;
    int16_t ejected;
    float score;
    BotState bot;
    WeaponState weapon;
    bool placed;
};

class WeaponStepFailureTest : public FrameEffectsTest,
                              public ::testing::WithParamInterface<WeaponFailureCase> {};

TEST_P(WeaponStepFailureTest, AFailingCallCostsOnlyWhatFollowsItInTheStep) {
    const WeaponFailureCase& c = GetParam();
    const Aftermath after = PlayFrame2([&] {
        AimAtTheBot(c.bulletsLeft);
        c.plan(world, game.weapon.FlashLight);
    });
    EXPECT_FLOAT_EQ(after.eyeY, c.eyeY);
    EXPECT_FLOAT_EQ(after.bulletsLeft, c.bulletsAfter);
    EXPECT_EQ(after.ejected, c.ejected);
    EXPECT_FLOAT_EQ(after.score, c.score);
    EXPECT_EQ(after.bot, c.bot);
    EXPECT_FLOAT_EQ(after.hitTime, c.bot == BotState::Dying ? 0.55f : 0.45f);
    EXPECT_EQ(after.weapon, c.weapon);
    if (c.placed) {
        ExpectPosition(after.heldPos, {20 + WEAPON_OFFSET.x, c.eyeY + WEAPON_OFFSET.y, 20 + WEAPON_OFFSET.z});
    } else {
        ExpectPosition(after.heldPos, UNPLACED);
    }
}

void NoFailure(testplatform::TestWorld&, int16_t) {}
void FailTheFlashUpdate(testplatform::TestWorld& world, int16_t) { world.failures["Renderer.SetLight"] = 1; }
void FailTheFlashSwitch(testplatform::TestWorld& world, int16_t) {
    world.failures["Renderer.EnableLight"] = 1;
}
void FailTheEjection(testplatform::TestWorld& world, int16_t) { world.failures["Random.Next"] = 1; }
// Only the switch that puts the flash out after the last bullet fails; the
// flash itself was lit a moment before.
void FailTheFlashOff(testplatform::TestWorld& world, int16_t flashSlot) {
    const std::string off = "Renderer.EnableLight(" + std::to_string(flashSlot) + "=off)";
    auto armed = std::make_shared<bool>(true);
    world.onCall = [&world, off, armed](const std::string& call) {
        if (*armed && call == off) {
            world.failures["Renderer.EnableLight"] = 1;
            *armed = false;
        }
    };
}

// The frag of a standing bot pays 150; a frame of firing costs 1 point and
// 1 bullet. The last bullet costs no points.
INSTANTIATE_TEST_SUITE_P(
    Failures, WeaponStepFailureTest,
    ::testing::Values(WeaponFailureCase{"NoneFiresHitsAndPlaces", NoFailure, 50, 2.85f, 49, 1, 159,
                                        BotState::Dying, WeaponState::Firing, true},
                      WeaponFailureCase{"FlashUpdateSkipsTheWholeShot", FailTheFlashUpdate, 50, 2.85f, 50, 0,
                                        10, BotState::Standing, WeaponState::Firing, false},
                      WeaponFailureCase{"FlashSwitchSkipsTheWholeShot", FailTheFlashSwitch, 50, 2.85f, 50, 0,
                                        10, BotState::Standing, WeaponState::Firing, false},
                      WeaponFailureCase{"EjectionSkipsTheCostAndTheRay", FailTheEjection, 50, 2.85f, 49, 0,
                                        10, BotState::Standing, WeaponState::Firing, false},
                      WeaponFailureCase{"LastBulletHitsAndPlaces", NoFailure, 1.05f, 2.8f, 0, 0, 160,
                                        BotState::Dying, WeaponState::Lowering, true},
                      WeaponFailureCase{"FlashOffKeepsTheHitButNotThePlace", FailTheFlashOff, 1.05f, 2.85f, 0,
                                        0, 160, BotState::Dying, WeaponState::Lowering, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The walk's step carries the held weapon before the frame is drawn, so the
// weapon stays where the placement put it in front of the eye.
TEST_F(FrameEffectsTest, TheHeldWeaponIsCarriedWithTheStepBeforeTheFrameIsDrawn) {
    world.keyboardReads = {Keys({KEY_UP}), Keys({KEY_ESCAPE}), Keys({})};
    world.mouseReads.clear();
    game.weapon.State = WeaponState::Ready;
    game.weapon.BulletsLeft = 50;
    Vector3 drawnAt;
    Vector3 eyeWhenDrawn;
    world.onCall = [&](const std::string& call) {
        if (call == "Renderer.BeginScene") {
            drawnAt = game.weapon.HeldMesh.GetPosition();
            eyeWhenDrawn = game.player.Eye;
        }
    };
    RunGame(game);
    world.onCall = nullptr;
    // One step of 6 units a second for 0.1 seconds.
    ExpectPosition(eyeWhenDrawn, {20, 2.8f, 20.6f});
    ExpectPosition(drawnAt, {20 + WEAPON_OFFSET.x, 2.8f + WEAPON_OFFSET.y, 20.6f + WEAPON_OFFSET.z});
}

}  // namespace
