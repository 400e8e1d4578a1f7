#pragma once
// A prepared SQLite statement with its parameters bound by position. Every
// value reaches SQLite as a bound parameter, never as text spliced into a
// statement.
#include <cstdint>
#include <string>
#include <string_view>

#include "board/SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace board {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& Bind(int position, int64_t value);
    SqliteStatement& Bind(int position, std::string_view text);
    SqliteStatement& BindBlob(int position, std::string_view bytes);
    // The position of a named parameter ("$1"); 0 when the statement has none.
    int PositionOf(const std::string& name) const;

    // Advances to the next row; false when there is none left.
    bool Step();

    int Columns() const;
    // A column of the current row: a whole number, text or bytes, or NULL.
    SqlRows::Cell Cell(int column) const;

private:
    sqlite3* Db;
    sqlite3_stmt* Statement = nullptr;
};

// Throws BoardStoreError with SQLite's message when `status` is an error.
void CheckSqlite(sqlite3* db, int status, std::string_view doing);

}  // namespace board
