#include "board/Migrations.h"

#include <array>

namespace board {

namespace {

// Plain SQL that SQLite and PostgreSQL both take.
constexpr std::array MIGRATIONS = {
    Migration{1, R"sql(
CREATE TABLE tokens (
    token TEXT PRIMARY KEY,
    issued_at BIGINT NOT NULL,
    used_by BIGINT
);
CREATE TABLE replays (
    id INTEGER PRIMARY KEY,
    bytes BLOB NOT NULL,
    bytes_digest TEXT NOT NULL UNIQUE,
    public_key BLOB NOT NULL,
    address TEXT NOT NULL,
    received_at BIGINT NOT NULL,
    status TEXT NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'verified', 'rejected')),
    reason TEXT NOT NULL DEFAULT '',
    name TEXT NOT NULL DEFAULT '',
    name_key TEXT NOT NULL DEFAULT '',
    score INTEGER NOT NULL DEFAULT 0,
    inputs_digest TEXT,
    ranked INTEGER NOT NULL DEFAULT 0,
    verified_at BIGINT
);
CREATE INDEX replays_pending ON replays (status, id);
CREATE UNIQUE INDEX replays_accepted_inputs ON replays (inputs_digest) WHERE status = 'verified';
CREATE INDEX replays_table ON replays (status, ranked, name_key, score DESC, received_at);
CREATE TABLE names (
    name_key TEXT PRIMARY KEY,
    public_key BLOB NOT NULL,
    claimed_at BIGINT NOT NULL
);
)sql"},
    // Each name's best round in each table, kept as verdicts come in, so
    // that the table is read in index order instead of ranked anew on
    // every request. ranked is 0 for the table of all rounds, 1 for the
    // ranked one.
    Migration{2, R"sql(
CREATE TABLE best (
    ranked INTEGER NOT NULL,
    name_key TEXT NOT NULL,
    replay_id BIGINT NOT NULL,
    name TEXT NOT NULL,
    score INTEGER NOT NULL,
    received_at BIGINT NOT NULL,
    PRIMARY KEY (ranked, name_key)
);
CREATE INDEX best_order ON best (ranked, score DESC, received_at, replay_id);
CREATE INDEX replays_recent ON replays (status, received_at);
INSERT INTO best (ranked, name_key, replay_id, name, score, received_at)
SELECT in_table, name_key, id, name, score, received_at FROM (
    SELECT t.ranked AS in_table, r.name_key, r.id, r.name, r.score, r.received_at,
           ROW_NUMBER() OVER (PARTITION BY t.ranked, r.name_key ORDER BY r.score DESC, r.received_at, r.id) AS place
    FROM replays AS r, (SELECT 0 AS ranked UNION ALL SELECT 1) AS t
    WHERE r.status = 'verified' AND (t.ranked = 0 OR r.ranked = 1)
) AS candidates
WHERE place = 1;
)sql"},
};

}  // namespace

std::span<const Migration> Migrations() { return MIGRATIONS; }

}  // namespace board
