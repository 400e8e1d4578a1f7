// The held weapon's state machine: raising, ready, firing, lowering, and
// placing the mesh in front of the eye every frame.
#include "game/Weapon.h"

#include "engine/Math.h"
#include "game/Player.h"
#include "game/Round.h"
#include "game/WeaponFiring.h"
#include "game/WeaponPickup.h"

namespace {

constexpr float RAISE_SECONDS = 0.4f;
constexpr float WEAPON_TRAVEL = 1.2f;
// The ejection timer wraps once it passes 1/15 second.
constexpr float EJECTION_PERIOD = 0.06666667f;

void AdvanceTimers(Weapon& weapon, const Round& round) {
    weapon.Timer += round.FrameTime;
    weapon.BulletSpawnTimer += round.FrameTime;
    if (weapon.BulletSpawnTimer > EJECTION_PERIOD) {
        weapon.BulletSpawnTimer = 0.0f;
    }
}

// The mesh shows its rest orientation turned by the current view: the last
// view turn is undone (yaw, then pitch, the reverse of how the rotation
// composes them) before the new one is applied.
void PlaceHeldWeapon(Weapon& weapon, const Player& player, const Vector3& weaponOffset) {
    Vector3 offset = RotateVector(weaponOffset, player.View);
    offset.y -= weapon.Drop;
    VectorAdd(weapon.HeldPos, player.Eye, offset);
    weapon.HeldMesh.MoveTo(weapon.HeldPos);
    weapon.HeldMesh.Rotate(EulerAngles{0.0f, -weapon.PrevView.y, 0.0f});
    weapon.HeldMesh.Rotate(EulerAngles{-weapon.PrevView.x, 0.0f, 0.0f});
    weapon.HeldMesh.Rotate(EulerAngles{player.View.x, player.View.y, 0.0f});
    weapon.PrevView = player.View;
}

}  // namespace

void UpdateWeapon(Weapon& weapon, Player& player, Bot& bot, Round& round, const Level& level, Zi3v& engine,
                  const Vector3& WeaponOffset, const Vector3& LookDir, int32_t FrameNumber) {
    if (weapon.State == WeaponState::None) {
        TakePickup(weapon, player, level, engine.Platform().Random());
        return;
    }
    AdvanceTimers(weapon, round);
    weapon.Drop = 0.0f;
    switch (weapon.State) {
        case WeaponState::Raising:
            if (weapon.Timer < RAISE_SECONDS) {
                weapon.Drop = WEAPON_TRAVEL - weapon.Timer / RAISE_SECONDS * WEAPON_TRAVEL;
            } else {
                weapon.State = WeaponState::Ready;
            }
            break;
        case WeaponState::Lowering:
            if (weapon.Timer >= RAISE_SECONDS) {
                weapon.State = WeaponState::None;
                return;
            }
            Required(engine.ShootSound).Stop();
            weapon.Drop = weapon.Timer / RAISE_SECONDS * WEAPON_TRAVEL;
            break;
        case WeaponState::Firing:
            FireWeapon(weapon, player, bot, round, level, engine, LookDir, FrameNumber);
            break;
        case WeaponState::None:
        case WeaponState::Ready: break;
    }
    PlaceHeldWeapon(weapon, player, WeaponOffset);
}

void CarryHeldWeapon(Weapon& weapon, const Vector3& step) {
    if (weapon.State != WeaponState::None) {
        VectorAdd(weapon.HeldPos, weapon.HeldPos, step);
        weapon.HeldMesh.MoveTo(weapon.HeldPos);
    }
}
