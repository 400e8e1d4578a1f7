// Spent bullets thrown from the weapon. Their drift and fall are distances
// per frame, not per second, so their flight follows the frame rate.
#include "game/EjectedBullets.h"

#include <algorithm>

#include "engine/Math.h"
#include "game/RandomRange.h"

namespace {

constexpr float DRIFT_LIMIT = 0.025f;
const Vector3 EJECTION_OFFSET = {-0.05f, 0.0f, 0.3f};

int16_t ActiveBullets(const Weapon& weapon) {
    return std::clamp<int16_t>(weapon.BulletCount, 0, static_cast<int16_t>(weapon.BulletMeshes.size()));
}

// Closes the gap: every later bullet moves down one slot.
void RemoveBullet(Weapon& weapon, int16_t slot) {
    const int16_t count = ActiveBullets(weapon);
    for (int16_t later = static_cast<int16_t>(slot + 1); later < count; ++later) {
        const size_t to = static_cast<size_t>(later - 1);
        const size_t from = static_cast<size_t>(later);
        weapon.BulletMeshes[to].MoveTo(weapon.BulletMeshes[from].GetPosition());
        weapon.BulletMotion[to] = weapon.BulletMotion[from];
    }
    weapon.BulletCount = static_cast<int16_t>(count - 1);
}

}  // namespace

void EjectBullet(Weapon& weapon, const EulerAngles& view, platform::Platform& platform) {
    const size_t slot = static_cast<size_t>(weapon.BulletCount);
    Zi3vObject& bullet = weapon.BulletMeshes.at(slot);
    bullet.MoveTo(weapon.HeldPos);
    bullet.Move(RotateVector(EJECTION_OFFSET, view));
    BulletMotionRecord& motion = weapon.BulletMotion.at(slot);
    motion.Drift.x = RandomBetween(platform.Random(), -DRIFT_LIMIT, DRIFT_LIMIT);
    motion.Drift.y = 0.0f;
    motion.Drift.z = RandomBetween(platform.Random(), -DRIFT_LIMIT, DRIFT_LIMIT);
    motion.SpawnTime = platform.GameClock().SecondsSinceMidnight();
    motion.Fall = 0.0f;
    ++weapon.BulletCount;
}

// A removed bullet's slot is taken by the next one, which is moved in the
// same pass, so every bullet moves exactly once per frame.
void MoveEjectedBullets(Weapon& weapon, const Round& round) {
    int16_t slot = 0;
    while (slot < ActiveBullets(weapon)) {
        BulletMotionRecord& motion = weapon.BulletMotion[static_cast<size_t>(slot)];
        Zi3vObject& bullet = weapon.BulletMeshes[static_cast<size_t>(slot)];
        motion.Fall += round.FrameTime;
        bullet.Move(Vector3{motion.Drift.x, -motion.Fall, motion.Drift.z});
        if (bullet.GetPosition().y < 0.0f) {
            RemoveBullet(weapon, slot);
        } else {
            ++slot;
        }
    }
}
