// One frame of firing: the muzzle flash and view jolt, the drain of
// bullets, the ejected bullet, and the shot at the bot; and the fire button
// that starts and stops it.
#include "game/WeaponFiring.h"

#include <cmath>
#include <cstdint>

#include "game/Bot.h"
#include "game/EjectedBullets.h"
#include "game/MuzzleFlash.h"
#include "game/PadRumble.h"
#include "game/ShotRay.h"

namespace {

// Eye height on the frames the flash is lit: the view jolts up a little.
constexpr float EYE_HEIGHT_JOLTED = 2.85f;
constexpr float BULLETS_PER_SECOND = 10.0f;

// The flash is lit and the eye jolted up on even frames only, so both
// flicker at half the frame rate.
void FlashMuzzle(const Weapon& weapon, Player& player, Zi3v& engine, int32_t frameNumber) {
    LightRecord flash = DimmedLight(HeldWeaponLight(weapon), weapon.FlashStrength);
    flash.position = weapon.HeldPos;
    const bool lit = frameNumber % 2 == 0;
    player.Eye.y = lit ? EYE_HEIGHT_JOLTED : EYE_HEIGHT;
    engine.Renderer().UpdateLight(weapon.FlashLight, flash);
    engine.Renderer().EnableLight(weapon.FlashLight, lit);
}

bool HasWholeBullet(const Weapon& weapon) { return std::floor(weapon.BulletsLeft) > 0.0f; }

}  // namespace

// A flash that fails gives up the whole shot: nothing is drained, ejected
// or traced in that frame.
WeaponOutcome FireWeapon(Weapon& weapon, Player& player, const Round& round, const Surroundings& around,
                         Zi3v& engine) {
    WeaponOutcome outcome;
    FlashMuzzle(weapon, player, engine, round.FrameNumber);
    if (!HasWholeBullet(weapon)) {
        return outcome;
    }
    weapon.BulletsLeft -= BULLETS_PER_SECOND * round.FrameTime;
    RumbleForShot(engine);
    outcome.ranEmpty = !HasWholeBullet(weapon);
    if (outcome.ranEmpty) {
        weapon.State = WeaponState::Lowering;
        weapon.Timer = 0.0f;
        weapon.BulletsLeft = 0.0f;
    } else {
        if (weapon.BulletCount < MAX_EJECTED_BULLETS && weapon.BulletSpawnTimer == 0.0f) {
            EjectBullet(weapon, player.View, engine.Platform());
        }
        outcome.drainsScore = true;
    }
    // The last shot is traced too; it only costs nothing.
    if (BotCanBeHit(around.bot)) {
        outcome.shot = TraceShot(around, player.Eye, player.LookDir);
    }
    return outcome;
}

// The shot itself is traced by the next UpdateWeapon, one frame after the
// press.
void FireButton(Weapon& weapon, Player& player, Zi3v& engine, const platform::MouseState& mouse) {
    if (weapon.State != WeaponState::Ready && weapon.State != WeaponState::Firing) {
        return;
    }
    const bool pressed = mouse.buttons[0] != 0;
    if (pressed && weapon.State == WeaponState::Ready) {
        weapon.State = WeaponState::Firing;
        engine.Audio().Rewind(GameSound::Shoot);
        engine.Audio().Play(GameSound::Shoot);
    } else if (!pressed) {
        weapon.State = WeaponState::Ready;
        CalmWeapon(weapon, player, engine);
        engine.Audio().Stop(GameSound::Shoot);
    }
}
