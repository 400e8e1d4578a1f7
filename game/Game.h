#pragma once
// All state of the game module in one object, so that a test can make a
// fresh game and nothing survives between games except what the rules say
// survives (lights registered in the first game, the decal pool).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "engine/Zi3v.h"
#include "scene/Zi3vAnimatedObject.h"
#include "scene/Zi3vEffectObject.h"
#include "scene/Zi3vObject.h"

constexpr int MAX_EJECTED_BULLETS = 15;
constexpr float EYE_HEIGHT = 2.8f;

enum WeaponStateValue : int32_t {
    WEAPON_NONE = 0,
    WEAPON_RAISING = 1,
    WEAPON_READY = 2,
    WEAPON_FIRING = 3,
    WEAPON_LOWERING = 4,
};

enum BotStateValue : int32_t {
    BOT_STANDING = 0,
    BOT_DEAD = 1,
    BOT_TURNING = 2,
    BOT_WALKING = 3,
    BOT_DYING = 4,
};

struct BulletMotionRecord {
    Vector3 Drift;
    float SpawnTime = 0.0f;
    float Fall = 0.0f;
};

struct LevelBoundsValue {
    float minX = 0.0f;
    float maxX = 0.0f;
    float minZ = 0.0f;
    float maxZ = 0.0f;
};

class Game {
public:
    explicit Game(Zi3v& engine);

    Zi3v& Engine;

    // Game loop.
    float Elapsed = 0.0f;
    float FrameTime = 0.0f;
    float MessageTimer = 0.0f;
    bool MessageVisible = false;
    std::string MessageText;

    // Meshes, loaded for every game.
    Zi3vObject Landscape;
    Zi3vObject WeaponPickup;
    Zi3vObject HeldWeapon;
    std::vector<Zi3vObject> BulletObjects;
    Zi3vAnimatedObject BotAnimation;
    Zi3vEffectObject BloodEffect;
    // The mesh drawn for the bot this frame; null draws no bot.
    Zi3vObject* BotFrame = nullptr;
    int16_t FlashLight = 0;

    // Level data.
    Vector3 PlayerPos;
    EulerAngles ViewAngles;
    Vector3 PickupPos;
    EulerAngles PickupAngles;
    Vector3 BotPos;
    EulerAngles BotAngles;
    LevelBoundsValue LevelBounds;
    int16_t ObstacleCount = 0;
    std::vector<Vector3> Obstacles;

    // Player.
    Vector3 EyePos;

    // Weapon and scoring.
    int32_t WeaponState = WEAPON_NONE;
    float WeaponTimer = 0.0f;
    float WeaponDrop = 0.0f;
    float BulletsLeft = 0.0f;
    float PickupTimer = 0.0f;
    Vector3 HeldWeaponPos;
    EulerAngles PrevViewAngles;
    std::array<BulletMotionRecord, MAX_EJECTED_BULLETS> BulletMotion = {};
    int16_t BulletCount = 0;
    float BulletSpawnTimer = 0.0f;
    float Score = 0.0f;
    std::array<bool, 2> WindowPassed = {false, false};
    float BotHitTime = 0.0f;

    // Bot.
    int32_t BotState = BOT_STANDING;
    float BotTargetYaw = 0.0f;
    float BotWalkLimit = 0.0f;
    float BotWalked = 0.0f;
    Vector3 BotDir;
    float AnimTimer = 0.0f;
    float BotTimer = 0.0f;
};
