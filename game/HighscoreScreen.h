#pragma once
// The highscore table on screen.
#include <cstdint>

#include "engine/Zi3v.h"
#include "game/WorldTableLink.h"

// Draws the table onto the visible surface and waits for Escape. Gives up
// at once when the file cannot be opened. With `world`, the line under the
// table says where the game stands in the world table, and follows the
// news while the screen waits.
void ShowHighscore(Zi3v& engine, int16_t ThisScore, bool ShowThisGame, int16_t NewEntryRank,
                   const WorldTableLink* world = nullptr);
