/*
 * Keeps tokens, replays and the score tables in SQLite through one handle, Db. A replay enters by
 * AddSubmission, waits for NextPendingJob, and is settled by RecordVerdict, which also claims the
 * name, spends the token and updates `best`. Each public method holds Lock for its whole run; the
 * helpers of RecordVerdict rely on that and must not call a public method, as the mutex is not
 * recursive.
 */
#include "board/SqliteStore.h"

#include <sqlite3.h>

#include "board/Migrations.h"
#include "board/PlayerNames.h"
#include "board/SqliteStatement.h"

namespace board {

namespace {

// The best verified round of each name in a table among the rounds since
// a time, ranked: the highest score first, the earlier round first on a
// tie. ?1 is 1 for the ranked table, ?2 the earliest time counted. The
// all-time table is kept ready in `best`; this serves the periods.
constexpr const char* BEST_PER_NAME = R"sql(
WITH best AS (
    SELECT id, name, name_key, score, received_at,
           ROW_NUMBER() OVER (PARTITION BY name_key ORDER BY score DESC, received_at, id) AS place
    FROM replays
    WHERE status = 'verified' AND (?1 = 0 OR ranked = 1) AND received_at >= ?2
),
ranked AS (
    SELECT id, name, name_key, score, received_at,
           ROW_NUMBER() OVER (ORDER BY score DESC, received_at, id) AS position
    FROM best WHERE place = 1
)
)sql";

// A text other than these two reads back as Pending, so a new status has to be added here as well.
ReplayStatus StatusFromText(const std::string& text) {
    if (text == "verified") {
        return ReplayStatus::Verified;
    }
    return text == "rejected" ? ReplayStatus::Rejected : ReplayStatus::Pending;
}

// The value of `ranked` in `best`. In BEST_PER_NAME the same 0 turns the filter off, so the table
// of all rounds includes the ranked ones.
int64_t RankedFlag(TableKind table) { return table == TableKind::Ranked ? 1 : 0; }

}  // namespace

