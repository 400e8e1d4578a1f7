// The weapon lying in the level: it spins, can be taken once it has been
// back for a moment, and then moves to a new free spot.
#include "game/WeaponPickup.h"

#include "engine/Math.h"
#include "game/Collision.h"
#include "game/FreeSpot.h"

namespace {

constexpr float PICKUP_REACH = 1.0f;
constexpr float BULLETS_PER_PICKUP = 100.0f;
constexpr float SPIN_SECONDS_PER_TURN = 3.0f;

}  // namespace

void TakePickup(Weapon& weapon, const Player& player, const Level& level, platform::RandomSource& random) {
    if (!(PickupTakeable(weapon.PickupTimer) && InSquare(player.Position, weapon.PickupPos, PICKUP_REACH))) {
        return;
    }
    weapon.BulletsLeft = BULLETS_PER_PICKUP;
    weapon.PickupTimer = 0.0f;
    weapon.Timer = 0.0f;
    weapon.State = WeaponState::Raising;
    const Vector3 spot = FindFreeSpot(level, player, random);
    weapon.PickupPos = Vector3{spot.x, weapon.PickupPos.y, spot.z};
    weapon.PickupMesh.MoveTo(weapon.PickupPos);
}

void SpinWeaponPickup(Weapon& weapon, const Round& round) {
    weapon.PickupTimer += round.FrameTime;
    const float angle = TWO_PI_VALUE * round.FrameTime / SPIN_SECONDS_PER_TURN;
    weapon.PickupMesh.Rotate(EulerAngles{0.0f, angle, 0.0f});
    weapon.PickupAngles.y += angle;
}
