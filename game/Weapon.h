#pragma once
// The weapon: the pickup lying in the level, the held weapon with raising,
// firing and lowering, the muzzle flash and the ejected bullets. The files
// of the subsystem: WeaponPickup, WeaponFiring, ShotRay, EjectedBullets,
// MuzzleFlash.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Types.h"
#include "engine/Zi3v.h"
#include "scene/Zi3vObject.h"

struct Bot;
struct Level;
struct Player;
struct Round;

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

    // The pickup lying in the level; shown and takeable from timer 20 on.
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

// One frame of the held weapon, or of the pickup while none is held. Firing
// jolts the player's eye, drains the round's score and may hit the bot
// (see Frag.h); the shot ray marks the round's windows.
void UpdateWeapon(Weapon& weapon, Player& player, Bot& bot, Round& round, const Level& level, Zi3v& engine,
                  const Vector3& WeaponOffset, const Vector3& LookDir, int32_t FrameNumber);
// The held weapon keeps its place in front of the moved camera: moved by
// the player's step while one is held.
void CarryHeldWeapon(Weapon& weapon, const Vector3& step);
