#pragma once
// The board's whole storage contract: tokens for ranked rounds, submitted
// replays waiting to be verified, verdicts, the names players own and the
// tables, and the request buckets of client addresses. SQLite and
// PostgreSQL hold it (board/SqlStore.h); the handlers and the job runner see
// only this interface. Every call is one transaction; a call that returns
// has committed. Nothing a board process needs is kept outside it, so any
// number of processes can share one database. Failures throw
// BoardStoreError.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/RateLimiter.h"

namespace board {

class BoardStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ReplayStatus { Pending, Verified, Rejected };
const char* ReplayStatusName(ReplayStatus status);

// Which table a verified replay counts in: every verified replay is in
// `all`; one that used a fresh token of this board in time is ranked too.
enum class TableKind { All, Ranked };
const char* TableKindName(TableKind table);

struct IssuedToken {
    std::string token;
    int64_t issuedAt = 0;  // seconds since 1970-01-01 UTC
};

// A replay as it arrived: the file's bytes and who signed them.
struct Submission {
    std::string bytes;
    std::string digest;     // of the bytes, to know a file sent twice
    std::string publicKey;  // 32 bytes, raw
    std::string address;
    int64_t receivedAt = 0;
};

struct PendingJob {
    int64_t id = 0;
    std::string claim;  // proves this process holds the job
    std::string bytes;
    std::string publicKey;
    int64_t receivedAt = 0;
};

// What the verifier found, in the terms the store keeps.
struct Verdict {
    ReplayStatus status = ReplayStatus::Rejected;
    std::string reason;  // why it was rejected; empty when verified
    std::string name;    // UTF-8, as recorded
    int32_t score = 0;   // the replayed score
    std::string inputsDigest;
    std::string token;  // the round's token; empty for an unranked round
    int32_t roundSeconds = 0;
};

Verdict RejectedVerdict(std::string reason, std::string name = {});

struct ReplayRecord {
    int64_t id = 0;
    ReplayStatus status = ReplayStatus::Pending;
    std::string reason;
    std::string name;
    int32_t score = 0;
    TableKind table = TableKind::All;
    int64_t receivedAt = 0;
};

struct ScoreQuery {
    TableKind table = TableKind::All;
    int64_t since = 0;  // received at or after, seconds since 1970
    int32_t limit = 20;
    int32_t offset = 0;
};

struct ScoreRow {
    int64_t rank = 0;
    int64_t replayId = 0;
    std::string name;
    int32_t score = 0;
    int64_t receivedAt = 0;
};

class BoardStore {
public:
    virtual ~BoardStore() = default;

    virtual void SaveToken(const IssuedToken& token) = 0;

    struct Added {
        int64_t id = 0;
        // The same bytes were sent before: `id` is that submission's.
        bool alreadyThere = false;
    };
    // Commits the submission as a pending job.
    virtual Added AddSubmission(const Submission& submission) = 0;
    // Claims the oldest pending job that no process holds, or whose claim
    // ran out by `now`, for `leaseSeconds`; none when no job is free. A job
    // left by a process that died mid-verification is free again once its
    // lease has run out.
    virtual std::optional<PendingJob> ClaimJob(int64_t now, int64_t leaseSeconds) = 0;
    // Records the verdict of a claimed job, if the claim still holds it:
    // none when another process claimed it since or recorded it already.
    // A verified replay is checked, in the same transaction, against what
    // the table already holds: a name owned by another key or inputs
    // already accepted turn it into a rejection; its token decides whether
    // it is ranked. Returns what was recorded.
    virtual std::optional<ReplayRecord> RecordVerdict(const PendingJob& job, const Verdict& verdict,
                                                      int64_t rankedDeadlineSlack) = 0;

    virtual std::optional<ReplayRecord> FindReplay(int64_t id) = 0;
    virtual std::optional<std::string> ReplayBytes(int64_t id) = 0;
    // The 1-based place of a verified replay in its table (best per name).
    virtual int64_t RankOf(int64_t id, TableKind table) = 0;

    // The best verified score of each name, highest first; ties go to the
    // earlier round.
    virtual std::vector<ScoreRow> Scores(const ScoreQuery& query) = 0;
    virtual int64_t CountEntries(TableKind table, int64_t since) = 0;
    // Submissions that have no verdict yet.
    virtual int64_t CountWaitingJobs() = 0;

    // Takes one request from the address's bucket (RateLimiter.h) at
    // `nowMs`, milliseconds since 1970: 0 when it may go on, else the
    // seconds to wait. Buckets idle long enough to be full are swept.
    virtual int64_t TakeRequest(const std::string& address, const RatePolicy& policy, int64_t nowMs) = 0;

    // Whether the database answers.
    virtual bool Healthy() = 0;
};

}  // namespace board
