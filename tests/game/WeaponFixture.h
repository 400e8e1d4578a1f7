#pragma once
// The mini level loaded, the player standing at (20, 0, 20) looking along
// +z, the bot far off, and helpers that run the weapon's frame steps.
#include <gtest/gtest.h>

#include <cstdint>

#include "GameplayLevel.h"
#include "game/MouseLook.h"
#include "game/PadRumble.h"
#include "game/ShotEffects.h"
#include "game/Weapon.h"

namespace gameplaytest {

inline constexpr Vector3 WEAPON_OFFSET = {1.1f, -0.9f, 1.3f};
inline constexpr Vector3 LOOK_ALONG_Z = {0.0f, 0.0f, 1.0f};

class WeaponFixture : public ::testing::Test {
protected:
    GameTestEnvironment env;
    Game& game = *env.game;
    int32_t frameNumber = 0;

    void SetUp() override {
        LoadMiniLevel(env);
        game.round.FrameTime = 0.1f;
        game.player.Position = {20, 0, 20};
        game.player.Eye = {20, 2.8f, 20};
        game.bot.Position = {50, 0, 50};
    }

    // The weapon's step of a frame as the frame loop runs it: the step, its
    // shot applied, the weapon settled.
    void Update(const Vector3& lookDir = LOOK_ALONG_Z) {
        game.round.FrameNumber = ++frameNumber;
        game.player.LookDir = lookDir;
        const WeaponOutcome outcome =
            UpdateWeapon(game.weapon, game.player, game.round, {game.level, game.bot}, env.engine);
        if (ApplyShot(outcome, game.round, game.bot)) {
            RumbleForFrag(env.engine);
        }
        SettleWeapon(game.weapon, game.player, env.engine, outcome);
    }

    void Mouse(bool buttonDown) {
        platform::MouseState mouse;
        mouse.buttons[0] = buttonDown ? 0x80 : 0;
        env.World().mouseReads.push_back(mouse);
        ProcessMouse(game.player, game.weapon, env.engine);
    }

    // Ready to fire with a full weapon, as after the raise.
    void HoldReadyWeapon() {
        game.weapon.State = WeaponState::Ready;
        game.weapon.BulletsLeft = 100;
        game.round.Score = 50;
    }

    testplatform::LightSlot& FlashSlot() { return env.World().lights[game.weapon.FlashLight]; }
    testplatform::SoundState& ShootSound() { return env.World().sounds["Shoot.wav"]; }
};

}  // namespace gameplaytest
