// Walking with the arrow keys relative to the view, sliding along walls,
// and Escape, which ends the game once the key is let go.
#include "game/PlayerMovement.h"

#include "engine/Math.h"
#include "game/Collision.h"
#include "game/Keyboard.h"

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
    platform::SoundEffect& walk = Required(engine.WalkSound);
    walk.Stop();
    walk.Rewind();
}

// Holding Escape freezes the game until the key is let go, so the key
// cannot leak into the menu.
void WaitForEscapeRelease(Zi3v& engine, platform::Keyboard& keyboard, platform::KeyboardState& keys) {
    do {
        engine.Platform().Windows().ProcessEvents();
        keyboard.Read(keys);
    } while (KeyDown(keys, platform::KEY_ESCAPE));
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

// Applies the step to the player's position; returns the step actually taken and the
// number of blocked axes. With one axis blocked the rest of the step is
// brought back to full speed; a step that had nothing on the free axis
// stays zero, so the player stands still.
Vector3 TakeStep(Player& player, const Round& round, const Level& level, const Bot& bot, Vector3 step,
                 int& blockedAxes) {
    const Vector3 oldPos = player.Position;
    VectorAdd(player.Position, player.Position, step);
    const MovementFlags flags = CheckMove(level, oldPos, player.Position, PLAYER_RADIUS, nullptr, &bot);
    blockedAxes = 0;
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
    return step;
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

bool MovePlayer(Player& player, Weapon& weapon, const Round& round, const Level& level, const Bot& bot,
                Zi3v& engine, const Vector3& LookDir) {
    platform::Keyboard& keyboard = Required(engine.Keyboard);
    platform::KeyboardState keys = {};
    keyboard.Read(keys);
    if (KeyDown(keys, platform::KEY_ESCAPE)) {
        WaitForEscapeRelease(engine, keyboard, keys);
        return true;
    }
    const float angle = KeyDirection(keys);
    if (angle == NO_WALKING) {
        StopWalkSound(engine);
        return false;
    }
    int blockedAxes = 0;
    const Vector3 step = TakeStep(player, round, level, bot, WalkStep(round, LookDir, angle), blockedAxes);
    VectorAdd(player.Eye, player.Eye, step);
    if (blockedAxes == 2) {
        StopWalkSound(engine);
    } else {
        Required(engine.WalkSound).PlayLooping();
    }
    CarryHeldWeapon(weapon, step);
    return false;
}
