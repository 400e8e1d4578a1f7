/*
 * Keeps the replay files in step with the highscore table by way of a small text index. Settle()
 * rebuilds the index from the table after a round, carries over the replays of entries that stay,
 * and deletes the files the new index does not name. EntryReplays() reads the index back and
 * believes a line only where its name and score match the table. The store holds nothing but the
 * folder's path and reads the disk anew on each call, so the calls that change files rely on the
 * table's lock.
 */
#include "replay/ReplayStore.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "engine/Zi3v.h"
#include "files/DurableFile.h"

namespace fs = std::filesystem;

namespace replay {

namespace {

// An index with another first line reads as empty. Changing this text therefore unties the old
// replays, and the next Settle() deletes them.
constexpr const char* INDEX_FIRST_LINE = "tarvex replays 1";
// Stands in the index for an entry without a replay. It cannot be taken for a replay's name, since
// those begin with ENTRY_PREFIX.
constexpr const char* NO_FILE = "-";
constexpr const char* ENTRY_PREFIX = "Entry-";
constexpr const char* REPLAY_EXTENSION = ".tvxreplay";

// Names are kept as hexadecimal bytes, so that no character of a name can
// break a line of the index.
std::string Hex(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    // Unsigned, so that the shift gives 0 to 15 for bytes above 127 as well. "A" is 65, which
    // becomes "41".
    for (const unsigned char byte : text) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// The inverse of Hex(): "4a" gives 4 * 16 + 10 = 74, the letter J. Capital digits are refused, an
// empty string gives an empty name, and after a failure `text` may hold the part decoded so far.
bool FromHex(const std::string& hex, std::string& text) {
    if (hex.size() % 2 != 0) {
        return false;
    }
    text.clear();
    for (size_t at = 0; at < hex.size(); at += 2) {
        const auto value = [](char digit) {
            return digit >= '0' && digit <= '9'   ? digit - '0'
                   : digit >= 'a' && digit <= 'f' ? digit - 'a' + 10
                                                  : -1;
        };
        const int high = value(hex[at]);
        const int low = value(hex[at + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        text += static_cast<char>(high * 16 + low);
    }
    return true;
}

// A file name the store itself gives: nothing in it can reach out of the
// folder.
bool IsEntryFileName(const std::string& name) {
    // The length is tested before the ending is compared, because the subtraction below would wrap
    // for a shorter name.
    return name.rfind(ENTRY_PREFIX, 0) == 0 && name.size() > std::string(REPLAY_EXTENSION).size() &&
           name.compare(name.size() - std::string(REPLAY_EXTENSION).size(), std::string::npos,
                        REPLAY_EXTENSION) == 0 &&
           name.find('/') == std::string::npos;
}

// The time in microseconds keeps one process's names apart, the process id those of two processes
// at the same moment.
std::string NewEntryFileName() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::string(ENTRY_PREFIX) +
           std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) + "-" +
           std::to_string(getpid()) + REPLAY_EXTENSION;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw platform::PlatformError("cannot open " + path);
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        throw platform::PlatformError("cannot read " + path);
    }
    return bytes.str();
}

}  // namespace

ReplayStore::ReplayStore(const std::string& saveDirectory)
    : folder((fs::path(saveDirectory) / REPLAYS_FOLDER_NAME).string()) {}

std::string ReplayStore::LastRoundPath() const { return (fs::path(folder) / LAST_ROUND_FILE_NAME).string(); }

void ReplayStore::Prepare() const {
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    RemoveStaleTemporaries(LastRoundPath());
}

std::vector<IndexEntry> ReplayStore::ReadIndex() const {
    std::ifstream in(fs::path(folder) / INDEX_FILE_NAME);
    std::string line;
    if (!in || !std::getline(in, line) || line != INDEX_FIRST_LINE) {
        return {};
    }
    std::vector<IndexEntry> entries;
    // Capped at the table's size, because EntryReplays() uses a line's position as an index into
    // arrays of that size.
    while (std::getline(in, line) && entries.size() < HIGHSCORE_ENTRIES) {
        std::istringstream fields(line);
        IndexEntry entry;
        std::string hexName;
        // A score outside int16_t fails here too. The lines after a skipped one move up a place.
        if (!(fields >> entry.score >> entry.file)) {
            continue;
        }
        // Not tested, because an entry with an empty name has no third field; hexName then stays
        // empty and decodes to the empty name.
        fields >> hexName;
        if (!FromHex(hexName, entry.name)) {
            continue;
        }
        // The name is joined to the folder's path later, so a foreign one is dropped while the
        // entry itself stays.
        if (entry.file != NO_FILE && !IsEntryFileName(entry.file)) {
            entry.file = std::string(NO_FILE);
        }
        entries.push_back(entry);
    }
    return entries;
}

std::array<std::string, HIGHSCORE_ENTRIES> ReplayStore::EntryReplays(const HighscoreTable& table) const {
    std::array<std::string, HIGHSCORE_ENTRIES> paths;
    const std::vector<IndexEntry> index = ReadIndex();
    for (size_t entry = 0; entry < index.size(); ++entry) {
        const IndexEntry& line = index[entry];
        if (line.file != NO_FILE && line.name == table.HighscoreNames[entry] &&
            line.score == table.HighscoreScores[entry] && !line.name.empty()) {
            paths[entry] = (fs::path(folder) / line.file).string();
        }
    }
    return paths;
}

// The order matters: copy the new replay, write the index, and only then delete. If the copy or
// the index throws, no entry's replay has been deleted yet.
void ReplayStore::Settle(const HighscoreTable& table, int16_t rank, bool lastRoundIsThisRound) const {
    Prepare();
    std::vector<IndexEntry> old = ReadIndex();
    // Marks the old lines already used. Two entries with the same name and score thus get two
    // different replays, not the first one twice.
    std::vector<bool> taken(old.size(), false);
    std::ostringstream index;
    index << INDEX_FIRST_LINE << "\n";
    std::set<std::string> kept = {LAST_ROUND_FILE_NAME, INDEX_FILE_NAME};
    for (int entry = 0; entry < HIGHSCORE_ENTRIES; ++entry) {
        const std::string& name = table.HighscoreNames[entry];
        const int16_t score = table.HighscoreScores[entry];
        std::string file = NO_FILE;
        // A rank of -1 matches no entry, so the whole table is then carried over from the old
        // index.
        if (entry == rank) {
            if (lastRoundIsThisRound) {
                const std::string fresh = NewEntryFileName();
                // A copy, so that the entry keeps its replay when a later round replaces the last
                // one.
                WriteFileDurably((fs::path(folder) / fresh).string(), ReadWhole(LastRoundPath()));
                file = fresh;
            }
        } else {
            // The older of two equal entries stands above, as in the table.
            for (size_t candidate = 0; candidate < old.size(); ++candidate) {
                if (!taken[candidate] && old[candidate].name == name && old[candidate].score == score) {
                    taken[candidate] = true;
                    file = old[candidate].file;
                    break;
                }
            }
        }
        if (file != NO_FILE) {
            kept.insert(file);
        }
        // The name comes last because it may be empty; a missing field there shifts no other.
        index << score << " " << file << " " << Hex(name) << "\n";
    }
    WriteFileDurably((fs::path(folder) / INDEX_FILE_NAME).string(), index.str());

    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder, error)) {
        const std::string name = item.path().filename().string();
        // A temporary of a writer still running may be another program's recording in progress, so
        // it stays.
        if (kept.count(name) == 0 && !IsTemporaryOfLiveWriter(name)) {
            fs::remove(item.path(), error);
        }
    }
}

