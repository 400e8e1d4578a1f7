#pragma once
// The instant shot ray: points one unit apart from the eye along the look
// direction, each classified against the bot, the level and the obstacles,
// and noting the windows it passes.
#include <cstdint>

#include "engine/Types.h"
#include "game/Round.h"
#include "game/Surroundings.h"

enum class ShotResult : int16_t {
    GoesOn = 0,
    Stopped = 1,
    HitBot = 2,
};

// What one ray met. It changes nothing itself: the frame applies it to the
// round and the bot (ShotEffects.h).
struct ShotOutcome {
    // The ray ended on the bot.
    bool hitBot = false;
    // The windows any point of the ray lay in, the last point included.
    WindowFlags windowsPassed = {false, false};
};

// One point of the ray: whether the ray goes on.
ShotResult TraceShotStep(const Surroundings& around, const Vector3& point, float halfSize);
// Traces the ray from the eye along the look direction up to the first
// result other than GoesOn.
ShotOutcome TraceShot(const Surroundings& around, const Vector3& eye, const Vector3& lookDir);
