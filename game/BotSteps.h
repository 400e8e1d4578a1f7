#pragma once
// The pieces of the bot update, shared between its source files.
#include <cstdint>

#include "game/Game.h"

// Key frame Index of the bot's animation: 0 standing, 1 right foot
// forward, 2 left foot forward, 3 dead.
Zi3vObject* BotKeyFrame(Game& game, int16_t index);
// Starts a turn toward BotTargetYaw with a new walk limit and the standing
// key frame shown.
void StartBotTurn(Game& game);
void WalkBot(Game& game);
