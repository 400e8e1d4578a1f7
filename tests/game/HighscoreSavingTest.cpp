// The table on disk when more than one thing happens at once: a copy of the
// game killed while saving, two copies ending rounds together, names with
// bytes that Windows-1252 leaves unused.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "game/HighscoreTable.h"
#include "support/ChildProcess.h"
#include "support/GameTestEnvironment.h"

namespace {

namespace fs = std::filesystem;

HighscoreTable TableOf(const std::string& name, int16_t firstScore) {
    HighscoreTable table;
    for (int entry = 0; entry < HIGHSCORE_ENTRIES; ++entry) {
        table.HighscoreNames[entry] = name + std::to_string(entry);
        table.HighscoreScores[entry] = static_cast<int16_t>(firstScore - entry);
    }
    return table;
}

bool SameTable(const HighscoreTable& a, const HighscoreTable& b) {
    return a.HighscoreNames == b.HighscoreNames && a.HighscoreScores == b.HighscoreScores;
}

class HighscoreSavingTest : public ::testing::Test {
protected:
    HighscoreSavingTest() { fs::create_directories(FilePath().parent_path()); }

    fs::path FilePath() const { return env.directory.Path() / "Data" / "Highscore.dat"; }

    GameTestEnvironment env;
};

TEST_F(HighscoreSavingTest, AKilledSaveLeavesTheOldTableOrTheNewOne) {
    const HighscoreTable older = TableOf("Old", 500);
    const HighscoreTable newer = TableOf("New", 900);
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> microseconds(0, 3000);
    for (int run = 0; run < 300; ++run) {
        WriteHighscoreTable(env.engine, older);
        const pid_t child = StartChild([&] {
            for (;;) {
                WriteHighscoreTable(env.engine, newer);
                WriteHighscoreTable(env.engine, older);
            }
            return true;
        });
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
        kill(child, SIGKILL);
        ChildSucceeded(child);
        ASSERT_EQ(fs::file_size(FilePath()), 160u) << "run " << run;
        const HighscoreTable found = ReadHighscoreTable(env.engine);
        ASSERT_TRUE(SameTable(found, older) || SameTable(found, newer))
            << "run " << run << " left " << found.HighscoreNames[0] << " " << found.HighscoreScores[0];
    }
}

// Two copies enter rising scores as fast as they can; whenever both are
// done, the table must hold the five best of everything entered, which it
// cannot if one copy wrote back a table read before the other's entry.
TEST_F(HighscoreSavingTest, TwoCopiesSavingAtOnceLoseNoEntry) {
    constexpr int ROUNDS = 8;
    constexpr int UPDATES = 40;
    for (int round = 0; round < ROUNDS; ++round) {
        const int base = 1 + round * 2 * UPDATES;
        const auto enter = [&](int parity, const std::string& name) {
            return StartChild([&, parity, name] {
                HighscoreTable working;
                for (int update = 0; update < UPDATES; ++update) {
                    const auto score = static_cast<int16_t>(base + 2 * update + parity);
                    UpdateHighscore(env.engine, working, name + std::to_string(score), score);
                }
                return true;
            });
        };
        const pid_t first = enter(0, "A");
        const pid_t second = enter(1, "B");
        ASSERT_TRUE(ChildSucceeded(first));
        ASSERT_TRUE(ChildSucceeded(second));

        const HighscoreTable table = ReadHighscoreTable(env.engine);
        for (int entry = 0; entry < HIGHSCORE_ENTRIES; ++entry) {
            const int best = base + 2 * UPDATES - 1 - entry;
            EXPECT_EQ(table.HighscoreScores[entry], best) << "round " << round << ", entry " << entry;
        }
    }
}

TEST_F(HighscoreSavingTest, BytesWithoutACharacterInWindows1252WriteBackUnchanged) {
    const std::string name =
        "\x81\x8D\x8F\x90\x9D"
        "Ann";
    std::string bytes(160, '\0');
    bytes[0] = static_cast<char>(name.size());
    std::copy(name.begin(), name.end(), bytes.begin() + 2);
    bytes[16] = 100;
    env.directory.Write("Data/Highscore.dat", bytes);

    HighscoreTable working;
    EXPECT_EQ(UpdateHighscore(env.engine, working, "Bob", 50), 1);
    const std::string written = ReadWholeFile(FilePath());
    EXPECT_EQ(written.substr(0, 32), bytes.substr(0, 32));
}

}  // namespace
