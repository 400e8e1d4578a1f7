#pragma once
// The board's schema as numbered migrations. A database records the
// numbers it has run in schema_migrations; at start the store runs, in
// order and each in its own transaction, those it has not. A migration is
// never edited once released: a change is a new number. One list serves
// SQLite and PostgreSQL.
#include <span>
#include <string>

#include "board/SqlConnection.h"

namespace board {

struct Migration {
    int number;
    const char* statements;
};

std::span<const Migration> Migrations();

// The migration's statements as the database of `dialect` takes them.
std::string MigrationText(const Migration& migration, SqlDialect dialect);

}  // namespace board
