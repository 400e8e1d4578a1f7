/*
 * Runs SQL on one SQLite handle, Db, which Open makes and Reconnect replaces. Query prepares a
 * statement, binds the values it names and copies its rows out, while Script runs text whose rows
 * nobody reads. Failures surface as BoardStoreError.
 */
#include "board/SqliteConnection.h"

#include <sqlite3.h>

#include "board/SqliteStatement.h"

namespace board {

SqliteConnection::SqliteConnection(std::string path) : Path(std::move(path)) { Open(); }

SqliteConnection::~SqliteConnection() { sqlite3_close(Db); }

void SqliteConnection::Open() {
    const int status =
        sqlite3_open_v2(Path.c_str(), &Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (status != SQLITE_OK) {
        // Copied before the close, since SQLite's message belongs to the handle.
        const std::string message = Db != nullptr ? sqlite3_errmsg(Db) : "out of memory";
        sqlite3_close(Db);
        Db = nullptr;
        throw BoardStoreError("database " + Path + ": " + message);
    }
    // The wait is set first, so that the switch to WAL can sit out another connection's lock.
    sqlite3_busy_timeout(Db, 5000);
    Script("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;");
}

void SqliteConnection::Reconnect() {
    sqlite3_close(Db);
    Db = nullptr;
    Open();
}

SqlRows SqliteConnection::Query(std::string_view sql, std::initializer_list<SqlParameter> parameters) {
    SqliteStatement statement(Db, sql);
    int number = 0;
    for (const SqlParameter& parameter : parameters) {
        const std::string name = "$" + std::to_string(++number);
        // SQLite numbers named parameters by first appearance: in "a = $2 AND b = $1", $2 has
        // position 1, so the place in the list cannot serve as the position.
        const int position = statement.PositionOf(name);
        if (position == 0) {
            continue;  // a statement need not use every value
        }
        if (const auto* value = std::get_if<int64_t>(&parameter)) {
            statement.Bind(position, *value);
        } else if (const auto* text = std::get_if<std::string_view>(&parameter)) {
            statement.Bind(position, *text);
        } else {
            statement.BindBlob(position, std::get<SqlBytes>(parameter).bytes);
        }
    }
    SqlRows rows;
    while (statement.Step()) {
        std::vector<SqlRows::Cell> row;
        for (int column = 0; column < statement.Columns(); ++column) {
            row.push_back(statement.Cell(column));
        }
        rows.Add(std::move(row));
    }
    return rows;
}

void SqliteConnection::Script(std::string_view sql) {
    CheckSqlite(Db, sqlite3_exec(Db, std::string(sql).c_str(), nullptr, nullptr, nullptr), sql.substr(0, 40));
}

// IMMEDIATE takes the write lock here, so a wait for another writer falls at the start and not at
// the first write.
void SqliteConnection::Begin() { Script("BEGIN IMMEDIATE"); }

}  // namespace board
