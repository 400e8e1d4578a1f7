#pragma once
// The walking bot: its step, the turn away from whatever blocks it, the
// walk limit, and the walk cycle blended from the key frames.
#include "engine/platform/Platform.h"
#include "game/Bot.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/Round.h"

// A new walk limit: between 5 and 35 units.
float DrawWalkLimit(platform::RandomSource& random);
// Starts a turn toward TargetYaw with a new walk limit and the standing
// key frame shown.
void StartBotTurn(Bot& bot, platform::RandomSource& random);
void WalkBot(Bot& bot, const Round& round, const Level& level, const Player& player,
             platform::RandomSource& random);
