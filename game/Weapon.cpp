// The held weapon's state machine: raising, ready, firing, lowering, and
// placing the mesh in front of the eye every frame.
#include "game/Weapon.h"

#include "engine/Math.h"
#include "game/WeaponSteps.h"

namespace {

constexpr float RAISE_SECONDS = 0.4f;
constexpr float WEAPON_TRAVEL = 1.2f;
// The ejection timer wraps once it passes 1/15 second.
constexpr float EJECTION_PERIOD = 0.06666667f;

void AdvanceTimers(Game& game) {
    game.WeaponTimer += game.FrameTime;
    game.BulletSpawnTimer += game.FrameTime;
    if (game.BulletSpawnTimer > EJECTION_PERIOD) {
        game.BulletSpawnTimer = 0.0f;
    }
}

// The mesh shows its rest orientation turned by the current view: the last
// view turn is undone (yaw, then pitch, the reverse of how the rotation
// composes them) before the new one is applied.
void PlaceHeldWeapon(Game& game, const Vector3& weaponOffset) {
    Vector3 offset = RotateVector(weaponOffset, game.ViewAngles);
    offset.y -= game.WeaponDrop;
    VectorAdd(game.HeldWeaponPos, game.EyePos, offset);
    game.HeldWeapon.MoveTo(game.HeldWeaponPos);
    game.HeldWeapon.Rotate(EulerAngles{0.0f, -game.PrevViewAngles.y, 0.0f});
    game.HeldWeapon.Rotate(EulerAngles{-game.PrevViewAngles.x, 0.0f, 0.0f});
    game.HeldWeapon.Rotate(EulerAngles{game.ViewAngles.x, game.ViewAngles.y, 0.0f});
    game.PrevViewAngles = game.ViewAngles;
}

}  // namespace

void UpdateWeapon(Game& game, const Vector3& WeaponOffset, const Vector3& LookDir, int32_t FrameNumber) {
    if (game.WeaponState == WEAPON_NONE) {
        TakePickup(game);
        return;
    }
    AdvanceTimers(game);
    game.WeaponDrop = 0.0f;
    switch (game.WeaponState) {
    case WEAPON_RAISING:
        if (game.WeaponTimer < RAISE_SECONDS) {
            game.WeaponDrop = WEAPON_TRAVEL - game.WeaponTimer / RAISE_SECONDS * WEAPON_TRAVEL;
        } else {
            game.WeaponState = WEAPON_READY;
        }
        break;
    case WEAPON_LOWERING:
        if (game.WeaponTimer >= RAISE_SECONDS) {
            game.WeaponState = WEAPON_NONE;
            return;
        }
        Required(game.Engine.ShootSound).Stop();
        game.WeaponDrop = game.WeaponTimer / RAISE_SECONDS * WEAPON_TRAVEL;
        break;
    case WEAPON_FIRING:
        FireWeapon(game, LookDir, FrameNumber);
        break;
    default:
        break;
    }
    PlaceHeldWeapon(game, WeaponOffset);
}
