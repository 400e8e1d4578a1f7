#pragma once
// Verifies the submissions waiting in the store, one at a time, on a thread
// of its own: the oldest pending job first, its verdict committed before the
// next. The jobs live in the database, so a board stopped at any moment
// takes them up again after a restart.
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

class JobRunner {
public:
    JobRunner(BoardStore& store, GameVerifier& verifier, std::ostream& log, BoardMetrics& metrics);
    ~JobRunner();
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    void Start();
    // Lets the job in hand finish, then returns.
    void Stop();
    // A new job is waiting.
    void Wake();

    // Verifies the oldest pending job; false when none waits.
    bool RunOne();

private:
    void Loop();

    BoardStore& Store;
    GameVerifier& Verifier;
    std::ostream& Log;
    BoardMetrics& Metrics;
    std::mutex Lock;
    std::condition_variable Signal;
    bool Stopping = false;
    bool Woken = false;
    std::thread Worker;
};

}  // namespace board
