#pragma once
// The Replays folder beside Data in the save folder (engine/SaveLocation.h):
// the last round's replay, and the replay of every round in the highscore
// table, tied to its entry by the index file. The folder holds nothing
// else: a replay goes when its round leaves the table, and whatever the
// index does not name is cleared away when the table is settled. The files
// follow the saves' rules (files/DurableFile.h).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/HighscoreTable.h"

namespace replay {

inline constexpr const char* REPLAYS_FOLDER_NAME = "Replays";
inline constexpr const char* LAST_ROUND_FILE_NAME = "Last.tvxreplay";
inline constexpr const char* INDEX_FILE_NAME = "Index";

// One line of the index: the table entry and its replay, or none.
struct IndexEntry {
    std::string name;
    int16_t score = 0;
    std::string file;
};

class ReplayStore {
public:
    explicit ReplayStore(const std::string& saveDirectory);

    const std::string& Folder() const { return folder; }
    std::string LastRoundPath() const;
    // Makes the folder when missing; a failure is left to the writes.
    void Prepare() const;

    // Brings the index and the entries' replays in line with the table as
    // written after a round. The entry at `rank` (when not -1) is that
    // round's, and gets a copy of the last round's replay when
    // `lastRoundIsThisRound`. Run while the highscore table's lock is held.
    void Settle(const HighscoreTable& table, int16_t rank, bool lastRoundIsThisRound) const;

    // The recording of a round whose program was killed (SIGKILL, a power
    // cut) is left as the temporary file beside the last round's replay,
    // without its end. The newest such file of a process that is gone
    // becomes the last round's replay when it is newer than that; true
    // when one did. Run while the highscore table's lock is held, as the
    // program starts.
    bool RecoverKilledRound() const;

    // The index as it stands; empty when there is none or it cannot be read.
    std::vector<IndexEntry> ReadIndex() const;
    // Where the index says each entry of `table` has its round's replay;
    // empty for an entry without one, or when the index's line for it
    // names another entry (a table written by another copy of the game).
    std::array<std::string, HIGHSCORE_ENTRIES> EntryReplays(const HighscoreTable& table) const;

private:
    std::string folder;
};

// RecoverKilledRound in the save folder of `engine`, under the highscore
// table's lock. A failure is printed, never thrown: the game starts anyway.
void RecoverKilledRound(const Zi3v& engine);

}  // namespace replay
