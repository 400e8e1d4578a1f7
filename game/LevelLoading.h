#pragma once
// Loading every mesh of the level before a game, and putting the level data
// and every per-game value back to its start.
#include "game/Game.h"

void LoadLevelObjects(Game& game, bool FirstGame);
// Passes any failure to its caller; what was read before it stays.
void ResetGame(Game& game);
