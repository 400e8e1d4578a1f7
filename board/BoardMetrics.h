#pragma once
// What one board process has seen since it started, for Prometheus to
// scrape from GET /metrics: requests by status, submissions by what became
// of them at the door, verdicts, and how long each verification took. Each
// process counts its own; Prometheus adds the processes up. How many jobs
// wait is the database's to say, so it is asked for at each scrape.
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "board/BoardStore.h"

namespace board {

// What became of a replay sent to the board, before any verdict.
enum class SubmissionOutcome { Queued, Duplicate, Refused };

class BoardMetrics {
public:
    // Upper bounds of the verification histogram's buckets, in seconds; a
    // real 90-second round verifies in one to a few seconds on one core.
    static constexpr std::array<double, 10> VERIFY_BUCKETS = {0.1, 0.25, 0.5, 1, 2, 4, 8, 15, 30, 60};

    void CountRequest(int status);
    void CountSubmission(SubmissionOutcome outcome);
    void CountVerdict(ReplayStatus status, double seconds);

    // The Prometheus text exposition of everything counted, with the jobs
    // waiting as a gauge.
    std::string Text(int64_t jobsWaiting) const;

private:
    mutable std::mutex Lock;
    std::map<int, uint64_t> Requests;
    std::array<uint64_t, 3> Submissions{};
    std::array<uint64_t, 2> Verdicts{};  // verified, rejected
    std::array<uint64_t, VERIFY_BUCKETS.size()> VerifyBuckets{};
    uint64_t VerifyCount = 0;
    double VerifySeconds = 0.0;
};

}  // namespace board
