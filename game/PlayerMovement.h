#pragma once
// Walking with the arrow keys, looking with the mouse, Escape.
#include "engine/Types.h"
#include "engine/platform/Platform.h"
#include "game/Game.h"

// True when Escape was pressed, returned only after it has been released.
bool MovePlayer(Game& game, const Vector3& LookDir);
// The walking angle for the arrow keys that are down, or -1.
float KeyDirection(const platform::KeyboardState& keys);
// Mouse look, then the fire-button step with the same mouse state.
void ProcessMouse(Game& game);