SqliteStore::SqliteStore(const std::string& path) {
    const int status =
        sqlite3_open_v2(path.c_str(), &Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (status != SQLITE_OK) {
        const std::string message = Db != nullptr ? sqlite3_errmsg(Db) : "out of memory";
        sqlite3_close(Db);
        throw BoardStoreError("database " + path + ": " + message);
    }
    sqlite3_busy_timeout(Db, 5000);
    CheckSqlite(
        Db, sqlite3_exec(Db, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr),
        "set up");
    Migrate();
}

SqliteStore::~SqliteStore() { sqlite3_close(Db); }

void SqliteStore::Migrate() {
    std::lock_guard guard(Lock);
    CheckSqlite(Db,
                sqlite3_exec(Db,
                             "CREATE TABLE IF NOT EXISTS schema_migrations "
                             "(version INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL)",
                             nullptr, nullptr, nullptr),
                "create schema_migrations");
    for (const Migration& migration : Migrations()) {
        // The statements and their record commit together, so a migration that fails is not marked
        // as done and is tried again at the next open.
        SqliteTransaction transaction(Db);
        SqliteStatement applied(Db, "SELECT 1 FROM schema_migrations WHERE version = ?1");
        if (applied.Bind(1, migration.number).Step()) {
            continue;
        }
        CheckSqlite(Db, sqlite3_exec(Db, migration.statements, nullptr, nullptr, nullptr),
                    "migration " + std::to_string(migration.number));
        SqliteStatement record(
            Db, "INSERT INTO schema_migrations (version, applied_at) VALUES (?1, unixepoch())");
        record.Bind(1, migration.number).Run();
        transaction.Commit();
    }
}

void SqliteStore::SaveToken(const IssuedToken& token) {
    std::lock_guard guard(Lock);
    SqliteStatement insert(Db, "INSERT INTO tokens (token, issued_at) VALUES (?1, ?2)");
    insert.Bind(1, token.token).Bind(2, token.issuedAt).Run();
}

BoardStore::Added SqliteStore::AddSubmission(const Submission& submission) {
    std::lock_guard guard(Lock);
    SqliteTransaction transaction(Db);
    SqliteStatement existing(Db, "SELECT id FROM replays WHERE bytes_digest = ?1");
    // The same bytes sent twice give the first row's id and true, and add nothing.
    if (existing.Bind(1, submission.digest).Step()) {
        return {existing.Int(0), true};
    }
    SqliteStatement insert(Db,
                           "INSERT INTO replays (bytes, bytes_digest, public_key, address, received_at) "
                           "VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.BindBlob(1, submission.bytes)
        .Bind(2, submission.digest)
        .BindBlob(3, submission.publicKey)
        .Bind(4, submission.address)
        .Bind(5, submission.receivedAt)
        .Run();
    // Read before another insert on this connection can replace it; Lock keeps other threads out.
    const int64_t id = sqlite3_last_insert_rowid(Db);
    transaction.Commit();
    return {id, false};
}

// Gives the lowest pending id without marking it: the same job comes back until RecordVerdict
// changes its status.
std::optional<PendingJob> SqliteStore::NextPendingJob() {
    std::lock_guard guard(Lock);
    SqliteStatement next(Db,
                         "SELECT id, bytes, public_key, received_at FROM replays "
                         "WHERE status = 'pending' ORDER BY id LIMIT 1");
    if (!next.Step()) {
        return std::nullopt;
    }
    return PendingJob{next.Int(0), next.Blob(1), next.Blob(2), next.Int(3)};
}

// Turns a verified verdict into a rejection when the name is unusable, belongs to another key, or
// the round is already verified. A name without an owner passes; RecordVerdict claims it
// afterwards.
Verdict SqliteStore::CheckedAgainstTable(int64_t id, Verdict verdict, const std::string& publicKey) {
    const std::string key = NameKey(verdict.name);
    if (key.empty()) {
        return RejectedVerdict("the round has no player's name", verdict.name);
    }
    SqliteStatement owner(Db, "SELECT public_key FROM names WHERE name_key = ?1");
    if (owner.Bind(1, key).Step() && owner.Blob(0) != publicKey) {
        return RejectedVerdict("the name \"" + verdict.name + "\" belongs to another player's key",
                               verdict.name);
    }
    // Compares the digest of the inputs, not that of the bytes, which AddSubmission has checked.
    // The row itself is left out, or recording its verdict again would reject it as its own copy.
    SqliteStatement same(
        Db, "SELECT id FROM replays WHERE status = 'verified' AND inputs_digest = ?1 AND id <> ?2");
    if (same.Bind(1, verdict.inputsDigest).Bind(2, id).Step()) {
        return RejectedVerdict("the same round as replay " + std::to_string(same.Int(0)), verdict.name);
    }
    return verdict;
}

// Spends the round's token and tells whether the round is ranked. The UPDATE tests and marks in
// one step, so a token serves one replay; an unknown, spent or late token changes no row and
// leaves the round unranked, not rejected. With issued_at 1000, a round of 180 seconds and slack
// 60, a replay received at 1240 counts and one at 1241 does not.
bool SqliteStore::TakeToken(int64_t id, const Verdict& verdict, int64_t receivedAt, int64_t slack) {
    if (verdict.token.empty()) {
        return false;
    }
    SqliteStatement take(Db,
                         "UPDATE tokens SET used_by = ?1 WHERE token = ?2 AND used_by IS NULL "
                         "AND ?3 <= issued_at + ?4");
    take.Bind(1, id).Bind(2, verdict.token).Bind(3, receivedAt).Bind(4, verdict.roundSeconds + slack).Run();
    return sqlite3_changes(Db) == 1;
}

// `best` holds one row for each table and name key. The first round inserts it; later ones meet
// the conflict, where `excluded` is the row offered. Against a kept 500, a 501 replaces the round,
// score, time and spelling of the name.
void SqliteStore::KeepIfBest(int64_t id, const Verdict& verdict, int64_t receivedAt, TableKind table) {
    // A later round takes a name's place only with a higher score: on a
    // tie the earlier round stays.
    SqliteStatement keep(Db, R"sql(
INSERT INTO best (ranked, name_key, replay_id, name, score, received_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)
ON CONFLICT (ranked, name_key) DO UPDATE
SET replay_id = excluded.replay_id, name = excluded.name, score = excluded.score, received_at = excluded.received_at
WHERE excluded.score > best.score
)sql");
    keep.Bind(1, RankedFlag(table))
        .Bind(2, NameKey(verdict.name))
        .Bind(3, id)
        .Bind(4, verdict.name)
        .Bind(5, verdict.score)
        .Bind(6, receivedAt)
        .Run();
}

// Settles a replay in one transaction, so that the name, the token, `best` and the replay's own
// row are committed together. An id without a row throws before anything is written.
ReplayRecord SqliteStore::RecordVerdict(int64_t id, const Verdict& found, int64_t rankedDeadlineSlack) {
    std::lock_guard guard(Lock);
    SqliteTransaction transaction(Db);
    SqliteStatement job(Db, "SELECT public_key, received_at FROM replays WHERE id = ?1");
    if (!job.Bind(1, id).Step()) {
        throw BoardStoreError("database: no replay " + std::to_string(id));
    }
    const int64_t receivedAt = job.Int(1);
    // Checked before the writes below, so a rejected round claims no name and spends no token.
    Verdict verdict =
        found.status == ReplayStatus::Verified ? CheckedAgainstTable(id, found, job.Blob(0)) : found;
    bool ranked = false;
    if (verdict.status == ReplayStatus::Verified) {
        SqliteStatement claim(
            Db,
            "INSERT INTO names (name_key, public_key, claimed_at) VALUES (?1, ?2, unixepoch()) "
            "ON CONFLICT (name_key) DO NOTHING");
        claim.Bind(1, NameKey(verdict.name)).BindBlob(2, job.Blob(0)).Run();
        // Decides `ranked`, so it comes before the writes that use it. A ranked round enters both
        // tables.
        ranked = TakeToken(id, verdict, receivedAt, rankedDeadlineSlack);
        KeepIfBest(id, verdict, receivedAt, TableKind::All);
        if (ranked) {
            KeepIfBest(id, verdict, receivedAt, TableKind::Ranked);
        }
    }
    SqliteStatement update(
        Db,
        "UPDATE replays SET status = ?2, reason = ?3, name = ?4, name_key = ?5, score = ?6, "
        "inputs_digest = ?7, ranked = ?8, verified_at = unixepoch() WHERE id = ?1");
    update.Bind(1, id)
        .Bind(2, ReplayStatusName(verdict.status))
        .Bind(3, verdict.reason)
        .Bind(4, verdict.name)
        .Bind(5, NameKey(verdict.name))
        .Bind(6, verdict.score)
        .Bind(7, verdict.status == ReplayStatus::Verified ? verdict.inputsDigest : std::string())
        .Bind(8, ranked ? 1 : 0)
        .Run();
    transaction.Commit();
    return {id,           verdict.status, verdict.reason,
            verdict.name, verdict.score,  ranked ? TableKind::Ranked : TableKind::All,
            receivedAt};
}

std::optional<ReplayRecord> SqliteStore::FindReplay(int64_t id) {
    std::lock_guard guard(Lock);
    SqliteStatement find(
        Db, "SELECT status, reason, name, score, ranked, received_at FROM replays WHERE id = ?1");
    if (!find.Bind(1, id).Step()) {
        return std::nullopt;
    }
    return ReplayRecord{id,
                        StatusFromText(find.Text(0)),
                        find.Text(1),
                        find.Text(2),
                        static_cast<int32_t>(find.Int(3)),
                        find.Int(4) != 0 ? TableKind::Ranked : TableKind::All,
                        find.Int(5)};
}

// A pending or rejected replay gives nullopt, just as an unknown id does.
std::optional<std::string> SqliteStore::ReplayBytes(int64_t id) {
    std::lock_guard guard(Lock);
    SqliteStatement find(Db, "SELECT bytes FROM replays WHERE id = ?1 AND status = 'verified'");
    if (!find.Bind(1, id).Step()) {
        return std::nullopt;
    }
    return find.Blob(0);
}

// Counts the names whose best round beats this one, plus one. The name's own entry is left out, so
// a weaker round gets the place it would have by itself: with others at 900 and 700 and an own
// best of 800, a round of 600 ranks 3.
int64_t SqliteStore::RankOf(int64_t id, TableKind table) {
    std::lock_guard guard(Lock);
    SqliteStatement rank(Db, R"sql(
SELECT COUNT(*) + 1 FROM best, (SELECT score, received_at, name_key FROM replays WHERE id = ?2) AS mine
WHERE best.ranked = ?1 AND best.name_key <> mine.name_key
  AND (best.score > mine.score OR (best.score = mine.score AND best.received_at < mine.received_at))
)sql");
    rank.Bind(1, RankedFlag(table)).Bind(2, id).Step();
    return rank.Int(0);
}

std::vector<ScoreRow> SqliteStore::Scores(const ScoreQuery& query) {
    std::lock_guard guard(Lock);
    const std::string allTime = R"sql(
SELECT replay_id, name, score, received_at
FROM best WHERE ranked = ?1 AND ?2 = 0 ORDER BY score DESC, received_at, replay_id LIMIT ?3 OFFSET ?4
)sql";
    // Works from `replays`, since `best` keeps only a name's top round, which may be older than
    // `since`.
    const std::string period = std::string(BEST_PER_NAME) + R"sql(
SELECT id, name, score, received_at FROM ranked ORDER BY position LIMIT ?3 OFFSET ?4
)sql";
    SqliteStatement rows(Db, query.since == 0 ? allTime : period);
    rows.Bind(1, RankedFlag(query.table)).Bind(2, query.since).Bind(3, query.limit).Bind(4, query.offset);
    std::vector<ScoreRow> scores;
    // Both lists come in the table's order: a row's rank is its place.
    while (rows.Step()) {
        // With offset 20 the first row read gets 20 + 0 + 1 = 21.
        const auto rank = static_cast<int64_t>(query.offset + scores.size() + 1);
        scores.push_back({rank, rows.Int(0), rows.Text(1), static_cast<int32_t>(rows.Int(2)), rows.Int(3)});
    }
    return scores;
}

int64_t SqliteStore::CountEntries(TableKind table, int64_t since) {
    std::lock_guard guard(Lock);
    // Both texts count names, not rounds. `?2 = 0` holds whenever the first is chosen; it is there
    // so that the parameter exists, as binding a number the statement lacks is an error in SQLite.
    SqliteStatement count(Db, since == 0 ? "SELECT COUNT(*) FROM best WHERE ranked = ?1 AND ?2 = 0"
                                         : std::string(BEST_PER_NAME) + "SELECT COUNT(*) FROM ranked");
    count.Bind(1, RankedFlag(table)).Bind(2, since).Step();
    return count.Int(0);
}

int64_t SqliteStore::CountWaitingJobs() {
    std::lock_guard guard(Lock);
    SqliteStatement count(Db, "SELECT COUNT(*) FROM replays WHERE status = 'pending'");
    count.Step();
    return count.Int(0);
}

// Waits for a call in progress, as it needs Lock too. A BoardStoreError becomes false and does not
// reach the caller.
bool SqliteStore::Healthy() {
    std::lock_guard guard(Lock);
    try {
        SqliteStatement(Db, "SELECT 1").Step();
        return true;
    } catch (const BoardStoreError&) {
        return false;
    }
}

}  // namespace board
