// The instant shot ray: points one unit apart from the eye along the look
// direction, each classified against the windows, the bot, the level and
// the obstacles.
#include "engine/Math.h"
#include "game/Collision.h"
#include "game/Weapon.h"
#include "game/WeaponSteps.h"

namespace {

constexpr float SHOT_HALF_SIZE = 0.4f;
constexpr float WINDOW_HALF_SIZE = 1.0f;
const Vector3 WINDOWS[2] = {{3.5f, 0.0f, 12.5f}, {3.5f, 0.0f, 57.5f}};
constexpr float WINDOW_BONUS_DEADLINE = 10.0f;
constexpr float WINDOW_BONUS_POINTS = 100.0f;
constexpr float LEVEL_HEIGHT = 3.0f;
// A valid look direction reaches the level bounds within a few hundred
// steps; this only stops a ray whose direction cannot reach them.
constexpr int MAX_RAY_STEPS = 100000;

// Windows have no height and are marked by any ray point, even one that
// then stops the ray. The bonus needs a newly set flag, so it comes once.
void MarkWindows(Game& game, const Vector3& point) {
    bool newlyMarked = false;
    for (size_t window = 0; window < 2; ++window) {
        if (InSquare(point, WINDOWS[window], WINDOW_HALF_SIZE) && !game.WindowPassed[window]) {
            game.WindowPassed[window] = true;
            newlyMarked = true;
        }
    }
    if (newlyMarked && game.Elapsed < WINDOW_BONUS_DEADLINE && game.WindowPassed[0] && game.WindowPassed[1]) {
        game.Score += WINDOW_BONUS_POINTS;
        game.MessageTimer = 0.0f;
        game.MessageVisible = true;
        game.MessageText = "WINDOW SPECIAL: + 100";
    }
}

bool OutsideLevel(const Game& game, const Vector3& point) {
    const LevelBoundsValue& bounds = game.LevelBounds;
    return point.x < bounds.minX || point.x > bounds.maxX || point.y < 0.0f || point.y > LEVEL_HEIGHT ||
           point.z < bounds.minZ || point.z > bounds.maxZ;
}

bool InAnyObstacle(const Game& game, const Vector3& point, float halfSize) {
    for (int16_t index = 0; index < game.ObstacleCount && static_cast<size_t>(index) < game.Obstacles.size();
         ++index) {
        if (InSquare(point, game.Obstacles[static_cast<size_t>(index)], halfSize)) {
            return true;
        }
    }
    return false;
}

}  // namespace

int16_t TraceShotStep(Game& game, const Vector3& point, float halfSize) {
    MarkWindows(game, point);
    // The bot comes before the level, so a point below the floor inside the
    // bot's square still hits.
    if (point.y < LEVEL_HEIGHT && InSquare(point, game.BotPos, halfSize)) {
        return SHOT_HIT_BOT;
    }
    if (OutsideLevel(game, point) || InAnyObstacle(game, point, halfSize)) {
        return SHOT_STOPPED;
    }
    return SHOT_GOES_ON;
}

int16_t TraceShot(Game& game, const Vector3& lookDir) {
    Vector3 point = game.EyePos;
    for (int step = 0; step < MAX_RAY_STEPS; ++step) {
        const int16_t result = TraceShotStep(game, point, SHOT_HALF_SIZE);
        if (result != SHOT_GOES_ON) {
            return result;
        }
        VectorAdd(point, point, lookDir);
    }
    return SHOT_STOPPED;
}
