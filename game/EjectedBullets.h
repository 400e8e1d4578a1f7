#pragma once
// Spent bullets thrown from the weapon. Their drift and fall are distances
// per frame, not per second, so their flight follows the frame rate.
#include "engine/Types.h"
#include "engine/platform/Platform.h"
#include "game/Round.h"
#include "game/Weapon.h"

// Puts a spent bullet into slot BulletCount, thrown from the held weapon
// turned by the view.
void EjectBullet(Weapon& weapon, const EulerAngles& view, platform::Platform& platform);
void MoveEjectedBullets(Weapon& weapon, const Round& round);
