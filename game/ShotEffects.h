#pragma once
// What a frame of the weapon does to the round and the bot, applied by the
// frame once the weapon's step has returned: the cost of firing, the window
// bonus and the hit that may add up to a frag.
#include "game/Bot.h"
#include "game/Round.h"
#include "game/Weapon.h"

// In this order: the round pays for a fired bullet (never below 0 points),
// the windows the ray passed are marked, and a bot on the ray is hit. True
// when that hit fragged the bot.
bool ApplyShot(const WeaponOutcome& outcome, Round& round, Bot& bot);
