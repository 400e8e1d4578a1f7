#pragma once
// Verifies the submissions waiting in the store, one at a time, on a thread
// of its own: the oldest free job first, claimed for a lease, its verdict
// committed before the next. The jobs live in the database, shared by every
// board process on it: a process stopped at any moment leaves its job to be
// claimed again once the lease has run out. The runner looks for jobs when
// woken and every second besides, as other processes add them.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <thread>

#include "board/BoardMetrics.h"
#include "board/BoardStore.h"
#include "board/GameVerifier.h"

namespace board {

// A token makes a round ranked when its replay arrives no later than the
// round's length plus this many seconds after the token was issued.
inline constexpr int64_t RANKED_SLACK_SECONDS = 30;

// How long a process holds a job it claimed. A verification is bounded by
// the game's limits (LimitedChild.h: 60 s of wall time for the verify, as
// long again for the version asked once); the lease is well beyond that, so
// that no job is taken from a process still working on it, and short
// enough that a job of a dead process waits only minutes.
inline constexpr int64_t DEFAULT_LEASE_SECONDS = 300;

class JobRunner {
public:
    JobRunner(BoardStore& store, GameVerifier& verifier, std::ostream& log, BoardMetrics& metrics,
              int64_t leaseSeconds = DEFAULT_LEASE_SECONDS);
    ~JobRunner();
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    void Start();
    // Lets the job in hand finish, then returns.
    void Stop();
    // A new job is waiting.
    void Wake();

    // Verifies the oldest free job; false when none waits.
    bool RunOne();

private:
    void Loop();

    BoardStore& Store;
    GameVerifier& Verifier;
    std::ostream& Log;
    BoardMetrics& Metrics;
    int64_t LeaseSeconds;
    std::mutex Lock;
    std::condition_variable Signal;
    bool Stopping = false;
    bool Woken = false;
    std::thread Worker;
};

}  // namespace board
