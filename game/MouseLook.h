#pragma once
// Turning the view with the mouse; the same mouse read then drives the
// fire button.
#include "engine/Zi3v.h"
#include "game/Player.h"
#include "game/Weapon.h"

// Mouse look, then the fire-button step with the same mouse state.
void ProcessMouse(Player& player, Weapon& weapon, Zi3v& engine);
