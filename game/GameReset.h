#pragma once
// Putting the level data and every per-game value back to its start before
// a game.
#include "game/Game.h"

// Passes any failure to its caller; what was read before it stays.
void ResetGame(Game& game);
