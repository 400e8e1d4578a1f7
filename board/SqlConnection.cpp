/*
 * Typed, bounds-checked reads of query rows, and a guard that ties a transaction to a scope. Int
 * and Text both go through At, so a wrong index or kind throws BoardStoreError.
 */
#include "board/SqlConnection.h"

namespace board {

const SqlRows::Cell& SqlRows::At(size_t row, size_t column) const {
    // The row is tested first, as Rows[row] is valid only then.
    if (row >= Rows.size() || column >= Rows[row].size()) {
        throw BoardStoreError("database: no cell " + std::to_string(row) + ", " + std::to_string(column));
    }
    return Rows[row][column];
}

int64_t SqlRows::Int(size_t row, size_t column) const {
    const Cell& cell = At(row, column);
    if (std::holds_alternative<std::string>(cell)) {
        throw BoardStoreError("database: column " + std::to_string(column) + " is not a number");
    }
    return std::holds_alternative<int64_t>(cell) ? std::get<int64_t>(cell) : 0;
}

std::string SqlRows::Text(size_t row, size_t column) const {
    const Cell& cell = At(row, column);
    if (std::holds_alternative<int64_t>(cell)) {
        throw BoardStoreError("database: column " + std::to_string(column) + " is a number");
    }
    return std::holds_alternative<std::string>(cell) ? std::get<std::string>(cell) : std::string();
}

// If Begin throws, the destructor does not run, so no ROLLBACK is sent.
SqlTransaction::SqlTransaction(SqlConnection& connection) : Connection(connection) { Connection.Begin(); }

SqlTransaction::~SqlTransaction() {
    if (!Done) {
        try {
            // An exception leaving a destructor would end the process.
            Connection.Script("ROLLBACK");
        } catch (const BoardStoreError&) {
            // A connection that broke has no transaction left to end.
        }
    }
}

void SqlTransaction::Commit() {
    Connection.Script("COMMIT");
    // Set only once COMMIT has returned: if it throws, the destructor still rolls back.
    Done = true;
}

}  // namespace board
