#pragma once
// The pieces of the weapon update, shared between its source files.
#include <cstdint>

#include "engine/Types.h"
#include "game/Game.h"

// State 0: takes the pickup when it is back and within reach.
void TakePickup(Game& game);
// State 3: flash, drain, ejection, and the shot at the bot.
void FireWeapon(Game& game, const Vector3& lookDir, int32_t frameNumber);
// Traces the ray from the eye along the look direction; the first result
// other than SHOT_GOES_ON.
int16_t TraceShot(Game& game, const Vector3& lookDir);
// Puts a spent bullet into slot BulletCount.
void EjectBullet(Game& game);
// Light 0 of the held weapon mesh; a mesh without lights is a failure.
LightRecord HeldWeaponLight(const Game& game);
// Flash slot off and the eye back at rest height.
void CalmWeapon(Game& game);