bool ReplayStore::RecoverKilledRound() const {
    const std::string last = LastRoundPath();
    std::error_code error;
    const bool lastExists = fs::exists(last, error);
    // Without a last replay the earliest possible time stands in, and every leftover counts as
    // newer.
    fs::file_time_type newest = lastExists ? fs::last_write_time(last, error) : fs::file_time_type::min();
    std::string chosen;
    for (const std::string& temporary : TemporariesOfGoneWriters(last)) {
        const fs::file_time_type written = fs::last_write_time(temporary, error);
        // A file whose time cannot be read is passed over. With the last replay at time 100 and
        // leftovers at 90 and 110, the one at 110 is chosen; with leftovers at 80 and 90, none is.
        if (!error && (written > newest || (!lastExists && chosen.empty()))) {
            newest = written;
            chosen = temporary;
        }
    }
    if (chosen.empty()) {
        return false;
    }
    // Replaces an existing last replay. This form throws on failure, which the free function below
    // catches and prints.
    fs::rename(chosen, last);
    return true;
}

void RecoverKilledRound(const Zi3v& engine) {
    try {
        // Held to the end of the try block, so it covers both the search and the rename.
        const FileLock lock = LockHighscoreTable(engine);
        if (ReplayStore(engine.SaveDirectory()).RecoverKilledRound()) {
            std::cerr << "tarvex: the replay of a round cut short by the end of its program is kept as "
                      << LAST_ROUND_FILE_NAME << "\n";
        }
    } catch (const std::exception& error) {
        std::cerr << "tarvex: the replay of a round cut short cannot be kept: " << error.what() << "\n";
    }
}

}  // namespace replay
