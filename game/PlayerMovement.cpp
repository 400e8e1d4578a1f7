// Walking with the arrow keys relative to the view, sliding along walls,
// and Escape, which ends the game once the key is let go.
#include "game/PlayerMovement.h"

#include "engine/Math.h"
#include "game/Collision.h"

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

bool IsDown(const platform::KeyboardState& keys, int code) { return keys[static_cast<size_t>(code)] != 0; }

void StopWalkSound(Game& game) {
    platform::SoundBuffer& walk = Required(game.Engine.WalkSound);
    walk.Stop();
    walk.SetCurrentPosition(0);
}

// Holding Escape freezes the game until the key is let go, so the key
// cannot leak into the menu.
void WaitForEscapeRelease(Game& game, platform::InputDevice& keyboard, platform::KeyboardState& keys) {
    do {
        game.Engine.DX().Windows().ProcessEvents();
        keyboard.GetDeviceStateKeyboard(keys);
    } while (IsDown(keys, platform::KEY_ESCAPE));
}

// The flattened look direction turned by the walking angle, at walking
// speed for this frame.
Vector3 WalkStep(const Game& game, const Vector3& lookDir, float angle) {
    Vector3 flat = lookDir;
    flat.y = 0.0f;
    VectorNormalize(flat);
    Vector3 step = RotateVector(flat, EulerAngles{0.0f, angle, 0.0f});
    VectorScale(step, step, WALK_SPEED * game.FrameTime);
    return step;
}

// Applies the step to PlayerPos; returns the step actually taken and the
// number of blocked axes. With one axis blocked the rest of the step is
// brought back to full speed; a step that had nothing on the free axis
// stays zero, so the player stands still.
Vector3 TakeStep(Game& game, Vector3 step, int& blockedAxes) {
    const Vector3 oldPos = game.PlayerPos;
    VectorAdd(game.PlayerPos, game.PlayerPos, step);
    const MovementFlags flags = CheckMove(game, oldPos, game.PlayerPos, PLAYER_RADIUS, false, true);
    blockedAxes = 0;
    if (flags.x == 0.0f) {
        step.x = 0.0f;
        game.PlayerPos = oldPos;
        ++blockedAxes;
    }
    if (flags.z == 0.0f) {
        step.z = 0.0f;
        game.PlayerPos = oldPos;
        ++blockedAxes;
    }
    if (blockedAxes == 1) {
        VectorNormalize(step);
        VectorScale(step, step, WALK_SPEED * game.FrameTime);
        VectorAdd(game.PlayerPos, game.PlayerPos, step);
    }
    return step;
}

}  // namespace

float KeyDirection(const platform::KeyboardState& keys) {
    for (const KeyRule& rule : KEY_RULES) {
        if (IsDown(keys, rule.first) && (rule.second == 0 || IsDown(keys, rule.second))) {
            return rule.angle;
        }
    }
    return NO_WALKING;
}

bool MovePlayer(Game& game, const Vector3& LookDir) {
    platform::InputDevice& keyboard = Required(game.Engine.Keyboard);
    platform::KeyboardState keys = {};
    keyboard.GetDeviceStateKeyboard(keys);
    if (IsDown(keys, platform::KEY_ESCAPE)) {
        WaitForEscapeRelease(game, keyboard, keys);
        return true;
    }
    const float angle = KeyDirection(keys);
    if (angle == NO_WALKING) {
        StopWalkSound(game);
        return false;
    }
    int blockedAxes = 0;
    const Vector3 step = TakeStep(game, WalkStep(game, LookDir, angle), blockedAxes);
    VectorAdd(game.EyePos, game.EyePos, step);
    if (blockedAxes == 2) {
        StopWalkSound(game);
    } else {
        Required(game.Engine.WalkSound).Play(platform::SOUND_PLAY_LOOPING);
    }
    // The held weapon keeps its place in front of the moved camera.
    if (game.WeaponState != WEAPON_NONE) {
        VectorAdd(game.HeldWeaponPos, game.HeldWeaponPos, step);
        game.HeldWeapon.MoveTo(game.HeldWeaponPos);
    }
    return false;
}
