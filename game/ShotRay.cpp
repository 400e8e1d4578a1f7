// The instant shot ray: points one unit apart from the eye along the look
// direction, each classified against the windows, the bot, the level and
// the obstacles.
#include "game/ShotRay.h"

#include "engine/Math.h"
#include "game/Collision.h"

namespace {

constexpr float SHOT_HALF_SIZE = 0.4f;
constexpr float LEVEL_HEIGHT = 3.0f;
// A valid look direction reaches the level bounds within a few hundred
// steps; this only stops a ray whose direction cannot reach them.
constexpr int MAX_RAY_STEPS = 100000;

bool OutsideLevel(const Level& level, const Vector3& point) {
    const LevelBoundsValue& bounds = level.Bounds;
    return point.x < bounds.minX || point.x > bounds.maxX || point.y < 0.0f || point.y > LEVEL_HEIGHT ||
           point.z < bounds.minZ || point.z > bounds.maxZ;
}

bool InAnyObstacle(const Level& level, const Vector3& point, float halfSize) {
    for (int16_t index = 0;
         index < level.ObstacleCount && static_cast<size_t>(index) < level.Obstacles.size(); ++index) {
        if (InSquare(point, level.Obstacles[static_cast<size_t>(index)], halfSize)) {
            return true;
        }
    }
    return false;
}

}  // namespace

ShotResult TraceShotStep(Round& round, const Bot& bot, const Level& level, const Vector3& point,
                         float halfSize) {
    MarkWindows(round, point);
    // The bot comes before the level, so a point below the floor inside the
    // bot's square still hits.
    if (point.y < LEVEL_HEIGHT && InSquare(point, bot.Position, halfSize)) {
        return ShotResult::HitBot;
    }
    if (OutsideLevel(level, point) || InAnyObstacle(level, point, halfSize)) {
        return ShotResult::Stopped;
    }
    return ShotResult::GoesOn;
}

ShotResult TraceShot(Round& round, const Bot& bot, const Level& level, const Vector3& eye,
                     const Vector3& lookDir) {
    Vector3 point = eye;
    for (int step = 0; step < MAX_RAY_STEPS; ++step) {
        const ShotResult result = TraceShotStep(round, bot, level, point, SHOT_HALF_SIZE);
        if (result != ShotResult::GoesOn) {
            return result;
        }
        VectorAdd(point, point, lookDir);
    }
    return ShotResult::Stopped;
}
