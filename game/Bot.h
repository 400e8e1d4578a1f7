#pragma once
// The bot: stands, turns, walks its walk cycle, turns away from walls, dies
// and comes back. The files of the subsystem: Bot, BotWalk.
#include <cstdint>

#include "engine/Types.h"
#include "engine/Zi3v.h"
#include "engine/platform/Platform.h"
#include "scene/Zi3vAnimatedObject.h"
#include "scene/Zi3vEffectObject.h"
#include "scene/Zi3vObject.h"

struct Level;
struct Player;
struct Round;

enum class BotState : int32_t {
    Standing = 0,
    Dead = 1,
    Turning = 2,
    Walking = 3,
    Dying = 4,
};

struct Bot {
    explicit Bot(Zi3v& engine) : Animation(engine), Blood(engine) {}

    // Meshes, loaded for every game; the blood pool lives as long as the
    // engine's decal pool.
    Zi3vAnimatedObject Animation;
    Zi3vEffectObject Blood;
    // The mesh drawn for the bot this frame; null draws no bot.
    Zi3vObject* Frame = nullptr;

    BotState State = BotState::Standing;
    Vector3 Position;
    // The meshes turn with Angles, so Angles always tells where the bot
    // faces; it is never wrapped.
    EulerAngles Angles;
    float TargetYaw = 0.0f;
    float WalkLimit = 0.0f;
    float Walked = 0.0f;
    Vector3 Direction;
    float AnimTimer = 0.0f;
    float Timer = 0.0f;
    // Seconds of hits taken since the bot last came back.
    float HitTime = 0.0f;
};

void UpdateBot(Bot& bot, const Round& round, const Level& level, const Player& player,
               platform::RandomSource& random);
float AngleDelta(float current, float target);
// Key frame Index of the bot's animation: 0 standing, 1 right foot
// forward, 2 left foot forward, 3 dead.
Zi3vObject* BotKeyFrame(Bot& bot, int16_t index);
// The bot takes hits while it stands, turns or walks.
bool BotCanBeHit(const Bot& bot);
