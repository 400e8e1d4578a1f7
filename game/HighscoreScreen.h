#pragma once
// The highscore table on screen.
#include <cstdint>
#include <memory>

#include "engine/Zi3v.h"
#include "game/TableReplays.h"
#include "game/WorldTableLink.h"

// What the screen needs to let the player watch the table's rounds.
struct HighscoreWatching {
    // Null when the program keeps no replays: the screen only waits for
    // Escape.
    TableReplays* replays = nullptr;
    // The picture the screen is cleared with when a watched round is over.
    std::shared_ptr<platform::Surface> background;
};

// Draws the table onto the visible surface and waits for Escape. Gives up
// at once when the file cannot be opened. With `world`, the line under the
// table says where the game stands in the world table, and follows the
// news while the screen waits. With replays, Up and Down mark an entry
// whose round is on record with ">" and Return watches it; the table is
// drawn again when the watching is over, with a line saying why when the
// round could not be shown.
void ShowHighscore(Zi3v& engine, int16_t ThisScore, bool ShowThisGame, int16_t NewEntryRank,
                   const WorldTableLink* world = nullptr, const HighscoreWatching& watching = {});
