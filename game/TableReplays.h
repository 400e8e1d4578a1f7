#pragma once
// The rounds of the highscore table kept as replays, as the highscore
// screen sees them: the replays and their viewer live elsewhere, and the
// program installs them (Game::LinkTableReplays).
#include <array>
#include <cstdint>
#include <string>

#include "game/HighscoreTable.h"

class TableReplays {
public:
    virtual ~TableReplays() = default;
    // For each entry of `table`, whether its round's replay is on record.
    virtual std::array<bool, HIGHSCORE_ENTRIES> OnRecord(const HighscoreTable& table) const = 0;
    // Shows the round of entry `entry` on the game's own engine, steered by
    // the viewer's keys until it ends or Escape, then puts back everything
    // the session carries from one game to the next. Empty when it was
    // shown; otherwise one short line saying why it could not be.
    virtual std::string Watch(const HighscoreTable& table, int16_t entry) = 0;
};
