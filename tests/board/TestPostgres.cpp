/*
 * Gives the board's tests their stores, on SQLite files or on one PostgreSQL server shared by the
 * whole process. FreshLocation only forms a path for SQLite; for PostgreSQL it goes through
 * SharedServer, which builds the TestServer on first use, and has it create a new database.
 * OpenStore then turns the location into a store. ServerLock guards making and destroying the
 * server, while the server's own Lock guards the numbering of databases.
 */
#include "TestPostgres.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "board/PostgresConnection.h"
#include "board/SqlStore.h"
#include "support/TestFiles.h"

namespace boardtest {

namespace {

namespace fs = std::filesystem;

const fs::path SERVER_PROGRAMS = "/usr/lib/postgresql/15/bin";

// A server of this process's own, on a socket in its folder; no TCP port.
class TestServer {
public:
    TestServer() {
        if (!fs::exists(SERVER_PROGRAMS / "initdb")) {
            throw std::runtime_error("no " + (SERVER_PROGRAMS / "initdb").string() +
                                     ": install postgresql-15 (tools/setup/common.sh lists it)");
        }
        // Stays empty for an ordinary user, so the commands run directly. As root it becomes a
        // prefix, and the folder must change hands first because initdb creates its data directory
        // there as nobody.
        std::string runAs;
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (nobody == nullptr || chown(Folder.Path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
                throw std::runtime_error("cannot give " + Folder.Path().string() + " to the user nobody");
            }
            runAs = "runuser -u nobody -- ";
        }
        const std::string folder = Folder.Path().string();
        Run(runAs + (SERVER_PROGRAMS / "initdb").string() + " -D " + folder +
                "/data -U tarvex -A trust -E UTF8 --no-locale --no-sync > " + folder + "/initdb.log 2>&1",
            "initdb.log");
        // No fsync: the tests need the server's answers, not its durability.
        Run(runAs + (SERVER_PROGRAMS / "pg_ctl").string() + " -D " + folder + "/data -l " + folder +
                "/server.log -w -o \"-k " + folder +
                " -c listen_addresses='' -F -c max_connections=300\" start > /dev/null 2>&1",
            "server.log");
        Stopper = runAs + (SERVER_PROGRAMS / "pg_ctl").string() + " -D " + folder +
                  "/data -m immediate -w stop > /dev/null 2>&1";
    }
    // Runs before the members are destroyed, and -w waits for the stop, so the server no longer
    // uses Folder when that goes.
    ~TestServer() { std::system(Stopper.c_str()); }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::string FreshDatabase() {
        std::lock_guard guard(Lock);
        const std::string name = "board" + std::to_string(++Databases);
        board::PostgresConnection(ConnectionString("postgres")).Script("CREATE DATABASE " + name);
        return ConnectionString(name);
    }

private:
    void Run(const std::string& command, const std::string& log) const {
        if (std::system(command.c_str()) != 0) {
            throw std::runtime_error("the test's PostgreSQL did not start (" + command +
                                     "): " + ReadWholeFile(Folder.Path() / log));
        }
    }
    std::string ConnectionString(const std::string& database) const {
        return "host=" + Folder.Path().string() + " user=tarvex dbname=" + database;
    }

    TemporaryDirectory Folder;
    std::string Stopper;
    std::mutex Lock;
    int Databases = 0;
};

std::mutex ServerLock;
std::unique_ptr<TestServer> Server;

// The server starts when a case first needs it and stops with the process.
class StopServerAtEnd : public ::testing::Environment {
public:
    void TearDown() override {
        std::lock_guard guard(ServerLock);
        Server.reset();
    }
};
// Static initialisation registers the environment before main runs the tests. GoogleTest owns the
// object and deletes it.
[[maybe_unused]] const auto* const STOPPER = ::testing::AddGlobalTestEnvironment(new StopServerAtEnd);

// When the constructor throws, Server stays null, so the next PostgreSQL case tries again and
// reports its own reason.
TestServer& SharedServer() {
    std::lock_guard guard(ServerLock);
    if (!Server) {
        Server = std::make_unique<TestServer>();
    }
    return *Server;
}

}  // namespace

StoreLocation FreshLocation(Backend backend, const fs::path& folder) {
    if (backend == Backend::Sqlite) {
        return {backend, (folder / "board.sqlite").string()};
    }
    return {backend, SharedServer().FreshDatabase()};
}

std::unique_ptr<board::BoardStore> OpenStore(const StoreLocation& location) {
    return location.backend == Backend::Sqlite ? board::OpenSqliteStore(location.where)
                                               : board::OpenPostgresStore(location.where);
}

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

}  // namespace boardtest
