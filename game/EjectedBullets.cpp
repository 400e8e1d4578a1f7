// Spent bullets thrown from the weapon. Their drift and fall are distances
// per frame, not per second, so their flight follows the frame rate.
#include <algorithm>

#include "engine/Math.h"
#include "game/Collision.h"
#include "game/Weapon.h"
#include "game/WeaponSteps.h"

namespace {

constexpr float DRIFT_LIMIT = 0.025f;
const Vector3 EJECTION_OFFSET = {-0.05f, 0.0f, 0.3f};

int16_t ActiveBullets(const Game& game) {
    return std::clamp<int16_t>(game.BulletCount, 0, static_cast<int16_t>(game.BulletObjects.size()));
}

// Closes the gap: every later bullet moves down one slot.
void RemoveBullet(Game& game, int16_t slot) {
    const int16_t count = ActiveBullets(game);
    for (int16_t later = static_cast<int16_t>(slot + 1); later < count; ++later) {
        const size_t to = static_cast<size_t>(later - 1);
        const size_t from = static_cast<size_t>(later);
        game.BulletObjects[to].MoveTo(game.BulletObjects[from].GetPosition());
        game.BulletMotion[to] = game.BulletMotion[from];
    }
    game.BulletCount = static_cast<int16_t>(count - 1);
}

}  // namespace

void EjectBullet(Game& game) {
    const size_t slot = static_cast<size_t>(game.BulletCount);
    Zi3vObject& bullet = game.BulletObjects.at(slot);
    bullet.MoveTo(game.HeldWeaponPos);
    bullet.Move(RotateVector(EJECTION_OFFSET, game.ViewAngles));
    BulletMotionRecord& motion = game.BulletMotion.at(slot);
    motion.Drift.x = RandomBetween(game, -DRIFT_LIMIT, DRIFT_LIMIT);
    motion.Drift.y = 0.0f;
    motion.Drift.z = RandomBetween(game, -DRIFT_LIMIT, DRIFT_LIMIT);
    motion.SpawnTime = game.Engine.DX().GameClock().SecondsSinceMidnight();
    motion.Fall = 0.0f;
    ++game.BulletCount;
}

// A removed bullet's slot is taken by the next one, which is moved in the
// same pass, so every bullet moves exactly once per frame.
void MoveEjectedBullets(Game& game) {
    int16_t slot = 0;
    while (slot < ActiveBullets(game)) {
        BulletMotionRecord& motion = game.BulletMotion[static_cast<size_t>(slot)];
        Zi3vObject& bullet = game.BulletObjects[static_cast<size_t>(slot)];
        motion.Fall += game.FrameTime;
        bullet.Move(Vector3{motion.Drift.x, -motion.Fall, motion.Drift.z});
        if (bullet.GetPosition().y < 0.0f) {
            RemoveBullet(game, slot);
        } else {
            ++slot;
        }
    }
}
