#pragma once
// The board's store in SQL, the same statements on SQLite and on
// PostgreSQL; the database is brought up to the newest migration at open,
// by whichever process takes the migration lock first while the others
// wait. A call whose connection broke is tried once more on a fresh one.
#include <memory>
#include <string>

#include "board/BoardStore.h"
#include "board/ConnectionPool.h"

namespace board {

class SqlStore : public BoardStore {
public:
    SqlStore(ConnectionPool::Opener open, size_t connections);

    void SaveToken(const IssuedToken& token) override;
    Added AddSubmission(const Submission& submission) override;
    std::optional<PendingJob> ClaimJob(int64_t now, int64_t leaseSeconds) override;
    std::optional<ReplayRecord> RecordVerdict(const PendingJob& job, const Verdict& verdict,
                                              int64_t rankedDeadlineSlack) override;
    std::optional<ReplayRecord> FindReplay(int64_t id) override;
    std::optional<std::string> ReplayBytes(int64_t id) override;
    int64_t RankOf(int64_t id, TableKind table) override;
    std::vector<ScoreRow> Scores(const ScoreQuery& query) override;
    int64_t CountEntries(TableKind table, int64_t since) override;
    int64_t CountWaitingJobs() override;
    int64_t TakeRequest(const std::string& address, const RatePolicy& policy, int64_t nowMs) override;
    bool Healthy() override;

private:
    // Runs `work` on a connection of the pool; once more on a fresh
    // connection when the first one broke.
    template <typename Work>
    auto OnConnection(Work&& work);

    ConnectionPool Pool;
};

// SQLite in one file; one connection, as SQLite writes one at a time.
std::unique_ptr<BoardStore> OpenSqliteStore(const std::string& path);
// PostgreSQL from a libpq connection string or URI.
std::unique_ptr<BoardStore> OpenPostgresStore(const std::string& connectionString);

}  // namespace board
