// The weapon lying in the level: it spins, can be taken once it has been
// back for a moment, and then moves to a new free spot.
#include "engine/Math.h"
#include "game/Collision.h"
#include "game/Weapon.h"
#include "game/WeaponSteps.h"

namespace {

constexpr float PICKUP_DELAY = 20.0f;
constexpr float PICKUP_REACH = 1.0f;
constexpr float BULLETS_PER_PICKUP = 100.0f;
constexpr float SPIN_SECONDS_PER_TURN = 3.0f;

}  // namespace

void TakePickup(Game& game) {
    if (!(game.PickupTimer > PICKUP_DELAY && InSquare(game.PlayerPos, game.PickupPos, PICKUP_REACH))) {
        return;
    }
    game.BulletsLeft = BULLETS_PER_PICKUP;
    game.PickupTimer = 0.0f;
    game.WeaponTimer = 0.0f;
    game.WeaponState = WEAPON_RAISING;
    const Vector3 spot = FindFreeSpot(game);
    game.PickupPos = Vector3{spot.x, game.PickupPos.y, spot.z};
    game.WeaponPickup.MoveTo(game.PickupPos);
}

void SpinWeaponPickup(Game& game) {
    game.PickupTimer += game.FrameTime;
    const float angle = TWO_PI_VALUE * game.FrameTime / SPIN_SECONDS_PER_TURN;
    game.WeaponPickup.Rotate(EulerAngles{0.0f, angle, 0.0f});
    game.PickupAngles.y += angle;
}
