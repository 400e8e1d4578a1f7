#pragma once
// A connection to a PostgreSQL server through libpq, from a connection
// string or URI ("postgresql://board@db.example/tarvex", "host=/run/pg
// dbname=tarvex"). Every statement goes with PQexecParams, its values sent
// in binary (bytes as BYTEA, never escaped into the text) and its rows read
// in binary.
#include <memory>
#include <string>

#include "board/SqlConnection.h"

struct pg_conn;

namespace board {

class PostgresConnection : public SqlConnection {
public:
    // Throws BoardStoreError when the server cannot be reached.
    explicit PostgresConnection(std::string connectionString);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    SqlDialect Dialect() const override { return SqlDialect::Postgres; }
    SqlRows Query(std::string_view sql, std::initializer_list<SqlParameter> parameters = {}) override;
    void Script(std::string_view sql) override;
    void Begin() override;
    void Reconnect() override;

private:
    void Open();

    std::string ConnectionString;
    pg_conn* Connection = nullptr;
};

}  // namespace board
