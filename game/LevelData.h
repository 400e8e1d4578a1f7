#pragma once
// The three level data files. Each value goes into the game as soon as it
// is read, so a short file leaves everything after its end untouched.
#include "engine/Zi3v.h"
#include "game/Bot.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/Weapon.h"

// "\Data\Startup.dat": player, view, pickup and bot placement.
void ReadStartPlacement(const Zi3v& engine, Player& player, Weapon& weapon, Bot& bot);
// "\Data\Size.dat": the walkable rectangle.
void ReadLevelBounds(const Zi3v& engine, Level& level);
// "\Data\Collission.dat": the obstacle points.
void ReadObstacles(const Zi3v& engine, Level& level);
