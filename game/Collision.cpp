// Squares around points and the per-axis movement check. Each axis of a
// step is judged on its own, which lets movers slide along walls.
#include "game/Collision.h"

namespace {

// The move along one axis at a time: the old position moved by the step's
// x alone, and by its z alone.
struct AxisTrials {
    Vector3 x;
    Vector3 z;
};

AxisTrials TrialsOf(const MoveAttempt& move) {
    const Vector3& from = move.from;
    return {{from.x + (move.to.x - from.x), from.y, from.z}, {from.x, from.y, from.z + (move.to.z - from.z)}};
}

// Blocks the axes whose one-axis trial position lies in the square.
void BlockTrials(MovementFlags& flags, const AxisTrials& trials, const Vector3& centre, float radius) {
    if (InSquare(trials.x, centre, radius)) {
        flags.x = 0.0f;
    }
    if (InSquare(trials.z, centre, radius)) {
        flags.z = 0.0f;
    }
}

bool BothBlocked(const MovementFlags& flags) { return flags.x == 0.0f && flags.z == 0.0f; }

void CheckBounds(const Level& level, const MoveAttempt& move, MovementFlags& flags) {
    const LevelBoundsValue& bounds = level.Bounds;
    if (move.to.x < bounds.minX + move.radius || move.to.x > bounds.maxX - move.radius) {
        flags.x = 0.0f;
    }
    if (move.to.z < bounds.minZ + move.radius || move.to.z > bounds.maxZ - move.radius) {
        flags.z = 0.0f;
    }
}

// Only an obstacle whose square holds the new position can block; the
// trials then tell which axis led into it. A diagonal step across a corner
// has both trials outside and passes.
void CheckObstacles(const Level& level, const MoveAttempt& move, const AxisTrials& trials,
                    MovementFlags& flags) {
    for (const Vector3& obstacle : level.Obstacles) {
        if (!InSquare(move.to, obstacle, move.radius)) {
            continue;
        }
        if (flags.x != 0.0f && InSquare(trials.x, obstacle, move.radius)) {
            flags.x = 0.0f;
        }
        if (flags.z != 0.0f && InSquare(trials.z, obstacle, move.radius)) {
            flags.z = 0.0f;
        }
        if (BothBlocked(flags)) {
            return;
        }
    }
}

}  // namespace

bool InSquare(const Vector3& point, const Vector3& centre, float halfSize) {
    return centre.x - halfSize < point.x && point.x < centre.x + halfSize && centre.z - halfSize < point.z &&
           point.z < centre.z + halfSize;
}

MovementFlags CheckMove(const Level& level, const MoveAttempt& move, const Player* player, const Bot* bot) {
    MovementFlags flags = {1.0f, 1.0f, 1.0f};
    CheckBounds(level, move, flags);
    if (BothBlocked(flags)) {
        return flags;
    }
    const AxisTrials trials = TrialsOf(move);
    CheckObstacles(level, move, trials, flags);
    if (BothBlocked(flags)) {
        return flags;
    }
    if (player != nullptr) {
        BlockTrials(flags, trials, player->Position, move.radius);
    }
    // A dead bot lies on the floor and can be walked over.
    if (!BothBlocked(flags) && bot != nullptr && bot->State != BotState::Dead) {
        BlockTrials(flags, trials, bot->Position, move.radius);
    }
    return flags;
}
