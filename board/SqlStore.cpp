#include "board/SqlStore.h"

#include <ctime>

#include "board/Migrations.h"
#include "board/PlayerNames.h"
#include "board/PostgresConnection.h"
#include "board/Signatures.h"
#include "board/SqliteConnection.h"

namespace board {

namespace {

// The best verified round of each name in a table among the rounds since
// a time, ranked: the highest score first, the earlier round first on a
// tie. $1 is 1 for the ranked table, $2 the earliest time counted. The
// all-time table is kept ready in `best`; this serves the periods.
constexpr const char* BEST_PER_NAME = R"sql(
WITH best_per_name AS (
    SELECT id, name, name_key, score, received_at,
           ROW_NUMBER() OVER (PARTITION BY name_key ORDER BY score DESC, received_at, id) AS place
    FROM replays
    WHERE status = 'verified' AND ($1 = 0 OR ranked = 1) AND received_at >= $2
),
ranked AS (
    SELECT id, name, name_key, score, received_at,
           ROW_NUMBER() OVER (ORDER BY score DESC, received_at, id) AS position
    FROM best_per_name WHERE place = 1
)
)sql";

// Any number, the same in every board process: the key of PostgreSQL's
// advisory lock that one process holds while it migrates.
constexpr int64_t MIGRATION_LOCK = 0x54617276;  // "Tarv"
// And of the lock that makes verdicts take turns.
constexpr int64_t VERDICT_LOCK = MIGRATION_LOCK + 1;

// Connections a PostgreSQL store keeps at most: the serving threads share
// them; a request beyond waits for one.
constexpr size_t POSTGRES_CONNECTIONS = 8;

ReplayStatus StatusFromText(const std::string& text) {
    if (text == "verified") {
        return ReplayStatus::Verified;
    }
    return text == "rejected" ? ReplayStatus::Rejected : ReplayStatus::Pending;
}

int64_t RankedFlag(TableKind table) { return table == TableKind::Ranked ? 1 : 0; }

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

void RunMigrations(SqlConnection& db) {
    const bool postgres = db.Dialect() == SqlDialect::Postgres;
    if (postgres) {
        // Session-wide: the first process migrates, the others wait here and
        // then find every number applied.
        db.Query("SELECT pg_advisory_lock($1)", {MIGRATION_LOCK});
    }
    try {
        db.Script(
            "CREATE TABLE IF NOT EXISTS schema_migrations "
            "(version INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL)");
        for (const Migration& migration : Migrations()) {
            SqlTransaction transaction(db);
            if (!db.Query("SELECT 1 FROM schema_migrations WHERE version = $1", {int64_t{migration.number}})
                     .Empty()) {
                continue;
            }
            db.Script(MigrationText(migration, db.Dialect()));
            db.Query("INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)",
                     {int64_t{migration.number}, Now()});
            transaction.Commit();
        }
    } catch (...) {
        if (postgres) {
            db.Query("SELECT pg_advisory_unlock_all()");
        }
        throw;
    }
    if (postgres) {
        db.Query("SELECT pg_advisory_unlock($1)", {MIGRATION_LOCK});
    }
}

Verdict CheckedAgainstTable(SqlConnection& db, int64_t id, Verdict verdict, const std::string& publicKey) {
    const std::string key = NameKey(verdict.name);
    if (key.empty()) {
        return RejectedVerdict("the round has no player's name", verdict.name);
    }
    const SqlRows owner = db.Query("SELECT public_key FROM names WHERE name_key = $1", {key});
    if (!owner.Empty() && owner.Text(0, 0) != publicKey) {
        return RejectedVerdict("the name \"" + verdict.name + "\" belongs to another player's key",
                               verdict.name);
    }
    const SqlRows same =
        db.Query("SELECT id FROM replays WHERE status = 'verified' AND inputs_digest = $1 AND id <> $2",
                 {verdict.inputsDigest, id});
    if (!same.Empty()) {
        return RejectedVerdict("the same round as replay " + std::to_string(same.Int(0, 0)), verdict.name);
    }
    return verdict;
}

bool TakeToken(SqlConnection& db, int64_t id, const Verdict& verdict, int64_t receivedAt, int64_t slack) {
    if (verdict.token.empty()) {
        return false;
    }
    return !db.Query(
                  "UPDATE tokens SET used_by = $1 WHERE token = $2 AND used_by IS NULL "
                  "AND $3 <= issued_at + $4 RETURNING token",
                  {id, verdict.token, receivedAt, int64_t{verdict.roundSeconds} + slack})
                .Empty();
}

void KeepIfBest(SqlConnection& db, int64_t id, const Verdict& verdict, int64_t receivedAt, TableKind table) {
    // A later round takes a name's place only with a higher score: on a
    // tie the earlier round stays.
    db.Query(
        R"sql(
INSERT INTO best (ranked, name_key, replay_id, name, score, received_at) VALUES ($1, $2, $3, $4, $5, $6)
ON CONFLICT (ranked, name_key) DO UPDATE
SET replay_id = excluded.replay_id, name = excluded.name, score = excluded.score, received_at = excluded.received_at
WHERE excluded.score > best.score
)sql",
        {RankedFlag(table), NameKey(verdict.name), id, verdict.name, int64_t{verdict.score}, receivedAt});
}

}  // namespace

