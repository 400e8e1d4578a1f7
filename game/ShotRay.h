#pragma once
// The instant shot ray: points one unit apart from the eye along the look
// direction, each classified against the windows, the bot, the level and
// the obstacles.
#include <cstdint>

#include "engine/Types.h"
#include "game/Bot.h"
#include "game/Level.h"
#include "game/Round.h"

enum ShotResult : int16_t {
    SHOT_GOES_ON = 0,
    SHOT_STOPPED = 1,
    SHOT_HIT_BOT = 2,
};

// One point of the ray: marks the round's windows, then tells whether the
// ray goes on.
int16_t TraceShotStep(Round& round, const Bot& bot, const Level& level, const Vector3& point, float halfSize);
// Traces the ray from the eye along the look direction; the first result
// other than SHOT_GOES_ON.
int16_t TraceShot(Round& round, const Bot& bot, const Level& level, const Vector3& eye, const Vector3& lookDir);
