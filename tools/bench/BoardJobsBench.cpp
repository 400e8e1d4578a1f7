// How many replays a second real tarvex-board --verifier processes verify
// together from one database: one process, then two, on SQLite (one file in
// a shared data folder) and, given a server, on PostgreSQL. Each run starts
// with JOBS copies of one replay waiting and ends when none waits; the time
// includes the processes' start. Run from the build folder:
//   tools/bench/tarvex_bench_board_jobs BOARD GAME_DIR REPLAY [PG_CONNECTION]
// GAME_DIR holds a `tarvex` whose content verifies REPLAY; PG_CONNECTION is
// a libpq keyword=value string of a server where the user may create
// databases (tools/bench/run_board_jobs.sh starts one).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>
#include <vector>

#include "board/PostgresConnection.h"
#include "board/SqlStore.h"
#include "support/StartProgram.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int JOBS = 40;

// Replays verified a second by `processes` verifiers on the store at
// `database` (empty: SQLite in `data`).
double Measure(const std::string& board, const std::string& game, const std::string& replay,
               const fs::path& data, const std::string& database, int processes) {
    const auto store = database.empty() ? board::OpenSqliteStore((data / "board.sqlite").string())
                                        : board::OpenPostgresStore(database);
    for (int i = 0; i < JOBS; ++i) {
        // The same file under other digests: each is judged in full (the
        // copies are then refused as the same round, after their replay).
        store->AddSubmission({replay, "copy " + std::to_string(i), std::string(32, 'k'), "bench", i});
    }
    const auto started = Clock::now();
    std::vector<pid_t> verifiers;
    for (int p = 0; p < processes; ++p) {
        std::vector<std::string> arguments = {board, "--verifier", "--data", data.string(), "--game", game};
        if (!database.empty()) {
            arguments.insert(arguments.end(), {"--database", database});
        }
        verifiers.push_back(StartProgram(arguments));
    }
    while (store->CountWaitingJobs() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    for (const pid_t verifier : verifiers) {
        kill(verifier, SIGTERM);
        waitpid(verifier, nullptr, 0);
    }
    return JOBS / seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::cerr << "usage: tarvex_bench_board_jobs BOARD GAME_DIR REPLAY [PG_CONNECTION]\n";
        return 2;
    }
    std::ifstream in(argv[3], std::ios::binary);
    const std::string replay{std::istreambuf_iterator<char>(in), {}};
    const fs::path folder = fs::temp_directory_path() / ("tarvex-board-jobs-" + std::to_string(getpid()));
    try {
        for (const int processes : {1, 2}) {
            const fs::path data = folder / ("sqlite" + std::to_string(processes));
            fs::create_directories(data);
            std::cout << "SQLite, " << processes
                      << " process(es): " << Measure(argv[1], argv[2], replay, data, "", processes)
                      << " replays/s (" << JOBS << " jobs)\n";
        }
        if (argc == 5) {
            for (const int processes : {1, 2}) {
                const std::string name =
                    "bench_jobs_" + std::to_string(getpid()) + "_" + std::to_string(processes);
                board::PostgresConnection(argv[4]).Script("CREATE DATABASE " + name);
                const fs::path data = folder / ("postgres" + std::to_string(processes));
                fs::create_directories(data);
                std::cout << "PostgreSQL, " << processes << " process(es): "
                          << Measure(argv[1], argv[2], replay, data, std::string(argv[4]) + " dbname=" + name,
                                     processes)
                          << " replays/s (" << JOBS << " jobs)\n";
            }
        }
    } catch (const std::exception& error) {
        std::cerr << "tarvex_bench_board_jobs: " << error.what() << "\n";
        fs::remove_all(folder);
        return 1;
    }
    fs::remove_all(folder);
    return 0;
}
