#pragma once
// The table of the five best results in "\Data\Highscore.dat": ten records
// of 16 bytes, a name record and a score record for each entry. The names'
// encoding is in files/HighscoreName.h, the screen in HighscoreScreen.h.
#include <array>
#include <cstdint>
#include <string>

#include "engine/Zi3v.h"
#include "files/DurableFile.h"
#include "files/HighscoreName.h"
#include "game/RoundObserver.h"

inline constexpr int HIGHSCORE_ENTRIES = 5;

// Index 0 is the best entry; among equal scores the older one stands above.
struct HighscoreTable {
    std::array<std::string, HIGHSCORE_ENTRIES> HighscoreNames;
    std::array<int16_t, HIGHSCORE_ENTRIES> HighscoreScores = {};
};

// Both hold the lock file "Highscore.dat.lock" beside the table (see
// FileLock), so a table that another copy of the game is saving is read
// whole.
// The lock itself, for what else must not interleave with another copy of
// the game saving the table.
FileLock LockHighscoreTable(const Zi3v& engine);
// Creates an empty file when there is none, as opening it always did.
// Throws PlatformError when the file can be neither opened nor created.
HighscoreTable ReadHighscoreTable(const Zi3v& engine);
// Replaces the file as a whole (see WriteFileDurably): a failed or
// interrupted write leaves the previous table intact.
void WriteHighscoreTable(const Zi3v& engine, const HighscoreTable& table);

// Enters the score below every entry that is at least as good and writes the
// table back, holding the lock from the read to the write. `table` is the
// caller's working copy: when the file cannot be read the update works on
// it as it was and writes nothing. Returns the new entry's index once the
// table with it is saved, or -1 when the score is not good enough or the
// table was not saved. An observer hears of the saved table before the
// lock is let go (RoundObserver::HighscoreSettled).
int16_t UpdateHighscore(Zi3v& engine, HighscoreTable& table, const std::string& PlayerName, int16_t Score,
                        RoundObserver* observer = nullptr);
