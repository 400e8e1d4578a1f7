/*
 * Steers the player from the live game state, which it holds by reference and only reads. ReadKeys
 * picks a target through WalkTarget and holds down at most one walking key, while ReadMouse
 * independently turns the view towards the bot and decides whether to fire.
 */
#include "Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

using namespace platform;

namespace bench {

namespace {

constexpr float RADIANS_PER_COUNT = TWO_PI_VALUE / 1024.0f;
// At most about 4 degrees a frame: a visible turn, not a jump.
constexpr int MAX_TURN_COUNTS = 12;
// In radians, about 8 mouse counts, so the aim can settle within it despite whole counts.
constexpr float AIMED = 0.05f;
constexpr float PICKUP_REACHED = 0.4f;
constexpr float CLOSE_TO_BOT = 9.0f;
const Vector3 FORWARD = {0.0f, 0.0f, 1.0f};

struct WalkKey {
    int code;
    float angle;
};
// The single keys of the movement rules with their turn of the view.
constexpr WalkKey WALK_KEYS[] = {
    {KEY_UP, 0.0f}, {KEY_LEFT, HALF_PI_VALUE}, {KEY_DOWN, PI_VALUE}, {KEY_RIGHT, 4.71225f}};

// Brings an angle into the range from -pi to pi, so a turn takes the shorter way round: 350
// degrees becomes -10.
float Wrapped(float angle) {
    while (angle > PI_VALUE) {
        angle -= TWO_PI_VALUE;
    }
    while (angle < -PI_VALUE) {
        angle += TWO_PI_VALUE;
    }
    return angle;
}

int Counts(float radians) {
    return std::clamp(static_cast<int>(std::lround(radians / RADIANS_PER_COUNT)), -MAX_TURN_COUNTS,
                      MAX_TURN_COUNTS);
}

bool BotStands(const Game& game) { return BotCanBeHit(game.bot); }

}  // namespace

Autopilot::Autopilot(const Game& game) : game(game) {
    // Turning the forward vector by a quarter shows which way positive yaw goes, so the sign
    // follows RotateVector's own convention.
    yawSense = RotateVector(FORWARD, EulerAngles{0.0f, HALF_PI_VALUE, 0.0f}).x > 0.0f ? 1.0f : -1.0f;
}

float Autopilot::YawToBot() const {
    const float dx = game.bot.Position.x - game.player.Eye.x;
    const float dz = game.bot.Position.z - game.player.Eye.z;
    return Wrapped(std::atan2(yawSense * dx, dz) - game.player.View.y);
}

// Without a weapon the pickup, with one the bot until close enough.
Vector3 Autopilot::WalkTarget(bool& walk) const {
    if (game.weapon.State == WeaponState::None) {
        // Both axes must be within reach, which makes the arrival area a square; height is
        // ignored.
        walk = !(std::fabs(game.player.Position.x - game.weapon.PickupPos.x) < PICKUP_REACHED &&
                 std::fabs(game.player.Position.z - game.weapon.PickupPos.z) < PICKUP_REACHED);
        return game.weapon.PickupPos;
    }
    const float dx = game.bot.Position.x - game.player.Position.x;
    const float dz = game.bot.Position.z - game.player.Position.z;
    walk = BotStands(game) && dx * dx + dz * dz > CLOSE_TO_BOT * CLOSE_TO_BOT;
    return game.bot.Position;
}

void Autopilot::ReadKeys(KeyboardState& keys) {
    keys.fill(0);
    bool walk = false;
    const Vector3 target = WalkTarget(walk);
    if (!walk) {
        return;
    }
    // Dropping the pitch and normalizing leaves the walking direction at full length when the
    // player looks up or down.
    Vector3 flat = RotateVector(FORWARD, game.player.View);
    flat.y = 0.0f;
    VectorNormalize(flat);
    const float dx = target.x - game.player.Position.x;
    const float dz = target.z - game.player.Position.z;
    const WalkKey* best = &WALK_KEYS[0];
    float bestDot = -1e30f;
    for (const WalkKey& key : WALK_KEYS) {
        const Vector3 step = RotateVector(flat, EulerAngles{0.0f, key.angle, 0.0f});
        // The target vector needs no normalizing, since its length scales all four products alike
        // and leaves their order unchanged.
        const float dot = step.x * dx + step.z * dz;
        if (dot > bestDot) {
            bestDot = dot;
            best = &key;
        }
    }
    keys[static_cast<size_t>(best->code)] = 0x80;
}

// The view turns by minus the mouse's x and y counts.
void Autopilot::ReadMouse(MouseState& mouse) {
    mouse = MouseState{};
    const float yawError = YawToBot();
    mouse.x = -Counts(yawError);
    // Brings the pitch back towards level, by at most 12 counts a frame.
    mouse.y = Counts(game.player.View.x);
    const bool armed = game.weapon.State == WeaponState::Ready || game.weapon.State == WeaponState::Firing;
    // The error was measured before this frame's turn, so firing depends on the view as it stands
    // now.
    mouse.buttons[0] = armed && BotStands(game) && std::fabs(yawError) < AIMED ? 0x80 : 0;
}

}  // namespace bench
