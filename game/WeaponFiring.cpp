// One frame of firing: the muzzle flash and view jolt, the drain of
// bullets and score, the ejected bullet, and the shot at the bot.
#include <cmath>

#include "game/Weapon.h"
#include "game/WeaponSteps.h"

namespace {

// Eye height on the frames the flash is lit: the view jolts up a little.
constexpr float EYE_HEIGHT_JOLTED = 2.85f;
constexpr float BULLETS_PER_SECOND = 10.0f;
constexpr float SCORE_DRAIN_PER_SECOND = 10.0f;
constexpr float FRAG_SECONDS = 0.5f;
constexpr float FAST_FRAG_POINTS = 150.0f;
constexpr float FRAG_POINTS = 100.0f;

// The flash is lit and the eye jolted up on even frames only, so both
// flicker at half the frame rate.
void FlashMuzzle(Game& game, int32_t frameNumber) {
    LightRecord flash = HeldWeaponLight(game);
    flash.position = game.HeldWeaponPos;
    const bool lit = frameNumber % 2 == 0;
    game.EyePos.y = lit ? EYE_HEIGHT_JOLTED : EYE_HEIGHT;
    game.Engine.UpdateLight(game.FlashLight, flash);
    game.Engine.EnableLight(game.FlashLight, lit);
}

bool HasWholeBullet(const Game& game) { return std::floor(game.BulletsLeft) > 0.0f; }

void DrainScore(Game& game) {
    game.Score -= SCORE_DRAIN_PER_SECOND * game.FrameTime;
    if (game.Score < 0.0f) {
        game.Score = 0.0f;
    }
}

// A bot fragged while it still stands (only possible in its first two
// seconds) is worth more.
void FragBot(Game& game) {
    game.MessageVisible = true;
    if (game.BotState == BOT_STANDING) {
        game.Score += FAST_FRAG_POINTS;
        game.MessageText = "BOT FAST FRAG: + 150";
    } else {
        game.Score += FRAG_POINTS;
        game.MessageText = "BOT FRAG: + 100";
    }
    game.BotState = BOT_DYING;
    game.BotTimer = 0.0f;
    game.MessageTimer = 0.0f;
}

bool BotCanBeHit(const Game& game) {
    return game.BotState == BOT_STANDING || game.BotState == BOT_TURNING || game.BotState == BOT_WALKING;
}

// Hit time adds up over bursts and misses until the bot comes back.
void ShootAtBot(Game& game, const Vector3& lookDir) {
    if (TraceShot(game, lookDir) != SHOT_HIT_BOT) {
        return;
    }
    game.BotHitTime += game.FrameTime;
    if (game.BotHitTime > FRAG_SECONDS) {
        FragBot(game);
    }
}

}  // namespace

void FireWeapon(Game& game, const Vector3& lookDir, int32_t frameNumber) {
    FlashMuzzle(game, frameNumber);
    if (!HasWholeBullet(game)) {
        return;
    }
    game.BulletsLeft -= BULLETS_PER_SECOND * game.FrameTime;
    const bool emptied = !HasWholeBullet(game);
    if (emptied) {
        game.WeaponState = WEAPON_LOWERING;
        game.WeaponTimer = 0.0f;
        game.BulletsLeft = 0.0f;
    } else {
        if (game.BulletCount < MAX_EJECTED_BULLETS && game.BulletSpawnTimer == 0.0f) {
            EjectBullet(game);
        }
        DrainScore(game);
    }
    if (BotCanBeHit(game)) {
        ShootAtBot(game, lookDir);
    }
    // The last shot has gone: no flash may stay lit and the view settles
    // while the weapon is lowered.
    if (emptied) {
        CalmWeapon(game);
    }
}
