#pragma once
// Shared movement rules: squares around points in x and z and the per-axis
// movement check.
#include "engine/Types.h"
#include "game/Bot.h"
#include "game/Level.h"
#include "game/Player.h"

// x is 1 when the move may go ahead along x and 0 when it is blocked; z
// likewise; y is always 1.
using MovementFlags = Vector3;

// A mover of half size `radius` trying to go from `from` to `to`.
struct MoveAttempt {
    Vector3 from;
    Vector3 to;
    float radius = 0.0f;
};

bool InSquare(const Vector3& point, const Vector3& centre, float halfSize);
// Checks a move against the level, then the player when `player` is given
// and the bot when `bot` is given.
MovementFlags CheckMove(const Level& level, const MoveAttempt& move, const Player* player, const Bot* bot);
