// Enters a score into a fuzzed "\Data\Highscore.dat" and checks what the
// update leaves behind: a file of exactly ten 16-byte records that reads
// back as the table the update made, and that a second write-back does not
// change. Any inconsistency aborts so that libFuzzer reports the input.
//
// Input: two bytes of score (little-endian), one byte giving the length of
// the player name, the name's bytes, then the file's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzInput.h"
#include "engine/Zi3v.h"
#include "engine/platform/test/TestPlatform.h"
#include "game/HighscoreTable.h"
#include "support/HighscoreFiles.h"
#include "support/TestFiles.h"

namespace {

struct HighscoreWorld {
    HighscoreWorld() : platform(scratch.Path().string()), engine(platform) {}

    FuzzScratch scratch;
    testplatform::TestPlatform platform;
    Zi3v engine;
};

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "highscore inconsistency: %s\n", what);
        std::abort();
    }
}

// A name of plain printable characters that fits a record is stored as it
// is; anything else may be cut short or have characters replaced.
bool StoredUnchanged(const std::string& name) {
    if (name.size() > HIGHSCORE_NAME_LIMIT) {
        return false;
    }
    for (const char character : name) {
        if (character < ' ' || character > '~') {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HighscoreWorld world;
    if (size < 3) {
        return 0;
    }
    const int16_t score = static_cast<int16_t>(data[0] | (data[1] << 8));
    const size_t nameLength = data[2] % 32;
    if (size < 3 + nameLength) {
        return 0;
    }
    const std::string name(reinterpret_cast<const char*>(data + 3), nameLength);
    const std::string_view file(reinterpret_cast<const char*>(data + 3 + nameLength), size - 3 - nameLength);
    const std::filesystem::path path = world.scratch.Write("Data/Highscore.dat", file);

    const HighscoreTable before = ReadHighscoreTable(world.engine);
    HighscoreTable table;
    const int16_t rank = UpdateHighscore(world.engine, table, name, score);

    const std::string problem = HighscoreFileProblem(path);
    if (!problem.empty()) {
        std::fprintf(stderr, "highscore file: %s\n", problem.c_str());
    }
    Require(problem.empty(), "the written file is not a valid highscore file");
    Require(rank >= -1 && rank < HIGHSCORE_ENTRIES, "the rank lies outside the table");
    Require(rank == -1 || (table.HighscoreScores[rank] == score && table.HighscoreNames[rank] == name),
            "the new entry is not in the working copy");
    // Entries above the new one stay, those below move down by one.
    for (int entry = 0; entry < HIGHSCORE_ENTRIES; ++entry) {
        const int from = rank == -1 || entry < rank ? entry : entry - 1;
        if (entry != rank) {
            Require(table.HighscoreScores[entry] == before.HighscoreScores[from],
                    "an old score moved wrongly");
            Require(table.HighscoreNames[entry] == before.HighscoreNames[from], "an old name moved wrongly");
        }
    }

    const HighscoreTable after = ReadHighscoreTable(world.engine);
    for (int entry = 0; entry < HIGHSCORE_ENTRIES; ++entry) {
        Require(after.HighscoreScores[entry] == table.HighscoreScores[entry], "a score did not read back");
        if (entry != rank || StoredUnchanged(name)) {
            Require(after.HighscoreNames[entry] == table.HighscoreNames[entry], "a name did not read back");
        }
        Require(after.HighscoreNames[entry].size() <= 3 * HIGHSCORE_NAME_LIMIT,
                "a name grew past its record");
    }

    // What was written reads back as a table that writes the same bytes.
    const std::string written = ReadWholeFile(path);
    WriteHighscoreTable(world.engine, after);
    Require(ReadWholeFile(path) == written, "writing the read-back table changed the file");
    return 0;
}
