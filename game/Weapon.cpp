// The held weapon's state machine: raising, ready, firing, lowering, and
// placing the mesh in front of the eye every frame.
#include "game/Weapon.h"

#include "engine/Math.h"
#include "game/MuzzleFlash.h"
#include "game/Player.h"
#include "game/Round.h"
#include "game/WeaponFiring.h"
#include "game/WeaponPickup.h"

namespace {

constexpr float RAISE_SECONDS = 0.4f;
constexpr float WEAPON_TRAVEL = 1.2f;
// The ejection timer wraps once it passes 1/15 second.
constexpr float EJECTION_PERIOD = 0.06666667f;
// Where the held weapon sits relative to the eye before the view turns it:
// right, down, forward.
constexpr Vector3 WEAPON_OFFSET = {1.1f, -0.9f, 1.3f};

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
void PlaceHeldWeapon(Weapon& weapon, const Player& player) {
    Vector3 offset = RotateVector(WEAPON_OFFSET, player.View);
    offset.y -= weapon.Drop;
    VectorAdd(weapon.HeldPos, player.Eye, offset);
    weapon.HeldMesh.MoveTo(weapon.HeldPos);
    weapon.HeldMesh.Rotate(EulerAngles{0.0f, -weapon.PrevView.y, 0.0f});
    weapon.HeldMesh.Rotate(EulerAngles{-weapon.PrevView.x, 0.0f, 0.0f});
    weapon.HeldMesh.Rotate(EulerAngles{player.View.x, player.View.y, 0.0f});
    weapon.PrevView = player.View;
}

}  // namespace

// In the frame the pickup is taken the weapon is not yet placed, and in the
// frame lowering ends it is no longer.
WeaponOutcome UpdateWeapon(Weapon& weapon, Player& player, const Round& round, const Surroundings& around,
                           Zi3v& engine) {
    if (weapon.State == WeaponState::None) {
        TakePickup(weapon, player, around.level, engine.Platform().Random());
        return {};
    }
    AdvanceTimers(weapon, round);
    weapon.Drop = 0.0f;
    WeaponOutcome outcome;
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
                return {};
            }
            engine.Audio().Stop(GameSound::Shoot);
            weapon.Drop = weapon.Timer / RAISE_SECONDS * WEAPON_TRAVEL;
            break;
        case WeaponState::Firing: outcome = FireWeapon(weapon, player, round, around, engine); break;
        case WeaponState::None:
        case WeaponState::Ready: break;
    }
    outcome.stillHeld = true;
    return outcome;
}

// The shot lands before the weapon settles, so a flash that cannot be
// switched off costs the frame its placement but never the shot's effect.
void SettleWeapon(Weapon& weapon, Player& player, Zi3v& engine, const WeaponOutcome& outcome) {
    // The last shot has gone: no flash may stay lit and the view settles
    // while the weapon is lowered.
    if (outcome.ranEmpty) {
        CalmWeapon(weapon, player, engine);
    }
    if (outcome.stillHeld) {
        PlaceHeldWeapon(weapon, player);
    }
}

void CarryHeldWeapon(Weapon& weapon, const Vector3& step) {
    if (weapon.State != WeaponState::None) {
        VectorAdd(weapon.HeldPos, weapon.HeldPos, step);
        weapon.HeldMesh.MoveTo(weapon.HeldPos);
    }
}
