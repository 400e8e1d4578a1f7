#pragma once
// The highscore table on screen.
#include <cstdint>

#include "engine/Zi3v.h"

// Draws the table onto the visible surface and waits for Escape. Gives up
// at once when the file cannot be opened.
void ShowHighscore(Zi3v& engine, int16_t ThisScore, bool ShowThisGame, int16_t NewEntryRank);
