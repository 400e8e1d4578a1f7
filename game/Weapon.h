#pragma once
// The weapon: the pickup lying in the level, the held weapon with raising,
// firing and lowering, the muzzle flash and the ejected bullets. The files
// of the subsystem: WeaponPickup, WeaponFiring, ShotRay, ShotEffects,
// EjectedBullets, MuzzleFlash.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Types.h"
#include "engine/Zi3v.h"
#include "game/ShotRay.h"
#include "game/Surroundings.h"
#include "scene/Zi3vObject.h"

struct Player;

inline constexpr int MAX_EJECTED_BULLETS = 15;

enum class WeaponState : int32_t {
    None = 0,
    Raising = 1,
    Ready = 2,
    Firing = 3,
    Lowering = 4,
};

struct BulletMotionRecord {
    Vector3 Drift;
    float SpawnTime = 0.0f;
    float Fall = 0.0f;
};

struct Weapon {
    explicit Weapon(Zi3v& engine)
        : PickupMesh(engine), HeldMesh(engine), BulletMeshes(MAX_EJECTED_BULLETS, Zi3vObject(engine)) {}

    // Meshes, loaded for every game.
    Zi3vObject PickupMesh;
    Zi3vObject HeldMesh;
    std::vector<Zi3vObject> BulletMeshes;
    // The light slot of the muzzle flash.
    int16_t FlashLight = 0;
    // The player's strength of the flash's light, 0 to 1: its colour is
    // scaled, nothing else about the shot changes.
    float FlashStrength = 1.0f;

    // The pickup lying in the level; its timer decides when it is back
    // (WeaponPickup.h).
    Vector3 PickupPos;
    EulerAngles PickupAngles;
    float PickupTimer = 0.0f;

    // The held weapon.
    WeaponState State = WeaponState::None;
    float Timer = 0.0f;
    float Drop = 0.0f;
    float BulletsLeft = 0.0f;
    Vector3 HeldPos;
    EulerAngles PrevView;

    // The ejected bullets.
    std::array<BulletMotionRecord, MAX_EJECTED_BULLETS> BulletMotion = {};
    int16_t BulletCount = 0;
    float BulletSpawnTimer = 0.0f;
};

// What one frame of the weapon did, for the frame to apply where it lands
// (ApplyShot, then SettleWeapon).
struct WeaponOutcome {
    // A bullet went: the round pays for the shot.
    bool drainsScore = false;
    // The shot ray, traced only at a bot that can be hit.
    ShotOutcome shot;
    // The last bullet went: the flash goes off and the view settles.
    bool ranEmpty = false;
    // The weapon was in hand and still is: it is placed in front of the eye.
    bool stillHeld = false;
};

// One frame of the held weapon, or of the pickup while none is held. Firing
// jolts the player's eye on the frames the muzzle flash is lit; what the
// shot did to the round and the bot comes back in the outcome.
WeaponOutcome UpdateWeapon(Weapon& weapon, Player& player, const Round& round, const Surroundings& around,
                           Zi3v& engine);
// The end of the weapon's frame, after its shot has been applied: a weapon
// that ran empty is calmed, and one still in hand is placed in front of the
// eye, turned by the view.
void SettleWeapon(Weapon& weapon, Player& player, Zi3v& engine, const WeaponOutcome& outcome);
// The held weapon keeps its place in front of the moved camera: moved by
// the player's step while one is held.
void CarryHeldWeapon(Weapon& weapon, const Vector3& step);
