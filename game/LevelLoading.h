#pragma once
// Loading every mesh of the level before a game.
#include "game/Game.h"

void LoadLevelObjects(Game& game, bool FirstGame);
