// The highscore table file: ten records of 16 bytes, a name record and a
// score record for each entry, and the update after a game.
#include "game/HighscoreTable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "files/DurableFile.h"
#include "game/HighscoreName.h"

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

std::vector<uint8_t> ReadFileStart(const std::string& path) {
    if (!std::filesystem::exists(path)) {
        std::ofstream create(path, std::ios::binary | std::ios::app);
        if (!create) {
            throw PlatformError("cannot create " + path);
        }
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw PlatformError("cannot open " + path);
    }
    std::vector<uint8_t> data(FILE_BYTES);
    file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (file.bad()) {
        throw PlatformError("cannot read " + path);
    }
    data.resize(static_cast<size_t>(file.gcount()));
    return data;
}

}  // namespace

HighscoreTable ReadHighscoreTable(const Zi3v& engine) {
    const std::vector<uint8_t> data = ReadFileStart(HighscorePath(engine));
    HighscoreTable table;
    for (int entry = 0; entry < HIGHSCORE_ENTRIES; ++entry) {
        table.HighscoreNames[entry] = ReadNameRecord(data, 2 * entry + 1);
        table.HighscoreScores[entry] = ReadScoreRecord(data, 2 * entry + 2);
    }
    return table;
}

void WriteHighscoreTable(const Zi3v& engine, const HighscoreTable& table) {
    std::vector<uint8_t> data(FILE_BYTES, 0);
    for (int entry = 0; entry < HIGHSCORE_ENTRIES; ++entry) {
        const std::string name = EncodeName(table.HighscoreNames[entry]);
        const size_t nameOffset = RecordOffset(2 * entry + 1);
        WriteInt16(data, nameOffset, static_cast<int16_t>(name.size()));
        std::copy(name.begin(), name.end(), data.begin() + static_cast<std::ptrdiff_t>(nameOffset + 2));
        WriteInt16(data, RecordOffset(2 * entry + 2), table.HighscoreScores[entry]);
    }

    WriteFileDurably(HighscorePath(engine),
                     std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

int16_t UpdateHighscore(Zi3v& engine, HighscoreTable& table, const std::string& PlayerName, int16_t Score,
                        RoundObserver* observer) {
    // Another copy of the game ending a round at the same moment must not
    // read the old table between this read and this write.
    const FileLock lock(HighscorePath(engine) + ".lock");
    // An unreadable file is left alone: replacing it with the working copy
    // could throw away entries that are only out of reach for now.
    const bool read = SkipOnFailure([&] { table = ReadHighscoreTable(engine); });

    int16_t rank = -1;
    for (int16_t entry = 0; entry < HIGHSCORE_ENTRIES; ++entry) {
        if (table.HighscoreScores[entry] < Score) {
            rank = entry;
            break;
        }
    }
    if (rank != -1) {
        for (int entry = HIGHSCORE_ENTRIES - 1; entry > rank; --entry) {
            table.HighscoreNames[entry] = table.HighscoreNames[entry - 1];
            table.HighscoreScores[entry] = table.HighscoreScores[entry - 1];
        }
        table.HighscoreNames[rank] = PlayerName;
        table.HighscoreScores[rank] = Score;
    }
    if (read && SkipOnFailure([&] { WriteHighscoreTable(engine, table); }) && observer != nullptr) {
        observer->HighscoreSettled(table, rank);
    }
    return rank;
}
