#pragma once
// tarvex-board's command line:
<<<<<<< HEAD
//   tarvex-board --data DIR [--database URL] [--listen HOST:PORT] [--game DIR]
//                [--verifier] [--lease SECONDS]
#include <cstdint>
=======
//   tarvex-board --data DIR [--listen HOST:PORT] [--game DIR] [--trusted-proxy ADDRESS[/BITS]]...
>>>>>>> main
#include <optional>
#include <ostream>
#include <string>
#include <vector>

<<<<<<< HEAD
#include "board/JobRunner.h"
=======
#include "board/TrustedProxies.h"
>>>>>>> main

namespace board {

struct BoardSettings {
    std::string dataDirectory;
    std::string host = "127.0.0.1";
    int port = 8080;
    // Holds the `tarvex` program whose --verify judges the replays.
    std::string gameDirectory;
<<<<<<< HEAD
    // A PostgreSQL connection string or URI; empty: SQLite in dataDirectory.
    std::string database;
    // Only verify: no HTTP.
    bool verifierOnly = false;
    int64_t leaseSeconds = DEFAULT_LEASE_SECONDS;
=======
    TrustedProxies trustedProxies;
>>>>>>> main
};

void PrintBoardUsage(std::ostream& out);

// The settings, or none after printing what is wrong on `err`. `--help`
// prints the usage on `out` and gives none with `helped` set.
std::optional<BoardSettings> ParseBoardCommandLine(const std::vector<std::string>& arguments,
                                                   const std::string& defaultGameDirectory, std::ostream& out,
                                                   std::ostream& err, bool& helped);

}  // namespace board