template <typename Work>
auto SqlStore::OnConnection(Work&& work) {
    const ConnectionPool::Lease db = Pool.Take();
    try {
        return work(*db);
    } catch (const SqlConnectionLost&) {
        db->Reconnect();
        return work(*db);
    }
}

SqlStore::SqlStore(ConnectionPool::Opener open, size_t connections) : Pool(std::move(open), connections) {
    OnConnection([](SqlConnection& db) { RunMigrations(db); });
}

void SqlStore::SaveToken(const IssuedToken& token) {
    OnConnection([&](SqlConnection& db) {
        db.Query("INSERT INTO tokens (token, issued_at) VALUES ($1, $2)", {token.token, token.issuedAt});
    });
}

BoardStore::Added SqlStore::AddSubmission(const Submission& submission) {
    return OnConnection([&](SqlConnection& db) {
        // Two processes taking the same file at once: one inserts, the
        // other finds its row.
        const SqlRows inserted = db.Query(
            "INSERT INTO replays (bytes, bytes_digest, public_key, address, received_at) "
            "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (bytes_digest) DO NOTHING RETURNING id",
            {SqlBytes{submission.bytes}, submission.digest, SqlBytes{submission.publicKey},
             submission.address, submission.receivedAt});
        if (!inserted.Empty()) {
            return Added{inserted.Int(0, 0), false};
        }
        const SqlRows existing =
            db.Query("SELECT id FROM replays WHERE bytes_digest = $1", {submission.digest});
        if (existing.Empty()) {
            throw BoardStoreError("database: replay " + submission.digest + " neither added nor found");
        }
        return Added{existing.Int(0, 0), true};
    });
}

std::optional<PendingJob> SqlStore::ClaimJob(int64_t now, int64_t leaseSeconds) {
    return OnConnection([&](SqlConnection& db) -> std::optional<PendingJob> {
        SqlTransaction transaction(db);
        // On PostgreSQL a row another process is claiming is passed over;
        // SQLite's write lock lets one process at a time this far.
        const std::string skipLocked = db.Dialect() == SqlDialect::Postgres ? " FOR UPDATE SKIP LOCKED" : "";
        const SqlRows next = db.Query(
            "SELECT id, bytes, public_key, received_at FROM replays "
            "WHERE status = 'pending' AND (claimed_until IS NULL OR claimed_until <= $1) "
            "ORDER BY id LIMIT 1" +
                skipLocked,
            {now});
        if (next.Empty()) {
            return std::nullopt;
        }
        PendingJob job{next.Int(0, 0), RandomToken(), next.Text(0, 1), next.Text(0, 2), next.Int(0, 3)};
        db.Query("UPDATE replays SET claim = $2, claimed_until = $3 WHERE id = $1",
                 {job.id, job.claim, now + leaseSeconds});
        transaction.Commit();
        return job;
    });
}

