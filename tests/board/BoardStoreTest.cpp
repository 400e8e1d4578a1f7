// The store, on SQLite and on PostgreSQL alike: what survives a restart,
// how the table ranks, how processes share the jobs and the request
// buckets; and what PostgreSQL alone adds: several processes migrating at
// once, a connection lost under the store.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "TestPostgres.h"
#include "board/PlayerNames.h"
#include "board/PostgresConnection.h"
#include "support/TestFiles.h"

namespace {

using board::ReplayStatus;
using board::TableKind;
using boardtest::Backend;

board::Verdict Verified(const std::string& name, int score, const std::string& inputs) {
    board::Verdict verdict;
    verdict.status = ReplayStatus::Verified;
    verdict.name = name;
    verdict.score = score;
    verdict.inputsDigest = inputs;
    verdict.roundSeconds = 90;
    return verdict;
}

int64_t Add(board::BoardStore& store, const std::string& bytes, int64_t at, const std::string& key = "k") {
    return store.AddSubmission({bytes, "digest of " + bytes, key, "127.0.0.1", at}).id;
}

constexpr int64_t NOW = 1'000'000;
constexpr int64_t LEASE = 300;

class BoardStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    std::unique_ptr<board::BoardStore> Open() { return boardtest::OpenStore(location); }

    TemporaryDirectory folder;
    boardtest::StoreLocation location = boardtest::FreshLocation(GetParam(), folder.Path());
};
INSTANTIATE_TEST_SUITE_P(OnEachDatabase, BoardStoreTest, boardtest::BOTH_BACKENDS, boardtest::BackendName);

TEST_P(BoardStoreTest, PendingJobsAndTheirFilesOutliveTheProcess) {
    int64_t first = 0;
    {
        const auto store = Open();
        first = Add(*store, "round one", 100);
        Add(*store, "round two", 101);
        EXPECT_TRUE(store->AddSubmission({"round two", "digest of round two", "k", "::1", 102}).alreadyThere);
    }
    const auto reopened = Open();  // the migrations run again and find nothing to do
    const auto job = reopened->ClaimJob(NOW, LEASE);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->id, first);
    EXPECT_EQ(job->bytes, "round one");
    EXPECT_EQ(job->publicKey, "k");
    ASSERT_TRUE(reopened->RecordVerdict(*job, Verified("Ann", 10, "i1"), 30));
    const auto next = reopened->ClaimJob(NOW, LEASE);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->bytes, "round two");
    EXPECT_EQ(reopened->ReplayBytes(first), "round one");
}

TEST_P(BoardStoreTest, BytesOfEveryValueComeBackWhole) {
    const auto store = Open();
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<char>(i));
    }
    const std::string key(32, '\0');
    store->AddSubmission({bytes, "d", key, "10.0.0.1", 5});
    const auto job = store->ClaimJob(NOW, LEASE);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->bytes, bytes);
    EXPECT_EQ(job->publicKey, key);
}

TEST_P(BoardStoreTest, TheTableKeepsEachNamesBestAndTiesGoToTheEarlierRound) {
    const auto store = Open();
    struct Round {
        const char* name;
        int score;
        int64_t at;
    };
    const std::vector<Round> rounds = {
        {"Ann", 100, 10}, {"ann", 300, 11}, {"Bob", 300, 9}, {"Cid", 200, 12}, {"Cid", 50, 13}};
    std::vector<int64_t> ids;
    for (size_t i = 0; i < rounds.size(); ++i) {
        Add(*store, "r" + std::to_string(i), rounds[i].at);
        const auto job = store->ClaimJob(NOW, LEASE);
        ASSERT_TRUE(job);
        store->RecordVerdict(*job, Verified(rounds[i].name, rounds[i].score, "i" + std::to_string(i)), 30);
        ids.push_back(job->id);
    }
    const auto rows = store->Scores({TableKind::All, 0, 10, 0});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "Bob");  // 300 first at 9
    EXPECT_EQ(rows[1].name, "ann");  // 300 at 11, Ann's best
    EXPECT_EQ(rows[2].score, 200);
    EXPECT_EQ(store->CountEntries(TableKind::All, 0), 3);
    EXPECT_EQ(store->CountEntries(TableKind::All, 12), 1) << "only Cid's rounds are that recent";
    EXPECT_EQ(store->Scores({TableKind::All, 12, 10, 0}).at(0).score, 200);
    EXPECT_EQ(store->RankOf(ids[4], TableKind::All), 3) << "Cid's weaker round ranks among the others' bests";
    EXPECT_EQ(store->Scores({TableKind::All, 0, 1, 1})[0].name, "ann");
}

