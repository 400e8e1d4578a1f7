#pragma once
// The weapon pickup, the held weapon with raising, firing and lowering, the
// shot ray with frags and the window bonus, and the ejected bullets.
#include <cstdint>

#include "engine/Types.h"
#include "engine/platform/Platform.h"
#include "game/Game.h"

enum ShotResult : int16_t {
    SHOT_GOES_ON = 0,
    SHOT_STOPPED = 1,
    SHOT_HIT_BOT = 2,
};

void UpdateWeapon(Game& game, const Vector3& WeaponOffset, const Vector3& LookDir, int32_t FrameNumber);
void MoveEjectedBullets(Game& game);
void SpinWeaponPickup(Game& game);
// The second half of ProcessMouse.
void FireButton(Game& game, const platform::MouseState& mouse);
int16_t TraceShotStep(Game& game, const Vector3& point, float halfSize);
