#pragma once
// A prepared SQLite statement with its parameters bound by position, and a
// transaction that rolls back unless committed. Every value reaches SQLite
// as a bound parameter, never as text spliced into a statement.
#include <cstdint>
#include <string>
#include <string_view>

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

    // Advances to the next row; false when there is none left.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    int64_t Int(int column) const;
    std::string Text(int column) const;
    std::string Blob(int column) const;

private:
    sqlite3* Db;
    sqlite3_stmt* Statement = nullptr;
};

// Throws BoardStoreError with SQLite's message when `status` is an error.
void CheckSqlite(sqlite3* db, int status, std::string_view doing);

class SqliteTransaction {
public:
    // BEGIN IMMEDIATE: the write lock is taken at once, so a transaction
    // that reads and then writes never fails half-way on a busy database.
    explicit SqliteTransaction(sqlite3* db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void Commit();

private:
    sqlite3* Db;
    bool Done = false;
};

}  // namespace board