// A job goes to one claimant at a time; once its lease has run out it goes
// to the next, and only the claim that holds it may record its verdict.
TEST_P(BoardStoreTest, AJobIsHeldByOneClaimUntilItsLeaseRunsOut) {
    const auto store = Open();
    const int64_t id = Add(*store, "round", 100);
    const auto first = store->ClaimJob(NOW, LEASE);
    ASSERT_TRUE(first);
    EXPECT_FALSE(store->ClaimJob(NOW + LEASE - 1, LEASE)) << "claimed while the first lease runs";
    const auto second = store->ClaimJob(NOW + LEASE, LEASE);
    ASSERT_TRUE(second) << "free again when the lease has run out";
    EXPECT_EQ(second->id, id);
    EXPECT_NE(second->claim, first->claim);

    EXPECT_FALSE(store->RecordVerdict(*first, board::RejectedVerdict("late"), 30))
        << "the first claimant finished late: its verdict is not the job's";
    const auto recorded = store->RecordVerdict(*second, Verified("Ann", 50, "i"), 30);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->status, ReplayStatus::Verified);
    EXPECT_FALSE(store->RecordVerdict(*second, board::RejectedVerdict("again"), 30)) << "recorded once";
    EXPECT_EQ(store->FindReplay(id)->status, ReplayStatus::Verified);
    EXPECT_FALSE(store->ClaimJob(NOW + 10 * LEASE, LEASE)) << "a recorded job is never handed out";
}

// Several processes (stores of their own) emptying one queue at once: each
// job is claimed exactly once while the leases run.
TEST_P(BoardStoreTest, ProcessesClaimingAtOnceNeverShareAJob) {
    constexpr int JOBS = 40;
    constexpr int PROCESSES = 4;
    {
        const auto store = Open();
        for (int i = 0; i < JOBS; ++i) {
            Add(*store, "round " + std::to_string(i), 100 + i);
        }
    }
    std::vector<std::vector<int64_t>> claimed(PROCESSES);
    std::vector<std::thread> processes;
    for (int p = 0; p < PROCESSES; ++p) {
        processes.emplace_back([&, p] {
            const auto store = Open();
            while (const auto job = store->ClaimJob(NOW, LEASE)) {
                claimed[p].push_back(job->id);
                store->RecordVerdict(*job,
                                     Verified("P" + std::to_string(job->id), 1, std::to_string(job->id)), 30);
            }
        });
    }
    for (std::thread& process : processes) {
        process.join();
    }
    std::multiset<int64_t> all;
    for (const auto& ids : claimed) {
        all.insert(ids.begin(), ids.end());
    }
    EXPECT_EQ(all.size(), static_cast<size_t>(JOBS));
    EXPECT_EQ(std::set<int64_t>(all.begin(), all.end()).size(), static_cast<size_t>(JOBS));
    EXPECT_EQ(Open()->CountEntries(TableKind::All, 0), JOBS);
}

// Processes recording verdicts at once: of two rounds naming the same new
// name under two keys, one gets the name and the other is refused; of two
// rounds with the same inputs, one counts.
TEST_P(BoardStoreTest, VerdictsRecordedAtOnceStillKeepNamesAndRoundsOnce) {
    constexpr int PAIRS = 100;
    std::vector<std::vector<board::PendingJob>> jobs(2);
    {
        const auto store = Open();
        for (int i = 0; i < PAIRS; ++i) {
            for (int side = 0; side < 2; ++side) {
                const std::string bytes = std::to_string(i) + "/" + std::to_string(side);
                Add(*store, bytes, 100 + i, "key " + std::to_string(side));
                jobs[side].push_back(*store->ClaimJob(NOW, LEASE));
            }
        }
    }
    std::atomic<int> ready = 0;
    std::vector<std::thread> processes;
    for (int side = 0; side < 2; ++side) {
        processes.emplace_back([&, side] {
            const auto store = Open();
            ++ready;
            while (ready < 2) {
            }
            for (int i = 0; i < PAIRS; ++i) {
                // Even pairs share a name, odd pairs their inputs.
                const std::string pair = std::to_string(i);
                const std::string own = pair + "/" + std::to_string(side);
                const board::Verdict verdict = i % 2 == 0 ? Verified("N" + pair, 10, "inputs " + own)
                                                          : Verified("N" + own, 10, "inputs " + pair);
                try {
                    store->RecordVerdict(jobs[side][i], verdict, 30);
                } catch (const board::BoardStoreError& error) {
                    ADD_FAILURE() << "pair " << i << ": " << error.what();
                }
            }
        });
    }
    for (std::thread& process : processes) {
        process.join();
    }
    const auto store = Open();
    for (int i = 0; i < PAIRS; ++i) {
        const int verified = (store->FindReplay(jobs[0][i].id)->status == ReplayStatus::Verified ? 1 : 0) +
                             (store->FindReplay(jobs[1][i].id)->status == ReplayStatus::Verified ? 1 : 0);
        EXPECT_EQ(verified, 1) << "pair " << i;
    }
    EXPECT_EQ(store->CountEntries(TableKind::All, 0), PAIRS);
}

