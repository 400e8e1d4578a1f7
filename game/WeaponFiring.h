#pragma once
// Firing: the fire button, and one frame of firing with the muzzle flash
// and view jolt, the drain of bullets, the ejected bullet and the shot at
// the bot.
#include "engine/platform/Platform.h"
#include "game/Player.h"
#include "game/Round.h"
#include "game/Surroundings.h"
#include "game/Weapon.h"

// Mouse button 0 starts and stops firing (the second half of ProcessMouse).
void FireButton(Weapon& weapon, Player& player, Zi3v& engine, const platform::MouseState& mouse);
// One frame in state Firing: the shot comes back as the outcome, with
// whether the round pays for it and whether it was the last.
WeaponOutcome FireWeapon(Weapon& weapon, Player& player, const Round& round, const Surroundings& around,
                         Zi3v& engine);
