#pragma once
// The board's embedded database: one SQLite file in the data folder, in
// WAL mode, created and brought up to the newest migration at open. One
// connection serves every thread, one call at a time.
#include <memory>
#include <mutex>
#include <string>

#include "board/BoardStore.h"

struct sqlite3;

namespace board {

class SqliteStore : public BoardStore {
public:
    // Opens (or creates) `path` and runs the migrations it lacks.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void SaveToken(const IssuedToken& token) override;
    Added AddSubmission(const Submission& submission) override;
    std::optional<PendingJob> NextPendingJob() override;
    ReplayRecord RecordVerdict(int64_t id, const Verdict& verdict, int64_t rankedDeadlineSlack) override;
    std::optional<ReplayRecord> FindReplay(int64_t id) override;
    std::optional<std::string> ReplayBytes(int64_t id) override;
    int64_t RankOf(int64_t id, TableKind table) override;
    std::vector<ScoreRow> Scores(const ScoreQuery& query) override;
    int64_t CountEntries(TableKind table, int64_t since) override;
    int64_t CountWaitingJobs() override;
    bool Healthy() override;

private:
    void Migrate();
    Verdict CheckedAgainstTable(int64_t id, Verdict verdict, const std::string& publicKey);
    bool TakeToken(int64_t id, const Verdict& verdict, int64_t receivedAt, int64_t slack);
    void KeepIfBest(int64_t id, const Verdict& verdict, int64_t receivedAt, TableKind table);

    std::mutex Lock;
    sqlite3* Db = nullptr;
};

}  // namespace board
