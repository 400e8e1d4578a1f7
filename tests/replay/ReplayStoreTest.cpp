// The Replays folder: the highscore entries keep their rounds' replays
// through the index, a new entry takes the last round's, and nothing else
// stays in the folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

#include <unistd.h>

#include "replay/ReplayStore.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using replay::ReplayStore;

HighscoreTable Table(const std::vector<std::pair<std::string, int16_t>>& entries) {
    HighscoreTable table;
    for (size_t entry = 0; entry < entries.size(); ++entry) {
        table.HighscoreNames[entry] = entries[entry].first;
        table.HighscoreScores[entry] = entries[entry].second;
    }
    return table;
}

std::set<std::string> FolderFiles(const ReplayStore& store) {
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(store.Folder())) {
        names.insert(item.path().filename().string());
    }
    return names;
}

class ReplayStoreTest : public ::testing::Test {
protected:
    // Plays a round whose replay holds `content` and settles the table.
    void Round(const std::string& content, const HighscoreTable& table, int16_t rank, bool recorded = true) {
        store.Prepare();
        folder.Write("Replays/Last.tvxreplay", content);
        store.Settle(table, rank, recorded);
    }
    // The content of the replay the index ties to entry `entry`; empty for
    // none.
    std::string ReplayOf(size_t entry) const {
        const auto index = store.ReadIndex();
        if (entry >= index.size() || index[entry].file == "-") {
            return "";
        }
        return ReadWholeFile(fs::path(store.Folder()) / index[entry].file);
    }

    TemporaryDirectory folder;
    ReplayStore store{folder.Path().string()};
};

TEST_F(ReplayStoreTest, EachEntryKeepsItsOwnRoundAsTheTableShifts) {
    Round("round A", Table({{"ann", 300}}), 0);
    Round("round B", Table({{"ann", 300}, {"bob", 200}}), 1);
    // A new best pushes both down; an equal score stands below the older.
    Round("round C", Table({{"cy", 500}, {"ann", 300}, {"bob", 200}}), 0);
    Round("round D", Table({{"cy", 500}, {"ann", 300}, {"ann", 300}, {"bob", 200}}), 2);

    EXPECT_EQ(ReplayOf(0), "round C");
    EXPECT_EQ(ReplayOf(1), "round A");
    EXPECT_EQ(ReplayOf(2), "round D");
    EXPECT_EQ(ReplayOf(3), "round B");
    EXPECT_EQ(ReplayOf(4), "");
    const auto index = store.ReadIndex();
    ASSERT_EQ(index.size(), 5u);
    EXPECT_EQ(index[2].name, "ann");
    EXPECT_EQ(index[2].score, 300);
}

TEST_F(ReplayStoreTest, AReplayGoesWithItsRoundAndStraysAreCleared) {
    const HighscoreTable full = Table({{"a", 50}, {"b", 40}, {"c", 30}, {"d", 20}, {"e", 10}});
    Round("e", Table({{"e", 10}}), 0);
    Round("d", Table({{"d", 20}, {"e", 10}}), 0);
    Round("c", Table({{"c", 30}, {"d", 20}, {"e", 10}}), 0);
    Round("b", Table({{"b", 40}, {"c", 30}, {"d", 20}, {"e", 10}}), 0);
    Round("a", full, 0);
    ASSERT_EQ(FolderFiles(store).size(), 7u) << "five entries, the index and the last round";

    folder.Write("Replays/stray.txt", "left by hand");
    folder.Write("Replays/Last.tvxreplay.new999999999-1", "a crashed writer's");
    Round("f", Table({{"f", 60}, {"a", 50}, {"b", 40}, {"c", 30}, {"d", 20}}), 0);

    EXPECT_EQ(ReplayOf(0), "f");
    EXPECT_EQ(ReplayOf(4), "d");
    const std::set<std::string> files = FolderFiles(store);
    EXPECT_EQ(files.size(), 7u);
    EXPECT_EQ(files.count("stray.txt"), 0u);
    EXPECT_EQ(files.count("Last.tvxreplay.new999999999-1"), 0u);
    for (size_t entry = 0; entry < 5; ++entry) {
        EXPECT_EQ(files.count(store.ReadIndex()[entry].file), 1u);
    }
    EXPECT_EQ(ReadWholeFile(store.LastRoundPath()), "f");
}

