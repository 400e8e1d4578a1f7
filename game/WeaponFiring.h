#pragma once
// Firing: the fire button, and one frame of firing with the muzzle flash
// and view jolt, the drain of bullets and score, the ejected bullet and the
// shot at the bot.
#include <cstdint>

#include "engine/Types.h"
#include "engine/platform/Platform.h"
#include "game/Bot.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/Round.h"
#include "game/Weapon.h"

// Mouse button 0 starts and stops firing (the second half of ProcessMouse).
void FireButton(Weapon& weapon, Player& player, Zi3v& engine, const platform::MouseState& mouse);
// One frame in state Firing.
void FireWeapon(Weapon& weapon, Player& player, Bot& bot, Round& round, const Level& level, Zi3v& engine,
                const Vector3& lookDir, int32_t frameNumber);
