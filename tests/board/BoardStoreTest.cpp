// The SQLite store: what survives a restart, and how the table ranks.
#include <gtest/gtest.h>

#include "board/PlayerNames.h"
#include "board/SqliteStore.h"
#include "support/TestFiles.h"

namespace {

using board::ReplayStatus;
using board::TableKind;

board::Verdict Verified(const std::string& name, int score, const std::string& inputs) {
    board::Verdict verdict;
    verdict.status = ReplayStatus::Verified;
    verdict.name = name;
    verdict.score = score;
    verdict.inputsDigest = inputs;
    verdict.roundSeconds = 90;
    return verdict;
}

int64_t Add(board::SqliteStore& store, const std::string& bytes, int64_t at, const std::string& key = "k") {
    return store.AddSubmission({bytes, "digest of " + bytes, key, "127.0.0.1", at}).id;
}

TEST(BoardStoreTest, PendingJobsAndTheirFilesOutliveTheProcess) {
    TemporaryDirectory folder;
    const std::string path = (folder.Path() / "board.sqlite").string();
    int64_t first = 0;
    {
        board::SqliteStore store(path);
        first = Add(store, "round one", 100);
        Add(store, "round two", 101);
    }
    board::SqliteStore reopened(path);  // the migrations run again and find nothing to do
    const auto job = reopened.NextPendingJob();
    ASSERT_TRUE(job);
    EXPECT_EQ(job->id, first);
    EXPECT_EQ(job->bytes, "round one");
    reopened.RecordVerdict(first, Verified("Ann", 10, "i1"), 30);
    ASSERT_TRUE(reopened.NextPendingJob());
    EXPECT_EQ(reopened.NextPendingJob()->bytes, "round two");
    EXPECT_EQ(reopened.ReplayBytes(first), "round one");
}

TEST(BoardStoreTest, TheTableKeepsEachNamesBestAndTiesGoToTheEarlierRound) {
    TemporaryDirectory folder;
    board::SqliteStore store((folder.Path() / "board.sqlite").string());
    struct Round {
        const char* name;
        int score;
        int64_t at;
    };
    const std::vector<Round> rounds = {
        {"Ann", 100, 10}, {"ann", 300, 11}, {"Bob", 300, 9}, {"Cid", 200, 12}, {"Cid", 50, 13}};
    std::vector<int64_t> ids;
    for (size_t i = 0; i < rounds.size(); ++i) {
        const int64_t id = Add(store, "r" + std::to_string(i), rounds[i].at);
        store.RecordVerdict(id, Verified(rounds[i].name, rounds[i].score, "i" + std::to_string(i)), 30);
        ids.push_back(id);
    }
    const auto rows = store.Scores({TableKind::All, 0, 10, 0});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "Bob");  // 300 first at 9
    EXPECT_EQ(rows[1].name, "ann");  // 300 at 11, Ann's best
    EXPECT_EQ(rows[2].score, 200);
    EXPECT_EQ(store.CountEntries(TableKind::All, 0), 3);
    EXPECT_EQ(store.CountEntries(TableKind::All, 12), 1) << "only Cid's rounds are that recent";
    EXPECT_EQ(store.RankOf(ids[4], TableKind::All), 3) << "Cid's weaker round ranks among the others' bests";
    EXPECT_EQ(store.Scores({TableKind::All, 0, 1, 1})[0].name, "ann");
}

TEST(BoardNamesTest, OneNameWhateverItsCaseAndOuterSpaces) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Ann", "ann"}, {"  ANN\t", "ann"}, {"J\xC3\x96RG", "j\xC3\x96rg"}, {"   ", ""}, {"a b", "a b"}};
    for (const auto& [name, key] : cases) {
        EXPECT_EQ(board::NameKey(name), key) << name;
    }
}

}  // namespace
