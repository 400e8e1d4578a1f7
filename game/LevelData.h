#pragma once
// The three level data files. Each value goes into the game as soon as it
// is read, so a short file leaves everything after its end untouched.
#include "game/Game.h"

// "\Data\Startup.dat": player, view, pickup and bot placement.
void ReadStartPlacement(Game& game);
// "\Data\Size.dat": the walkable rectangle.
void ReadLevelBounds(Game& game);
// "\Data\Collission.dat": the obstacle points.
void ReadObstacles(Game& game);
