#pragma once
// One connection to the board's database, whichever engine holds it. A
// statement numbers its parameters $1, $2, ... and every value is bound,
// never spliced into the text; rows come back as whole numbers, text and
// bytes. Both engines take the same statements: where they differ, the
// store asks Dialect().
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "board/BoardStore.h"

namespace board {

enum class SqlDialect { Sqlite, Postgres };

// A parameter bound as bytes (BLOB, BYTEA) rather than as text.
struct SqlBytes {
    std::string_view bytes;
};
using SqlParameter = std::variant<int64_t, std::string_view, SqlBytes>;

class SqlRows {
public:
    using Cell = std::variant<std::monostate, int64_t, std::string>;
    void Add(std::vector<Cell> row) { Rows.push_back(std::move(row)); }
    size_t Size() const { return Rows.size(); }
    bool Empty() const { return Rows.empty(); }
    // NULL reads as 0 and as ""; a cell of the other kind throws.
    int64_t Int(size_t row, size_t column) const;
    std::string Text(size_t row, size_t column) const;

private:
    const Cell& At(size_t row, size_t column) const;
    std::vector<std::vector<Cell>> Rows;
};

// The connection broke (the server went away): the store opens it anew and
// tries the call once more.
class SqlConnectionLost : public BoardStoreError {
public:
    using BoardStoreError::BoardStoreError;
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual SqlDialect Dialect() const = 0;
    virtual SqlRows Query(std::string_view sql, std::initializer_list<SqlParameter> parameters = {}) = 0;
    // Statements without parameters, several at once, as a migration holds.
    virtual void Script(std::string_view sql) = 0;
    // Starts a transaction that writes: on SQLite the write lock is taken at
    // once, so a transaction that reads and then writes never fails half-way.
    virtual void Begin() = 0;
    // Opens the connection anew after SqlConnectionLost.
    virtual void Reconnect() = 0;
};

// Rolls back unless committed.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlConnection& connection);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;
    void Commit();

private:
    SqlConnection& Connection;
    bool Done = false;
};

}  // namespace board
