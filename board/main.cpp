// tarvex-board: the world table. Opens (or makes) the database, SQLite in
// the data folder or PostgreSQL, takes up the jobs waiting there, and serves
// (or, with --verifier, only verifies) until SIGTERM or SIGINT, then lets
// the job in hand finish.
#include <signal.h>

#include <filesystem>
#include <iostream>
#include <thread>

#include "board/BoardApi.h"
#include "board/BoardCommandLine.h"
#include "board/GameVerifier.h"
#include "board/JobRunner.h"
#include "board/SqlStore.h"

namespace {

// Beside the board in a build tree (tarvex/tarvex), else the installed game.
std::string DefaultGameDirectory() {
    const auto self = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    if (std::filesystem::exists(self / "tarvex" / "tarvex")) {
        return (self / "tarvex").string();
    }
    return (self.parent_path() / "lib" / "games" / "tarvex").string();
}

}  // namespace

int main(int argc, char** argv) {
    bool helped = false;
    const auto settings = board::ParseBoardCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                                       DefaultGameDirectory(), std::cout, std::cerr, helped);
    if (!settings) {
        return helped ? 0 : 2;
    }
    // SIGTERM and SIGINT are taken by a thread that waits for them.
    sigset_t ends;
    sigemptyset(&ends);
    sigaddset(&ends, SIGTERM);
    sigaddset(&ends, SIGINT);
    pthread_sigmask(SIG_BLOCK, &ends, nullptr);
    signal(SIGPIPE, SIG_IGN);
    try {
        std::filesystem::create_directories(settings->dataDirectory);
        const auto store = settings->database.empty()
                               ? board::OpenSqliteStore(settings->dataDirectory + "/board.sqlite")
                               : board::OpenPostgresStore(settings->database);
        board::GameVerifier verifier(settings->gameDirectory, settings->dataDirectory + "/work", {});
        std::cerr << "tarvex-board: verifying with " << settings->gameDirectory << "/tarvex, version "
                  << verifier.GameVersion() << "\n";
        board::BoardMetrics metrics;
        board::JobRunner jobs(*store, verifier, std::cerr, metrics, settings->leaseSeconds);
        if (settings->verifierOnly) {
            jobs.Start();
            int signalNumber = 0;
            sigwait(&ends, &signalNumber);
            jobs.Stop();
            return 0;
        }
        board::ApiLimits limits;
        limits.trustedProxies = settings->trustedProxies;
        board::BoardApi api(*store, jobs, limits, metrics);
        if (api.Bind(settings->host, settings->port) < 0) {
            std::cerr << "tarvex-board: cannot listen on " << settings->host << ":" << settings->port << "\n";
            return 1;
        }
        jobs.Start();
        std::thread ender([&] {
            int signalNumber = 0;
            sigwait(&ends, &signalNumber);
            api.Stop();
        });
        ender.detach();
        std::cerr << "tarvex-board: serving on http://" << settings->host << ":" << settings->port << "/\n"
                  << std::flush;
        const bool served = api.Serve();
        jobs.Stop();
        return served ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "tarvex-board: " << error.what() << "\n";
        return 1;
    }
}
