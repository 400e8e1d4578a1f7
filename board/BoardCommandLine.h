#pragma once
// tarvex-board's command line:
//   tarvex-board --data DIR [--database URL] [--listen HOST:PORT] [--game DIR]
//                [--verifier] [--lease SECONDS] [--trusted-proxy ADDRESS[/BITS]]...
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "board/JobRunner.h"
#include "board/TrustedProxies.h"

namespace board {

struct BoardSettings {
    std::string dataDirectory;
    std::string host = "127.0.0.1";
    int port = 8080;
    // Holds the `tarvex` program whose --verify judges the replays.
    std::string gameDirectory;
    // A PostgreSQL connection string or URI; empty: SQLite in dataDirectory.
    std::string database;
    // Only verify: no HTTP.
    bool verifierOnly = false;
    int64_t leaseSeconds = DEFAULT_LEASE_SECONDS;
    TrustedProxies trustedProxies;
};

void PrintBoardUsage(std::ostream& out);

// The settings, or none after printing what is wrong on `err`. `--help`
// prints the usage on `out` and gives none with `helped` set.
std::optional<BoardSettings> ParseBoardCommandLine(const std::vector<std::string>& arguments,
                                                   const std::string& defaultGameDirectory, std::ostream& out,
                                                   std::ostream& err, bool& helped);

}  // namespace board
