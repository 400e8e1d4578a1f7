// One frame of firing: the muzzle flash and view jolt, the drain of
// bullets and score, the ejected bullet, and the shot at the bot; and the
// fire button that starts and stops it.
#include "game/WeaponFiring.h"

#include <cmath>

#include "game/EjectedBullets.h"
#include "game/Frag.h"
#include "game/MuzzleFlash.h"
#include "game/ShotRay.h"

namespace {

// Eye height on the frames the flash is lit: the view jolts up a little.
constexpr float EYE_HEIGHT_JOLTED = 2.85f;
constexpr float BULLETS_PER_SECOND = 10.0f;
constexpr float SCORE_DRAIN_PER_SECOND = 10.0f;

// The flash is lit and the eye jolted up on even frames only, so both
// flicker at half the frame rate.
void FlashMuzzle(const Weapon& weapon, Player& player, Zi3v& engine, int32_t frameNumber) {
    LightRecord flash = HeldWeaponLight(weapon);
    flash.position = weapon.HeldPos;
    const bool lit = frameNumber % 2 == 0;
    player.Eye.y = lit ? EYE_HEIGHT_JOLTED : EYE_HEIGHT;
    engine.UpdateLight(weapon.FlashLight, flash);
    engine.EnableLight(weapon.FlashLight, lit);
}

bool HasWholeBullet(const Weapon& weapon) { return std::floor(weapon.BulletsLeft) > 0.0f; }

void DrainScore(Round& round) {
    round.Score -= SCORE_DRAIN_PER_SECOND * round.FrameTime;
    if (round.Score < 0.0f) {
        round.Score = 0.0f;
    }
}

}  // namespace

void FireWeapon(Weapon& weapon, Player& player, Bot& bot, Round& round, const Level& level, Zi3v& engine,
                const Vector3& lookDir, int32_t frameNumber) {
    FlashMuzzle(weapon, player, engine, frameNumber);
    if (!HasWholeBullet(weapon)) {
        return;
    }
    weapon.BulletsLeft -= BULLETS_PER_SECOND * round.FrameTime;
    const bool emptied = !HasWholeBullet(weapon);
    if (emptied) {
        weapon.State = WeaponState::Lowering;
        weapon.Timer = 0.0f;
        weapon.BulletsLeft = 0.0f;
    } else {
        if (weapon.BulletCount < MAX_EJECTED_BULLETS && weapon.BulletSpawnTimer == 0.0f) {
            EjectBullet(weapon, player.View, engine.Platform());
        }
        DrainScore(round);
    }
    // Hit time adds up over bursts and misses until the bot comes back.
    if (BotCanBeHit(bot) && TraceShot(round, bot, level, player.Eye, lookDir) == ShotResult::HitBot) {
        HitBot(bot, round);
    }
    // The last shot has gone: no flash may stay lit and the view settles
    // while the weapon is lowered.
    if (emptied) {
        CalmWeapon(weapon, player, engine);
    }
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
        platform::SoundEffect& shoot = Required(engine.ShootSound);
        shoot.Rewind();
        shoot.PlayLooping();
    } else if (!pressed) {
        weapon.State = WeaponState::Ready;
        CalmWeapon(weapon, player, engine);
        Required(engine.ShootSound).Stop();
    }
}