std::optional<ReplayRecord> SqlStore::RecordVerdict(const PendingJob& job, const Verdict& found,
                                                    int64_t rankedDeadlineSlack) {
    return OnConnection([&](SqlConnection& db) -> std::optional<ReplayRecord> {
        SqlTransaction transaction(db);
        if (db.Dialect() == SqlDialect::Postgres) {
            // One verdict at a time across the processes, as on SQLite:
            // two rounds naming the same new name under two keys, or with
            // the same inputs, must see each other. Held to the commit; a
            // verdict takes milliseconds beside its verification.
            db.Query("SELECT pg_advisory_xact_lock($1)", {VERDICT_LOCK});
        }
        // Taking the row back from the claim locks it: a process whose
        // lease ran out and that another has claimed since finds nothing.
        const SqlRows held = db.Query(
            "UPDATE replays SET claim = NULL, claimed_until = NULL "
            "WHERE id = $1 AND claim = $2 AND status = 'pending' RETURNING public_key, received_at",
            {job.id, job.claim});
        if (held.Empty()) {
            return std::nullopt;
        }
        const std::string publicKey = held.Text(0, 0);
        const int64_t receivedAt = held.Int(0, 1);
        const Verdict verdict = found.status == ReplayStatus::Verified
                                    ? CheckedAgainstTable(db, job.id, found, publicKey)
                                    : found;
        bool ranked = false;
        if (verdict.status == ReplayStatus::Verified) {
            db.Query(
                "INSERT INTO names (name_key, public_key, claimed_at) VALUES ($1, $2, $3) "
                "ON CONFLICT (name_key) DO NOTHING",
                {NameKey(verdict.name), SqlBytes{publicKey}, Now()});
            ranked = TakeToken(db, job.id, verdict, receivedAt, rankedDeadlineSlack);
            KeepIfBest(db, job.id, verdict, receivedAt, TableKind::All);
            if (ranked) {
                KeepIfBest(db, job.id, verdict, receivedAt, TableKind::Ranked);
            }
        }
        db.Query(
            "UPDATE replays SET status = $2, reason = $3, name = $4, name_key = $5, score = $6, "
            "inputs_digest = $7, ranked = $8, verified_at = $9 WHERE id = $1",
            {job.id, ReplayStatusName(verdict.status), verdict.reason, verdict.name, NameKey(verdict.name),
             int64_t{verdict.score}, verdict.status == ReplayStatus::Verified ? verdict.inputsDigest : "",
             int64_t{ranked ? 1 : 0}, Now()});
        transaction.Commit();
        return ReplayRecord{job.id,       verdict.status, verdict.reason,
                            verdict.name, verdict.score,  ranked ? TableKind::Ranked : TableKind::All,
                            receivedAt};
    });
}

std::optional<ReplayRecord> SqlStore::FindReplay(int64_t id) {
    return OnConnection([&](SqlConnection& db) -> std::optional<ReplayRecord> {
        const SqlRows found = db.Query(
            "SELECT status, reason, name, score, ranked, received_at FROM replays WHERE id = $1", {id});
        if (found.Empty()) {
            return std::nullopt;
        }
        return ReplayRecord{id,
                            StatusFromText(found.Text(0, 0)),
                            found.Text(0, 1),
                            found.Text(0, 2),
                            static_cast<int32_t>(found.Int(0, 3)),
                            found.Int(0, 4) != 0 ? TableKind::Ranked : TableKind::All,
                            found.Int(0, 5)};
    });
}

std::optional<std::string> SqlStore::ReplayBytes(int64_t id) {
    return OnConnection([&](SqlConnection& db) -> std::optional<std::string> {
        const SqlRows found =
            db.Query("SELECT bytes FROM replays WHERE id = $1 AND status = 'verified'", {id});
        if (found.Empty()) {
            return std::nullopt;
        }
        return found.Text(0, 0);
    });
}

int64_t SqlStore::RankOf(int64_t id, TableKind table) {
    return OnConnection([&](SqlConnection& db) {
        return db
            .Query(R"sql(
SELECT COUNT(*) + 1 FROM best, (SELECT score, received_at, name_key FROM replays WHERE id = $2) AS mine
WHERE best.ranked = $1 AND best.name_key <> mine.name_key
  AND (best.score > mine.score OR (best.score = mine.score AND best.received_at < mine.received_at))
)sql",
                   {RankedFlag(table), id})
            .Int(0, 0);
    });
}

