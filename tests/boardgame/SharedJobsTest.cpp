// Real tarvex-board processes sharing one PostgreSQL database, verifying
// with the stand-in game, which notes in a file which board ran it and
// sleeps a while, so that the jobs overlap: each job is verified once, and
// the job of a board killed mid-verification is finished by another once
// its lease has run out.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>

#include "board/BoardFixture.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using boardtest::Backend;
using Clock = std::chrono::steady_clock;

struct Run {
    pid_t board = 0;
    double startedAt = 0;  // seconds since 1970
};

// Who ran what, from the stand-in's file: per scripted JSON line, the
// runs, in order.
std::map<std::string, std::vector<Run>> Runs(const fs::path& file) {
    std::map<std::string, std::vector<Run>> runs;
    std::istringstream lines(ReadWholeFile(file));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Run run;
        std::string json;
        if (fields >> run.board >> run.startedAt && std::getline(fields >> std::ws, json)) {
            runs[json].push_back(run);
        }
    }
    return runs;
}

class SharedJobs : public ::testing::Test {
protected:
    void SetUp() override {
        location = boardtest::FreshLocation(Backend::Postgres, folder.Path());
        store = boardtest::OpenStore(location);
    }
    void TearDown() override {
        for (const pid_t board : boards) {
            kill(board, SIGTERM);
            waitpid(board, nullptr, 0);
        }
    }

    // A job whose stand-in answers "verified" for `name`; its JSON line.
    std::string AddJob(const std::string& name) {
        const std::string json = boardtest::VerifiedJson(name, 10, "inputs of " + name);
        const std::string bytes = boardtest::ScriptedReplay(0, json);
        store->AddSubmission({bytes, "digest of " + name, key.Public(), "127.0.0.1", 1});
        return json;
    }

    pid_t StartVerifier(int number, int leaseSeconds) {
        const fs::path data = folder.Path() / ("data" + std::to_string(number));
        boards.push_back(StartProgram({TARVEX_BOARD_PROGRAM, "--verifier", "--data", data.string(), "--game",
                                       (folder.Path() / "game").string(), "--database", location.where,
                                       "--lease", std::to_string(leaseSeconds)}));
        return boards.back();
    }

    // Waits (up to two minutes) until no job is pending.
    bool AllJudged(int64_t jobs) {
        const auto deadline = Clock::now() + std::chrono::seconds(120);
        while (Clock::now() < deadline) {
            bool pending = false;
            for (int64_t id = 1; id <= jobs && !pending; ++id) {
                pending = store->FindReplay(id)->status == board::ReplayStatus::Pending;
            }
            if (!pending) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    TemporaryDirectory folder;
    boardtest::StoreLocation location;
    std::unique_ptr<board::BoardStore> store;
    boardtest::PlayerKey key;
    std::vector<pid_t> boards;
    fs::path runs = folder.Path() / "runs.txt";
};

TEST_F(SharedJobs, TwoVerifiersShareTheWaitingJobsAndRunEachOnce) {
    boardtest::WriteStandInGame(folder.Path() / "game", runs, 0.3);
    constexpr int JOBS = 12;
    std::vector<std::string> jobs;
    for (int i = 0; i < JOBS; ++i) {
        jobs.push_back(AddJob("P" + std::to_string(i)));
    }
    const pid_t one = StartVerifier(1, 300);
    const pid_t two = StartVerifier(2, 300);
    ASSERT_TRUE(AllJudged(JOBS));
    const auto ran = Runs(runs);
    std::map<pid_t, int> byBoard;
    for (const std::string& job : jobs) {
        ASSERT_EQ(ran.count(job), 1u) << job;
        EXPECT_EQ(ran.at(job).size(), 1u) << "run more than once: " << job;
        ++byBoard[ran.at(job).front().board];
    }
    EXPECT_EQ(ran.size(), jobs.size());
    EXPECT_GT(byBoard[one], 0) << "the first board verified nothing";
    EXPECT_GT(byBoard[two], 0) << "the second board verified nothing";
    EXPECT_EQ(store->CountEntries(board::TableKind::All, 0), JOBS);
}

TEST_F(SharedJobs, TheJobOfAKilledVerifierIsFinishedByTheOtherAfterItsLease) {
    constexpr int LEASE = 3;
    boardtest::WriteStandInGame(folder.Path() / "game", runs, 2);
    const std::string job = AddJob("Ann");
    StartVerifier(1, LEASE);
    StartVerifier(2, LEASE);
    // The first run noted in the file: that board is mid-job.
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Runs(runs).empty() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(Runs(runs).count(job), 1u) << "no board took the job";
    const pid_t holder = Runs(runs).at(job).front().board;
    ASSERT_EQ(kill(holder, SIGKILL), 0);
    waitpid(holder, nullptr, 0);
    std::erase(boards, holder);

    ASSERT_TRUE(AllJudged(1));
    EXPECT_EQ(store->FindReplay(1)->status, board::ReplayStatus::Verified);
    const auto ran = Runs(runs).at(job);
    ASSERT_EQ(ran.size(), 2u) << "the killed board's run, then the other's";
    EXPECT_EQ(ran[1].board, boards.front());
    // The other board left it alone while the lease ran: leases end on a
    // whole second, so at least LEASE - 1 s after the first run began.
    EXPECT_GE(ran[1].startedAt - ran[0].startedAt, LEASE - 1)
        << "taken before the dead board's lease ran out";
}

}  // namespace
