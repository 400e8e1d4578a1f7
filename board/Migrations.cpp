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
};

}  // namespace

std::span<const Migration> Migrations() { return MIGRATIONS; }

}  // namespace board