// An address's requests are counted in the database: another process (a
// second store) sees the same bucket.
TEST_P(BoardStoreTest, AnAddressHasOneBucketForEveryProcess) {
    const auto one = Open();
    const auto other = Open();
    const board::RatePolicy policy{2, 3.0};
    constexpr int64_t T = 1'700'000'000'000;
    struct Step {
        board::BoardStore& store;
        const char* address;
        int64_t atMs;
        int64_t wait;
    };
    const std::vector<Step> steps = {
        {*one, "10.0.0.1", T, 0},
        {*other, "10.0.0.1", T, 0},
        {*one, "10.0.0.1", T + 1, 3},       // the burst is spent: 3 s for the next
        {*other, "10.0.0.2", T + 1, 0},     // another address has its own
        {*other, "10.0.0.1", T + 2000, 1},  // part refilled: 1 s more
        {*one, "10.0.0.1", T + 3000, 0},    // one refilled
        {*one, "10.0.0.1", T + 3001, 3},
        {*other, "10.0.0.1", T + 3000 + 6000, 0},  // full again after 2 x 3 s idle...
        {*other, "10.0.0.1", T + 9001, 0},         // ...the whole burst
        {*one, "10.0.0.1", T + 9002, 3},
        {*one, "10.0.0.1", T - 60000, 3},  // a clock behind refills nothing
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].store.TakeRequest(steps[i].address, policy, steps[i].atMs), steps[i].wait)
            << "step " << i;
    }
}

TEST(RateBucketTest, AnAddressAskingEveryMillisecondStillRefills) {
    const board::RatePolicy policy{1, 3.0};
    board::RateDecision decision = board::TakeFromBucket(board::FullBucket(0, policy), 0, policy);
    ASSERT_EQ(decision.waitSeconds, 0);
    int64_t allowedAt = -1;
    for (int64_t ms = 1; ms <= 4000 && allowedAt < 0; ++ms) {
        decision = board::TakeFromBucket(decision.bucket, ms, policy);
        allowedAt = decision.waitSeconds == 0 ? ms : -1;
    }
    EXPECT_EQ(allowedAt, 3000);
}

TEST(BoardNamesTest, OneNameWhateverItsCaseAndOuterSpaces) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Ann", "ann"}, {"  ANN\t", "ann"}, {"J\xC3\x96RG", "j\xC3\x96rg"}, {"   ", ""}, {"a b", "a b"}};
    for (const auto& [name, key] : cases) {
        EXPECT_EQ(board::NameKey(name), key) << name;
    }
}

// Board processes started together on an empty database: one migrates, the
// others wait for it and find the schema done.
TEST(PostgresStoreTest, ProcessesStartingTogetherMigrateOnce) {
    TemporaryDirectory folder;
    const auto location = boardtest::FreshLocation(Backend::Postgres, folder.Path());
    constexpr int PROCESSES = 6;
    std::atomic<int> opened = 0;
    std::vector<std::thread> processes;
    for (int p = 0; p < PROCESSES; ++p) {
        processes.emplace_back([&] {
            try {
                boardtest::OpenStore(location);
                ++opened;
            } catch (const board::BoardStoreError& error) {
                ADD_FAILURE() << error.what();
            }
        });
    }
    for (std::thread& process : processes) {
        process.join();
    }
    EXPECT_EQ(opened, PROCESSES);
    board::PostgresConnection db(location.where);
    const board::SqlRows versions = db.Query("SELECT version FROM schema_migrations ORDER BY version");
    ASSERT_EQ(versions.Size(), 4u);
    EXPECT_EQ(versions.Int(3, 0), 4);
}

// The server ended the store's connections (a restart, a failover): the
// next call opens a fresh one and answers.
TEST(PostgresStoreTest, ALostConnectionIsOpenedAgain) {
    TemporaryDirectory folder;
    const auto location = boardtest::FreshLocation(Backend::Postgres, folder.Path());
    const auto store = boardtest::OpenStore(location);
    const int64_t id = Add(*store, "round", 100);
    board::PostgresConnection admin(location.where);
    const auto ended = admin.Query(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
        "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    ASSERT_EQ(ended.Size(), 1u) << "the store's one connection";
    EXPECT_TRUE(store->Healthy());
    ASSERT_TRUE(store->FindReplay(id));
    EXPECT_EQ(store->FindReplay(id)->status, ReplayStatus::Pending);
}

}  // namespace
