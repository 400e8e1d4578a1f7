#pragma once
// The board's schema as numbered migrations. A database records the
// numbers it has run in schema_migrations; at start the store runs, in
// order and each in its own transaction, those it has not. A migration is
// never edited once released: a change is a new number.
#include <span>

namespace board {

struct Migration {
    int number;
    const char* statements;
};

std::span<const Migration> Migrations();

}  // namespace board
