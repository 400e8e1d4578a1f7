#pragma once
// The muzzle flash: the held weapon's own light, moved to the weapon and
// switched on every other frame while firing (WeaponFiring.cpp).
#include "engine/Types.h"
#include "engine/Zi3v.h"
#include "game/Player.h"
#include "game/Weapon.h"

// Light 0 of the held weapon mesh; a mesh without lights is a failure.
LightRecord HeldWeaponLight(const Weapon& weapon);
// The light with its colours scaled by `strength` (0 to 1), alpha kept.
LightRecord DimmedLight(LightRecord light, float strength);
// Flash slot off and the eye back at rest height.
void CalmWeapon(const Weapon& weapon, Player& player, Zi3v& engine);
