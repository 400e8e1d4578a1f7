#pragma once
// A connection to the board's embedded database: one SQLite file in WAL
// mode. Parameters named $1, $2, ... are bound by name.
#include <string>

#include "board/SqlConnection.h"

struct sqlite3;

namespace board {

class SqliteConnection : public SqlConnection {
public:
    explicit SqliteConnection(std::string path);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    SqlDialect Dialect() const override { return SqlDialect::Sqlite; }
    SqlRows Query(std::string_view sql, std::initializer_list<SqlParameter> parameters = {}) override;
    void Script(std::string_view sql) override;
    void Begin() override;
    void Reconnect() override;

private:
    void Open();

    std::string Path;
    sqlite3* Db = nullptr;
};

}  // namespace board
