// The highscore table file: ten records of 16 bytes, a name record and a
// score record for each entry, and the update after a game.
#include "game/HighscoreTable.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "files/DurableFile.h"
#include "files/FileStart.h"
#include "files/HighscoreName.h"

using namespace platform;

namespace {

constexpr size_t RECORD_BYTES = 16;
constexpr size_t FILE_BYTES = RECORD_BYTES * 2 * HIGHSCORE_ENTRIES;

size_t RecordOffset(int record) { return RECORD_BYTES * static_cast<size_t>(record - 1); }

// A value cut off by the end of the file reads as if its record were
// missing.
bool HasValue(const std::vector<uint8_t>& data, size_t offset) { return offset + 2 <= data.size(); }

int16_t ReadInt16(const std::vector<uint8_t>& data, size_t offset) {
    return static_cast<int16_t>(data[offset] | (data[offset + 1] << 8));
}

void WriteInt16(std::vector<uint8_t>& data, size_t offset, int16_t value) {
    data[offset] = static_cast<uint8_t>(value & 0xFF);
    data[offset + 1] = static_cast<uint8_t>((static_cast<uint16_t>(value) >> 8) & 0xFF);
}

// The name never reaches past its own record, whatever its length field
// claims; a negative length reads as an empty name.
std::string ReadNameRecord(const std::vector<uint8_t>& data, int record) {
    const size_t offset = RecordOffset(record);
    if (!HasValue(data, offset)) {
        return "";
    }
    const int16_t length = ReadInt16(data, offset);
    const size_t wanted = std::clamp<int>(length, 0, HIGHSCORE_NAME_LIMIT);
    const size_t available = std::min(wanted, data.size() - offset - 2);
    return DecodeName(data.data() + offset + 2, available);
}

int16_t ReadScoreRecord(const std::vector<uint8_t>& data, int record) {
    const size_t offset = RecordOffset(record);
    return HasValue(data, offset) ? ReadInt16(data, offset) : 0;
}

std::string HighscorePath(const Zi3v& engine) { return engine.SavePath("\\Data\\Highscore.dat"); }

HighscoreTable ReadTable(const FileLock& lock) {
    const std::string bytes = ReadFileStart(lock, FILE_BYTES);
    const std::vector<uint8_t> data(bytes.begin(), bytes.end());
    HighscoreTable table;
    for (int entry = 0; entry < HIGHSCORE_ENTRIES; ++entry) {
        table.HighscoreNames[entry] = ReadNameRecord(data, 2 * entry + 1);
        table.HighscoreScores[entry] = ReadScoreRecord(data, 2 * entry + 2);
    }
    return table;
}

void WriteTable(const FileLock& lock, const HighscoreTable& table) {
    std::vector<uint8_t> data(FILE_BYTES, 0);
    for (int entry = 0; entry < HIGHSCORE_ENTRIES; ++entry) {
        const std::string name = EncodeName(table.HighscoreNames[entry]);
        const size_t nameOffset = RecordOffset(2 * entry + 1);
        WriteInt16(data, nameOffset, static_cast<int16_t>(name.size()));
        std::copy(name.begin(), name.end(), data.begin() + static_cast<std::ptrdiff_t>(nameOffset + 2));
        WriteInt16(data, RecordOffset(2 * entry + 2), table.HighscoreScores[entry]);
    }
    WriteFileDurably(lock, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

// Moves the entries below the new score down; the index of the new entry,
// or -1 when the score is not good enough.
int16_t EnterScore(HighscoreTable& table, const std::string& name, int16_t score) {
    for (int16_t rank = 0; rank < HIGHSCORE_ENTRIES; ++rank) {
        if (table.HighscoreScores[rank] < score) {
            for (int entry = HIGHSCORE_ENTRIES - 1; entry > rank; --entry) {
                table.HighscoreNames[entry] = table.HighscoreNames[entry - 1];
                table.HighscoreScores[entry] = table.HighscoreScores[entry - 1];
            }
            table.HighscoreNames[rank] = name;
            table.HighscoreScores[rank] = score;
            return rank;
        }
    }
    return -1;
}

}  // namespace

FileLock LockHighscoreTable(const Zi3v& engine) { return FileLock(HighscorePath(engine)); }

HighscoreTable ReadHighscoreTable(const Zi3v& engine) {
    const FileLock lock(HighscorePath(engine));
    return ReadTable(lock);
}

void WriteHighscoreTable(const Zi3v& engine, const HighscoreTable& table) {
    const FileLock lock(HighscorePath(engine));
    WriteTable(lock, table);
}

int16_t UpdateHighscore(Zi3v& engine, HighscoreTable& table, const std::string& PlayerName, int16_t Score,
                        RoundObserver* observer) {
    // Another copy of the game ending a round at the same moment must not
    // read the old table between this read and this write.
    const FileLock lock(HighscorePath(engine));
    // An unreadable file is left alone: replacing it with the working copy
    // could throw away entries that are only out of reach for now.
    const bool read = SkipOnFailure([&] { table = ReadTable(lock); });
    const int16_t rank = EnterScore(table, PlayerName, Score);
    // The highscore screen reads the file and paints the entry at the
    // returned index red: an entry that was not saved has no index, or the
    // screen would paint whoever holds that place.
    const bool saved = read && SkipOnFailure([&] { WriteTable(lock, table); });
    if (!saved) {
        return -1;
    }
    if (observer != nullptr) {
        observer->HighscoreSettled(table, rank);
    }
    return rank;
}
