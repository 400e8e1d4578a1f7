// Walking with the arrow keys relative to the view, sliding along walls,
// and Escape, which ends the game once the key is let go.
#include "game/PlayerMovement.h"

#include "engine/Math.h"
#include "engine/platform/RoundPace.h"
#include "game/Bot.h"
#include "game/Collision.h"
#include "game/Keyboard.h"
#include "game/Level.h"

namespace {

constexpr float WALK_SPEED = 6.0f;
constexpr float PLAYER_RADIUS = 2.0f;
constexpr float NO_WALKING = -1.0f;

struct KeyRule {
    int first;
    int second;  // 0 when one key decides
    float angle;
};

// The first rule whose keys are all down decides, so opposite keys held
// together resolve to the direction listed first.
constexpr KeyRule KEY_RULES[] = {
    {platform::KEY_UP, platform::KEY_LEFT, 0.785375f},
    {platform::KEY_LEFT, platform::KEY_DOWN, 2.356125f},
    {platform::KEY_DOWN, platform::KEY_RIGHT, 3.926875f},
    {platform::KEY_RIGHT, platform::KEY_UP, 5.497625f},
    {platform::KEY_RIGHT, 0, 4.71225f},
    {platform::KEY_DOWN, 0, PI_VALUE},
    {platform::KEY_LEFT, 0, HALF_PI_VALUE},
    {platform::KEY_UP, 0, 0.0f},
};

void StopWalkSound(Zi3v& engine) {
    engine.Audio().Stop(GameSound::Walk);
    engine.Audio().Rewind(GameSound::Walk);
}

// Holding Escape freezes the game until the key is let go, so the key
// cannot leak into the menu. Every pass is a record of the round: each
// rests first, so that a hold makes a few hundred a second on any machine,
// and after the longest hold a round records the wait gives up with the
// key still down. True when the key was let go.
bool WaitForEscapeRelease(Zi3v& engine, platform::KeyboardState& keys) {
    platform::WindowSystem& windows = engine.Platform().Windows();
    for (uint32_t pass = 0; pass < platform::MAX_HELD_KEY_PASSES; ++pass) {
        windows.RestBeforeNextPass();
        windows.ProcessEvents();
        engine.Input().ReadKeyboard(keys);
        if (!KeyDown(keys, platform::KEY_ESCAPE)) {
            return true;
        }
    }
    return false;
}

// The flattened look direction turned by the walking angle, at walking
// speed for this frame.
Vector3 WalkStep(const Round& round, const Vector3& lookDir, float angle) {
    Vector3 flat = lookDir;
    flat.y = 0.0f;
    VectorNormalize(flat);
    Vector3 step = RotateVector(flat, EulerAngles{0.0f, angle, 0.0f});
    VectorScale(step, step, WALK_SPEED * round.FrameTime);
    return step;
}

// The step as taken, and how many axes the walls and the bot blocked.
struct TakenStep {
    Vector3 step;
    int blockedAxes = 0;
};

// Applies the step to the player's position. With one axis blocked the
// rest of the step is brought back to full speed; a step that had nothing
// on the free axis stays zero, so the player stands still.
TakenStep TakeStep(Player& player, const Round& round, const Surroundings& around, Vector3 step) {
    const Vector3 oldPos = player.Position;
    VectorAdd(player.Position, player.Position, step);
    const MovementFlags flags =
        CheckMove(around.level, {oldPos, player.Position, PLAYER_RADIUS}, nullptr, &around.bot);
    int blockedAxes = 0;
    if (flags.x == 0.0f) {
        step.x = 0.0f;
        player.Position = oldPos;
        ++blockedAxes;
    }
    if (flags.z == 0.0f) {
        step.z = 0.0f;
        player.Position = oldPos;
        ++blockedAxes;
    }
    if (blockedAxes == 1) {
        VectorNormalize(step);
        VectorScale(step, step, WALK_SPEED * round.FrameTime);
        VectorAdd(player.Position, player.Position, step);
    }
    return {step, blockedAxes};
}

}  // namespace

float KeyDirection(const platform::KeyboardState& keys) {
    for (const KeyRule& rule : KEY_RULES) {
        if (KeyDown(keys, rule.first) && (rule.second == 0 || KeyDown(keys, rule.second))) {
            return rule.angle;
        }
    }
    return NO_WALKING;
}

// A sound that fails does so after the player and the eye have moved; the
// failure reaches the frame, which ends the game as it does for Escape.
WalkOutcome MovePlayer(Player& player, const Round& round, const Surroundings& around, Zi3v& engine) {
    platform::KeyboardState keys = {};
    engine.Input().ReadKeyboard(keys);
    if (KeyDown(keys, platform::KEY_ESCAPE)) {
        const bool released = WaitForEscapeRelease(engine, keys);
        return {true, !released, std::nullopt};
    }
    const float angle = KeyDirection(keys);
    if (angle == NO_WALKING) {
        StopWalkSound(engine);
        return {};
    }
    const TakenStep taken = TakeStep(player, round, around, WalkStep(round, player.LookDir, angle));
    VectorAdd(player.Eye, player.Eye, taken.step);
    if (taken.blockedAxes == 2) {
        StopWalkSound(engine);
    } else {
        engine.Audio().Play(GameSound::Walk);
    }
    return {false, false, taken.step};
}
