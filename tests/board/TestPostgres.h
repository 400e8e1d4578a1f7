#pragma once
// The stores the board's tests run on: SQLite in a file, and a real
// PostgreSQL server that the test process starts itself (initdb and pg_ctl
// on a Unix socket in a temporary folder, as "nobody" when the suite runs as
// root, since PostgreSQL refuses to run as root), stopped when the process
// ends. Each test gets a database of its own. When the server cannot start,
// the PostgreSQL cases fail with the reason: none is skipped.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "board/BoardStore.h"

namespace boardtest {

enum class Backend { Sqlite, Postgres };

// Where a store is: a SQLite file, or a PostgreSQL connection string.
struct StoreLocation {
    Backend backend = Backend::Sqlite;
    std::string where;
};

// A fresh, empty place for a store: board.sqlite in `folder`, or a new
// database on the test process's PostgreSQL server.
StoreLocation FreshLocation(Backend backend, const std::filesystem::path& folder);
std::unique_ptr<board::BoardStore> OpenStore(const StoreLocation& location);

// "Sqlite" or "Postgres", for the names of value-parameterised cases.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info);
inline const auto BOTH_BACKENDS = ::testing::Values(Backend::Sqlite, Backend::Postgres);

}  // namespace boardtest
