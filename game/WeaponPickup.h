#pragma once
// The weapon lying in the level: it spins, can be taken once it has been
// back for a moment, and then moves to a new free spot.
#include "engine/platform/Platform.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/Round.h"
#include "game/Weapon.h"

// Takes the pickup when it is back and within reach.
void TakePickup(Weapon& weapon, const Player& player, const Level& level, platform::RandomSource& random);
void SpinWeaponPickup(Weapon& weapon, const Round& round);
