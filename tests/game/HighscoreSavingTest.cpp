// The table on disk when more than one thing happens at once: a copy of the
// game killed while saving, two copies ending rounds together, names with
// bytes that Windows-1252 leaves unused.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "files/DurableFile.h"
#include "game/HighscoreScreen.h"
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
    // The killed saves left their temporary files; the next save clears them.
    HighscoreTable working;
    UpdateHighscore(env.engine, working, "Last", 1000);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(FilePath().parent_path())) {
        if (entry.path().filename().string().rfind("Highscore.dat.new", 0) == 0) {
            left.push_back(entry.path().filename().string());
        }
    }
    EXPECT_EQ(left, std::vector<std::string>{});
}

// A copy of the game that writes the table where it stands (see
// WriteFileDurably) holds the lock while the file is half written. The
// highscore screen of another copy waits for the lock instead of showing
// half a table.
TEST_F(HighscoreSavingTest, TheScreenWaitsWhileAnotherCopyHoldsTheLock) {
    HighscoreTable whole;
    whole.HighscoreNames[0] = "Whole";
    whole.HighscoreScores[0] = 70;
    WriteHighscoreTable(env.engine, whole);
    const std::string bytes = ReadWholeFile(FilePath());
    // The other copy starts before the lock is taken, which it would
    // otherwise inherit, and comes to the table once it is.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = StartChild([&] {
        close(go[1]);
        char signal = 0;
        if (read(go[0], &signal, 1) != 1) {
            return false;
        }
        env.World().heldKeys = testplatform::Keys({platform::KEY_ESCAPE});
        ShowHighscore(env.engine, 0, false, 0);
        const auto& texts = env.World().texts;
        return texts.size() == 3 && texts[1].text == "1.: 70 points of Whole";
    });
    close(go[0]);
    {
        const FileLock lock(FilePath().string());
        // The name record cut after "Who", the score not yet written.
        std::ofstream(FilePath(), std::ios::binary) << bytes.substr(0, 5);
        EXPECT_EQ(write(go[1], "!", 1), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::ofstream(FilePath(), std::ios::binary) << bytes;
    }
    close(go[1]);
    EXPECT_TRUE(ChildSucceeded(child)) << "the screen did not show the whole table";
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
