#pragma once
// The instant shot ray: points one unit apart from the eye along the look
// direction, each classified against the windows, the bot, the level and
// the obstacles.
#include <cstdint>

#include "engine/Types.h"
#include "game/Bot.h"
#include "game/Level.h"
#include "game/Round.h"

enum class ShotResult : int16_t {
    GoesOn = 0,
    Stopped = 1,
    HitBot = 2,
};

// One point of the ray: marks the round's windows, then tells whether the
// ray goes on.
ShotResult TraceShotStep(Round& round, const Bot& bot, const Level& level, const Vector3& point,
                         float halfSize);
// Traces the ray from the eye along the look direction; the first result
// other than GoesOn.
ShotResult TraceShot(Round& round, const Bot& bot, const Level& level, const Vector3& eye,
                     const Vector3& lookDir);
