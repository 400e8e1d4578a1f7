#pragma once
// Walking with the arrow keys, looking with the mouse, Escape.
#include "engine/Types.h"
#include "engine/Zi3v.h"
#include "engine/platform/Platform.h"
#include "game/Bot.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/Round.h"
#include "game/Weapon.h"

// True when Escape was pressed, returned only after it has been released.
// The held weapon is carried along with the step (CarryHeldWeapon).
bool MovePlayer(Player& player, Weapon& weapon, const Round& round, const Level& level, const Bot& bot,
                Zi3v& engine, const Vector3& LookDir);
// The walking angle for the arrow keys that are down, or -1.
float KeyDirection(const platform::KeyboardState& keys);
// Mouse look, then the fire-button step with the same mouse state.
void ProcessMouse(Player& player, Weapon& weapon, Zi3v& engine);