TEST_F(ReplayStoreTest, RoundsThatDoNotEnterOrWereNotRecordedGetNoReplay) {
    Round("a", Table({{"a", 50}}), 0);
    Round("too low", Table({{"a", 50}}), -1);
    Round("unrecorded", Table({{"a", 50}, {"b", 40}}), 1, false);
    EXPECT_EQ(ReplayOf(0), "a");
    EXPECT_EQ(ReplayOf(1), "");
    EXPECT_EQ(FolderFiles(store).size(), 3u);
}

// Another copy of the game recording its round at the same time keeps its
// temporary file.
TEST_F(ReplayStoreTest, ALiveWritersTemporaryFileStays) {
    const std::string live = "Last.tvxreplay.new" + std::to_string(getpid()) + "-7";
    folder.Write("Replays/" + live, "being written");
    Round("a", Table({{"a", 50}}), 0);
    EXPECT_EQ(FolderFiles(store).count(live), 1u);
}

// A killed program leaves its round's recording as its temporary file: at
// the next start the newest of a process that is gone becomes the last
// round's replay when it is newer than that, and a live writer's file is
// left to it.
TEST_F(ReplayStoreTest, AKilledRoundsRecordingBecomesTheLastRoundsReplay) {
    const std::string gone = "Last.tvxreplay.new999999999-";
    const std::string live = "Last.tvxreplay.new" + std::to_string(getpid()) + "-0";
    struct File {
        std::string name;
        int ageSeconds;  // before now
    };
    struct Case {
        const char* what;
        std::vector<File> files;
        std::string lastAfter;  // the content of Last.tvxreplay after; "" none
    };
    for (const Case& c : std::vector<Case>{
             {"newer than the last round", {{"Last.tvxreplay", 60}, {gone + "1", 10}}, gone + "1"},
             {"older than the last round", {{"Last.tvxreplay", 10}, {gone + "1", 60}}, "Last.tvxreplay"},
             {"no last round", {{gone + "1", 60}}, gone + "1"},
             {"the newest of two", {{"Last.tvxreplay", 90}, {gone + "1", 30}, {gone + "2", 20}}, gone + "2"},
             {"a live writer's", {{"Last.tvxreplay", 60}, {live, 10}}, "Last.tvxreplay"},
             {"none", {{"Last.tvxreplay", 60}}, "Last.tvxreplay"},
         }) {
        SCOPED_TRACE(c.what);
        fs::remove_all(store.Folder());
        store.Prepare();
        for (const File& file : c.files) {
            folder.Write("Replays/" + file.name, file.name);
            const fs::path path = folder.Path() / "Replays" / file.name;
            fs::last_write_time(path,
                                fs::file_time_type::clock::now() - std::chrono::seconds(file.ageSeconds));
        }
        const bool recovered = store.RecoverKilledRound();
        EXPECT_EQ(ReadWholeFile(fs::path(store.Folder()) / "Last.tvxreplay"), c.lastAfter);
        EXPECT_EQ(recovered, c.lastAfter != "Last.tvxreplay");
        if (recovered) {
            EXPECT_EQ(FolderFiles(store).count(c.lastAfter), 0u) << "moved, not copied";
        }
        for (const File& file : c.files) {
            if (file.name == live) {
                EXPECT_EQ(FolderFiles(store).count(live), 1u);
            }
        }
    }
}

// An index edited by hand cannot name a file outside the folder.
TEST_F(ReplayStoreTest, AnIndexNamingFilesElsewhereIsNotFollowed) {
    folder.Write("outside.tvxreplay", "not the store's");
    folder.Write("Replays/Index", "tarvex replays 1\n50 ../outside.tvxreplay 61\n");
    EXPECT_EQ(store.ReadIndex().at(0).file, "-");
    Round("b", Table({{"a", 50}, {"b", 40}}), 1);
    EXPECT_EQ(ReadWholeFile(folder.Path() / "outside.tvxreplay"), "not the store's");
    EXPECT_EQ(ReplayOf(0), "");
    EXPECT_EQ(ReplayOf(1), "b");
}

}  // namespace
