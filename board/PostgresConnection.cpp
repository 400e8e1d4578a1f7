/*
 * Runs the store's SQL on a PostgreSQL server through libpq, with parameters and results in
 * binary. Query turns each parameter into a type and bytes, sends them apart from the SQL text and
 * turns the answer into typed cells; Script sends text without parameters and returns no rows. A
 * broken or missing connection throws SqlConnectionLost and a failed statement on a working one
 * BoardStoreError. Connection is null after a failed Open, which is checked before anything is
 * sent.
 */
#include "board/PostgresConnection.h"

#include <libpq-fe.h>

namespace board {

namespace {

// The type numbers of pg_type that the board's columns and parameters use.
constexpr Oid BOOL_TYPE = 16;
constexpr Oid BYTEA_TYPE = 17;
constexpr Oid INT8_TYPE = 20;
constexpr Oid INT2_TYPE = 21;
constexpr Oid INT4_TYPE = 23;
constexpr Oid TEXT_TYPE = 25;
constexpr int BINARY = 1;

struct ResultClear {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultClear>;

// A whole number of `size` bytes, most significant first, as PostgreSQL
// sends it in binary.
int64_t BigEndian(const char* bytes, int size) {
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    }
    // The two bytes FF FE first give 65534; moved up by 48 bits and back down as a signed number,
    // they give -2.
    const int unused = 64 - 8 * size;  // sign-extend the narrower types
    return unused == 0 ? static_cast<int64_t>(value) : static_cast<int64_t>(value << unused) >> unused;
}

SqlRows::Cell CellOf(const PGresult* result, int row, int column) {
    if (PQgetisnull(result, row, column)) {
        return std::monostate();
    }
    const char* value = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    const Oid type = PQftype(result, column);
    // A bool arrives as one byte, 0 or 1, and reads as a number too. Other types pass as their raw
    // binary bytes, so a query that yields numeric, such as a sum of BIGINT, needs a cast.
    const bool whole = type == INT8_TYPE || type == INT4_TYPE || type == INT2_TYPE || type == BOOL_TYPE;
    if (whole) {
        return BigEndian(value, length);
    }
    return std::string(value, static_cast<size_t>(length));
}

// One parameter as libpq takes it: its type, and its bytes kept alive here.
struct BoundValue {
    Oid type = TEXT_TYPE;
    std::string bytes;
};

BoundValue Bound(const SqlParameter& parameter) {
    if (const auto* number = std::get_if<int64_t>(&parameter)) {
        std::string bytes(8, '\0');
        const auto value = static_cast<uint64_t>(*number);
        for (int i = 0; i < 8; ++i) {
            // The highest byte goes first: 258 becomes six zero bytes, then 1 and 2.
            bytes[static_cast<size_t>(i)] = static_cast<char>((value >> (56 - 8 * i)) & 0xFF);
        }
        return {INT8_TYPE, std::move(bytes)};
    }
    if (const auto* text = std::get_if<std::string_view>(&parameter)) {
        return {TEXT_TYPE, std::string(*text)};
    }
    return {BYTEA_TYPE, std::string(std::get<SqlBytes>(parameter).bytes)};
}

// Throws when the statement failed: SqlConnectionLost when the connection
// broke, so that the store may try once more.
void ThrowUnless(bool succeeded, pg_conn* connection) {
    if (succeeded) {
        return;
    }
    const std::string message = PQerrorMessage(connection);
    if (PQstatus(connection) == CONNECTION_BAD) {
        throw SqlConnectionLost("database: the connection broke: " + message);
    }
    throw BoardStoreError("database: " + message);
}

void ThrowUnlessOpen(const pg_conn* connection) {
    if (connection == nullptr) {
        throw SqlConnectionLost("database: the connection is closed");
    }
}

}  // namespace

PostgresConnection::PostgresConnection(std::string connectionString)
    : ConnectionString(std::move(connectionString)) {
    Open();
}

PostgresConnection::~PostgresConnection() { PQfinish(Connection); }

void PostgresConnection::Open() {
    Connection = PQconnectdb(ConnectionString.c_str());
    if (Connection == nullptr || PQstatus(Connection) != CONNECTION_OK) {
        const std::string message = Connection != nullptr ? PQerrorMessage(Connection) : "out of memory";
        PQfinish(Connection);
        // The object outlives a failed Reconnect, and a pointer left here would be finished a
        // second time by the destructor.
        Connection = nullptr;
        throw SqlConnectionLost("database: cannot connect: " + message);
    }
    // The board's own messages and times do not depend on the server's
    // settings; warnings about them stay out of the log.
    PQsetNoticeProcessor(
        Connection, [](void*, const char*) {}, nullptr);
}

void PostgresConnection::Reconnect() {
    PQfinish(Connection);
    Connection = nullptr;
    Open();
}

SqlRows PostgresConnection::Query(std::string_view sql, std::initializer_list<SqlParameter> parameters) {
    std::vector<BoundValue> values;
    for (const SqlParameter& parameter : parameters) {
        values.push_back(Bound(parameter));
    }
    std::vector<Oid> types;
    std::vector<const char*> pointers;
    std::vector<int> lengths;
    // For binary parameters libpq goes by the lengths, so a blob may contain zero bytes.
    std::vector<int> formats(values.size(), BINARY);
    // Pointers are taken once values is complete: its growth could move the strings, and short
    // ones may keep their bytes inside the object.
    for (const BoundValue& value : values) {
        types.push_back(value.type);
        pointers.push_back(value.bytes.data());
        lengths.push_back(static_cast<int>(value.bytes.size()));
    }
    ThrowUnlessOpen(Connection);
    const Result result(PQexecParams(Connection, std::string(sql).c_str(), static_cast<int>(values.size()),
                                     types.data(), pointers.data(), lengths.data(), formats.data(), BINARY));
    // libpq may return no result at all, for instance when memory runs out; that counts as a
    // failed statement.
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    // A statement that yields no rows ends with PGRES_COMMAND_OK and zero tuples, so the caller
    // gets empty rows.
    ThrowUnless(status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK, Connection);
    SqlRows rows;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        std::vector<SqlRows::Cell> cells;
        for (int column = 0; column < PQnfields(result.get()); ++column) {
            cells.push_back(CellOf(result.get(), row, column));
        }
        rows.Add(std::move(cells));
    }
    return rows;
}

void PostgresConnection::Script(std::string_view sql) {
    ThrowUnlessOpen(Connection);
    // PQexec takes several statements in one text, which PQexecParams does not. The result is that
    // of the last one run, so the text must end in a statement that returns no rows.
    const Result result(PQexec(Connection, std::string(sql).c_str()));
    ThrowUnless(result && PQresultStatus(result.get()) == PGRES_COMMAND_OK, Connection);
}

void PostgresConnection::Begin() { Script("BEGIN"); }

}  // namespace board
