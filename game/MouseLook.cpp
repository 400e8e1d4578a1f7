// Turning the view with the mouse; the same mouse read then drives the
// fire button.
#include "engine/Math.h"
#include "game/PlayerMovement.h"
#include "game/WeaponFiring.h"

namespace {

constexpr float RADIANS_PER_COUNT = TWO_PI_VALUE / 1024.0f;
constexpr float PITCH_LIMIT = 1.0f;

// Mouse forward (negative y) looks up, mouse right turns right. The yaw is
// brought back by one turn at most, which is all one frame can need.
void TurnView(EulerAngles& view, const platform::MouseState& mouse) {
    view.x = view.x - static_cast<float>(mouse.y) * RADIANS_PER_COUNT;
    view.y = view.y - static_cast<float>(mouse.x) * RADIANS_PER_COUNT;
    if (view.x > PITCH_LIMIT) {
        view.x = PITCH_LIMIT;
    }
    if (view.x < -PITCH_LIMIT) {
        view.x = -PITCH_LIMIT;
    }
    if (view.y > TWO_PI_VALUE) {
        view.y -= TWO_PI_VALUE;
    }
    if (view.y < 0.0f) {
        view.y += TWO_PI_VALUE;
    }
}

}  // namespace

void ProcessMouse(Player& player, Weapon& weapon, Zi3v& engine) {
    platform::MouseState mouse;
    Required(engine.Mouse).Read(mouse);
    TurnView(player.View, mouse);
    FireButton(weapon, player, engine, mouse);
}
