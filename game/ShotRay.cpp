// The instant shot ray: points one unit apart from the eye along the look
// direction, each classified against the bot, the level and the obstacles,
// and noting the windows it passes.
#include "game/ShotRay.h"

#include <algorithm>

#include "engine/Math.h"
#include "game/Bot.h"
#include "game/Collision.h"
#include "game/Level.h"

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
    return std::any_of(level.Obstacles.begin(), level.Obstacles.end(),
                       [&](const Vector3& obstacle) { return InSquare(point, obstacle, halfSize); });
}

// Windows have no height and are noted at every point, even one that then
// stops the ray.
void NoteWindows(WindowFlags& passed, const Vector3& point) {
    const WindowFlags inside = WindowsAt(point);
    for (size_t window = 0; window < passed.size(); ++window) {
        passed[window] = passed[window] || inside[window];
    }
}

}  // namespace

ShotResult TraceShotStep(const Surroundings& around, const Vector3& point, float halfSize) {
    // The bot comes before the level, so a point below the floor inside the
    // bot's square still hits.
    if (point.y < LEVEL_HEIGHT && InSquare(point, around.bot.Position, halfSize)) {
        return ShotResult::HitBot;
    }
    if (OutsideLevel(around.level, point) || InAnyObstacle(around.level, point, halfSize)) {
        return ShotResult::Stopped;
    }
    return ShotResult::GoesOn;
}

ShotOutcome TraceShot(const Surroundings& around, const Vector3& eye, const Vector3& lookDir) {
    ShotOutcome outcome;
    Vector3 point = eye;
    for (int step = 0; step < MAX_RAY_STEPS; ++step) {
        NoteWindows(outcome.windowsPassed, point);
        const ShotResult result = TraceShotStep(around, point, SHOT_HALF_SIZE);
        if (result != ShotResult::GoesOn) {
            outcome.hitBot = result == ShotResult::HitBot;
            return outcome;
        }
        VectorAdd(point, point, lookDir);
    }
    return outcome;
}
