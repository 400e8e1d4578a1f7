// The recorder, the Replays folder and the highscore table together: what
// a player keeps of a round is what the table's entry leads to. Each test
// stands for a rule whose breaking no other test saw: equal entries keep
// their own rounds, the index is written under the table's lock, and a
// round whose recording failed takes nobody's replay.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "game/HighscoreTable.h"
#include "replay/ReplayStore.h"
#include "replay/RoundRecorder.h"
#include "support/GameTestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using replay::ReplayStore;
using replay::RoundRecorder;

class RoundsInTheTable : public ::testing::Test {
protected:
    void SetUp() override { env.directory.Write("Data/Setting.dat", ""); }

    std::string SaveDirectory() const { return env.engine.SaveDirectory(); }
    // A round of a few frames, recorded and entered into the table as the
    // menu enters it; returns the rank it got.
    int16_t PlayRound(const std::string& name, int16_t score, RoundObserver& observer) {
        recorder.PlayerNamed(name);
        recorder.RoundBegins(*env.game);
        for (int32_t frame = 1; frame <= 3; ++frame) {
            recorder.FrameEnds(*env.game, frame);
        }
        recorder.RoundEnds(*env.game, 3, score);
        return UpdateHighscore(env.engine, table, name, score, &observer);
    }
    int16_t PlayRound(const std::string& name, int16_t score) { return PlayRound(name, score, recorder); }
    // The bytes of the replay the index ties to entry `entry`; "" for none.
    std::string ReplayOf(size_t entry) const {
        const auto index = store.ReadIndex();
        if (entry >= index.size() || index[entry].file == "-") {
            return "";
        }
        return ReadWholeFile(fs::path(store.Folder()) / index[entry].file);
    }
    std::string LastRound() const { return ReadWholeFile(store.LastRoundPath()); }

    GameTestEnvironment env;
    RoundRecorder recorder{"test", env.directory.Path().string(), SaveDirectory()};
    ReplayStore store{SaveDirectory()};
    HighscoreTable table;
};

// Two entries of the same name and score are two rounds: a better round
// pushing both down leaves each with its own replay, in the table's order.
TEST_F(RoundsInTheTable, EqualEntriesPushedDownKeepTheirOwnRounds) {
    ASSERT_EQ(PlayRound("ann", 300), 0);
    const std::string first = LastRound();
    env.game->round.Score = 1.0f;  // another round: another end state
    ASSERT_EQ(PlayRound("ann", 300), 1);
    const std::string second = LastRound();
    ASSERT_NE(first, second);
    ASSERT_EQ(PlayRound("bob", 900), 0);

    EXPECT_EQ(ReplayOf(1), first);
    EXPECT_EQ(ReplayOf(2), second);
}

// Whether another copy of the game holds the table's lock now.
bool HighscoreLockHeld(const std::string& saveDirectory) {
    const int descriptor = open((fs::path(saveDirectory) / "Data" / "Highscore.dat.lock").c_str(), O_RDONLY);
    if (descriptor < 0) {
        return false;
    }
    const bool held = flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    close(descriptor);
    return held;
}

// Passes every call on to the recorder, and notes whether the index was
// rewritten while the table's lock was held.
class LockWatcher : public RoundObserver {
public:
    LockWatcher(RoundObserver& inner, std::string saveDirectory, fs::path index)
        : inner(inner), saveDirectory(std::move(saveDirectory)), index(std::move(index)) {}
    void PlayerNamed(const std::string& name) override { inner.PlayerNamed(name); }
    void RoundBegins(const Game& game) override { inner.RoundBegins(game); }
    void FrameEnds(const Game& game, int32_t frame) override { inner.FrameEnds(game, frame); }
    void RoundEnds(const Game& game, int32_t frames, int16_t score) override {
        inner.RoundEnds(game, frames, score);
    }
    void HighscoreSettled(const HighscoreTable& settled, int16_t rank) override {
        const std::string before = fs::exists(index) ? ReadWholeFile(index) : "";
        lockHeld = HighscoreLockHeld(saveDirectory);
        inner.HighscoreSettled(settled, rank);
        indexWritten = fs::exists(index) && ReadWholeFile(index) != before;
    }
    bool lockHeld = false;
    bool indexWritten = false;

private:
    RoundObserver& inner;
    std::string saveDirectory;
    fs::path index;
};

// A second copy of the game ending a round at the same moment must not
// interleave its index with this one: the index is rewritten within the
// settling of the table, while its lock is held.
TEST_F(RoundsInTheTable, TheIndexIsWrittenWhileTheTablesLockIsHeld) {
    LockWatcher watcher(recorder, SaveDirectory(), fs::path(store.Folder()) / "Index");
    ASSERT_EQ(PlayRound("ann", 300, watcher), 0);
    EXPECT_TRUE(watcher.lockHeld);
    EXPECT_TRUE(watcher.indexWritten);
    EXPECT_FALSE(HighscoreLockHeld(SaveDirectory())) << "the lock is let go afterwards";
}

// A round whose recording could not be kept (here the last round's replay
// is write-protected, so the round is not recorded and the file stays the
// round before's) enters the table without a replay rather than with the
// round before's.
TEST_F(RoundsInTheTable, ARoundWhoseRecordingFailedTakesNoOtherRoundsReplay) {
    ASSERT_EQ(PlayRound("ann", 300), 0);
    const std::string first = LastRound();
    fs::permissions(store.LastRoundPath(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(PlayRound("bob", 900), 0);
    ASSERT_EQ(LastRound(), first) << "bob's round was not recorded";

    const auto index = store.ReadIndex();
    ASSERT_EQ(index.size(), 5u);
    EXPECT_EQ(index[0].name, "bob");
    EXPECT_EQ(index[0].file, "-") << "bob's entry has no replay";
    EXPECT_EQ(ReplayOf(1), first);
}

}  // namespace
