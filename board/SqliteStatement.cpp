/*
 * Wraps one prepared SQLite statement from compiling to finalizing. A caller binds values, calls
 * Step until it gives false, and reads Cell between steps. The codes of prepare, bind and step go
 * through CheckSqlite, which turns failures into exceptions.
 */
#include "board/SqliteStatement.h"

#include <sqlite3.h>

#include "board/BoardStore.h"

namespace board {

// ROW and DONE are how sqlite3_step reports success, so they pass too. The message is the handle's
// latest: check a status before using db again.
void CheckSqlite(sqlite3* db, int status, std::string_view doing) {
    if (status != SQLITE_OK && status != SQLITE_ROW && status != SQLITE_DONE) {
        throw BoardStoreError("database: " + std::string(doing) + ": " + sqlite3_errmsg(db));
    }
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : Db(db) {
    // The length is passed, so the view needs no null at its end. On failure SQLite leaves
    // Statement null, with nothing to finalize.
    CheckSqlite(Db, sqlite3_prepare_v2(Db, sql.data(), static_cast<int>(sql.size()), &Statement, nullptr),
                "prepare");
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(Statement); }

SqliteStatement& SqliteStatement::Bind(int position, int64_t value) {
    CheckSqlite(Db, sqlite3_bind_int64(Statement, position, value), "bind");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int position, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end before Step.
    CheckSqlite(
        Db, sqlite3_bind_text64(Statement, position, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
        "bind");
    return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int position, std::string_view bytes) {
    CheckSqlite(Db, sqlite3_bind_blob64(Statement, position, bytes.data(), bytes.size(), SQLITE_TRANSIENT),
                "bind");
    return *this;
}

bool SqliteStatement::Step() {
    const int status = sqlite3_step(Statement);
    CheckSqlite(Db, status, "step");
    return status == SQLITE_ROW;
}

int SqliteStatement::PositionOf(const std::string& name) const {
    return sqlite3_bind_parameter_index(Statement, name.c_str());
}

int SqliteStatement::Columns() const { return sqlite3_column_count(Statement); }

SqlRows::Cell SqliteStatement::Cell(int column) const {
    switch (sqlite3_column_type(Statement, column)) {
        case SQLITE_NULL: return std::monostate();
        case SQLITE_INTEGER: return static_cast<int64_t>(sqlite3_column_int64(Statement, column));
        case SQLITE_FLOAT: throw BoardStoreError("database: a column holds a fraction");
        default: break;
    }
    // Text and bytes alike: the pointer first, then its length.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(Statement, column));
    // SQLite gives a null pointer for a zero-length value. NULL was answered above, so here it
    // means empty, not missing.
    return bytes == nullptr
               ? std::string()
               : std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(Statement, column)));
}

}  // namespace board