std::vector<ScoreRow> SqlStore::Scores(const ScoreQuery& query) {
    return OnConnection([&](SqlConnection& db) {
        const std::string allTime = R"sql(
SELECT replay_id, name, score, received_at
FROM best WHERE ranked = $1 AND $2 = 0 ORDER BY score DESC, received_at, replay_id LIMIT $3 OFFSET $4
)sql";
        const std::string period = std::string(BEST_PER_NAME) + R"sql(
SELECT id, name, score, received_at FROM ranked ORDER BY position LIMIT $3 OFFSET $4
)sql";
        const SqlRows rows =
            db.Query(query.since == 0 ? allTime : period,
                     {RankedFlag(query.table), query.since, int64_t{query.limit}, int64_t{query.offset}});
        std::vector<ScoreRow> scores;
        // Both lists come in the table's order: a row's rank is its place.
        for (size_t row = 0; row < rows.Size(); ++row) {
            const auto rank = static_cast<int64_t>(query.offset + row + 1);
            scores.push_back({rank, rows.Int(row, 0), rows.Text(row, 1),
                              static_cast<int32_t>(rows.Int(row, 2)), rows.Int(row, 3)});
        }
        return scores;
    });
}

int64_t SqlStore::CountEntries(TableKind table, int64_t since) {
    return OnConnection([&](SqlConnection& db) {
        const std::string count = since == 0 ? "SELECT COUNT(*) FROM best WHERE ranked = $1 AND $2 = 0"
                                             : std::string(BEST_PER_NAME) + "SELECT COUNT(*) FROM ranked";
        return db.Query(count, {RankedFlag(table), since}).Int(0, 0);
    });
}

int64_t SqlStore::CountWaitingJobs() {
    return OnConnection([](SqlConnection& db) {
        return db.Query("SELECT COUNT(*) FROM replays WHERE status = 'pending'").Int(0, 0);
    });
}

int64_t SqlStore::TakeRequest(const std::string& address, const RatePolicy& policy, int64_t nowMs) {
    return OnConnection([&](SqlConnection& db) {
        const bool postgres = db.Dialect() == SqlDialect::Postgres;
        int64_t wait = 0;
        {
            SqlTransaction transaction(db);
            // An address not seen starts full; of two processes seeing it at
            // once, the second waits for the first's row and counts on it.
            const RateBucket full = FullBucket(nowMs, policy);
            db.Query(
                "INSERT INTO rate_buckets (address, milli_requests, updated_ms) VALUES ($1, $2, $3) "
                "ON CONFLICT (address) DO NOTHING",
                {address, full.milliRequests, full.updatedMs});
            const SqlRows stored = db.Query(
                std::string("SELECT milli_requests, updated_ms FROM rate_buckets WHERE address = $1") +
                    (postgres ? " FOR UPDATE" : ""),
                {address});
            const RateDecision decision =
                TakeFromBucket(RateBucket{stored.Int(0, 0), stored.Int(0, 1)}, nowMs, policy);
            db.Query("UPDATE rate_buckets SET milli_requests = $2, updated_ms = $3 WHERE address = $1",
                     {address, decision.bucket.milliRequests, decision.bucket.updatedMs});
            transaction.Commit();
            wait = decision.waitSeconds;
        }
        // A bucket idle long enough to be full again says nothing: gone, so
        // that a flood of addresses cannot grow the table without end. On
        // PostgreSQL a few at a time, passing over rows others hold.
        const int64_t idleBefore = nowMs - MillisecondsToFill(policy);
        db.Query(postgres ? "DELETE FROM rate_buckets WHERE address IN (SELECT address FROM rate_buckets "
                            "WHERE updated_ms < $1 LIMIT 100 FOR UPDATE SKIP LOCKED)"
                          : "DELETE FROM rate_buckets WHERE updated_ms < $1",
                 {idleBefore});
        return wait;
    });
}

bool SqlStore::Healthy() {
    try {
        OnConnection([](SqlConnection& db) { db.Query("SELECT 1"); });
        return true;
    } catch (const BoardStoreError&) {
        return false;
    }
}

std::unique_ptr<BoardStore> OpenSqliteStore(const std::string& path) {
    return std::make_unique<SqlStore>([path] { return std::make_unique<SqliteConnection>(path); }, 1);
}

std::unique_ptr<BoardStore> OpenPostgresStore(const std::string& connectionString) {
    return std::make_unique<SqlStore>(
        [connectionString] { return std::make_unique<PostgresConnection>(connectionString); },
        POSTGRES_CONNECTIONS);
}

}  // namespace board
