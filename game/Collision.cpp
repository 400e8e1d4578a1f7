// Squares around points and the per-axis movement check. Each axis of a
// step is judged on its own, which lets movers slide along walls.
#include "game/Collision.h"

#include <algorithm>

namespace {

// Blocks the axes whose one-axis trial position lies in the square.
void BlockTrials(MovementFlags& flags, const Vector3& xTrial, const Vector3& zTrial, const Vector3& centre,
                 float radius) {
    if (InSquare(xTrial, centre, radius)) {
        flags.x = 0.0f;
    }
    if (InSquare(zTrial, centre, radius)) {
        flags.z = 0.0f;
    }
}

bool BothBlocked(const MovementFlags& flags) { return flags.x == 0.0f && flags.z == 0.0f; }

void CheckBounds(const Level& level, const Vector3& newPos, float radius, MovementFlags& flags) {
    const LevelBoundsValue& bounds = level.Bounds;
    if (newPos.x < bounds.minX + radius || newPos.x > bounds.maxX - radius) {
        flags.x = 0.0f;
    }
    if (newPos.z < bounds.minZ + radius || newPos.z > bounds.maxZ - radius) {
        flags.z = 0.0f;
    }
}

// Only an obstacle whose square holds the new position can block; the
// trials then tell which axis led into it. A diagonal step across a corner
// has both trials outside and passes.
void CheckObstacles(const Level& level, const Vector3& newPos, const Vector3& xTrial, const Vector3& zTrial,
                    float radius, MovementFlags& flags) {
    const size_t count =
        std::min(static_cast<size_t>(std::max<int16_t>(level.ObstacleCount, 0)), level.Obstacles.size());
    for (size_t index = 0; index < count; ++index) {
        const Vector3& obstacle = level.Obstacles[index];
        if (!InSquare(newPos, obstacle, radius)) {
            continue;
        }
        if (flags.x != 0.0f && InSquare(xTrial, obstacle, radius)) {
            flags.x = 0.0f;
        }
        if (flags.z != 0.0f && InSquare(zTrial, obstacle, radius)) {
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

MovementFlags CheckMove(const Level& level, const Vector3& oldPos, const Vector3& newPos, float radius,
                        const Player* player, const Bot* bot) {
    MovementFlags flags = {1.0f, 1.0f, 1.0f};
    CheckBounds(level, newPos, radius, flags);
    if (BothBlocked(flags)) {
        return flags;
    }
    const Vector3 xTrial = {oldPos.x + (newPos.x - oldPos.x), oldPos.y, oldPos.z};
    const Vector3 zTrial = {oldPos.x, oldPos.y, oldPos.z + (newPos.z - oldPos.z)};
    CheckObstacles(level, newPos, xTrial, zTrial, radius, flags);
    if (BothBlocked(flags)) {
        return flags;
    }
    if (player != nullptr) {
        BlockTrials(flags, xTrial, zTrial, player->Position, radius);
    }
    // A dead bot lies on the floor and can be walked over.
    if (!BothBlocked(flags) && bot != nullptr && bot->State != BotState::Dead) {
        BlockTrials(flags, xTrial, zTrial, bot->Position, radius);
    }
    return flags;
}
