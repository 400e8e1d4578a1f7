/*
 * Claims one job after another, has the verifier judge it and stores the verdict, on the thread
 * that Start creates and Stop joins. Stopping and Woken are shared with the callers' threads under
 * Lock, and Signal cuts the pause short when either is set. Loop releases Lock while RunOne works,
 * so Wake and Stop can set their flags during a verification.
 */
#include "board/JobRunner.h"

#include <chrono>
#include <ctime>
#include <exception>

namespace board {

JobRunner::JobRunner(BoardStore& store, GameVerifier& verifier, std::ostream& log, BoardMetrics& metrics,
                     int64_t leaseSeconds)
    : Store(store), Verifier(verifier), Log(log), Metrics(metrics), LeaseSeconds(leaseSeconds) {}

JobRunner::~JobRunner() { Stop(); }

void JobRunner::Start() {
    Worker = std::thread([this] { Loop(); });
}

void JobRunner::Stop() {
    {
        std::lock_guard guard(Lock);
        Stopping = true;
    }
    Signal.notify_all();
    // Not joinable when Start was not called or an earlier Stop has joined, so the destructor may
    // call Stop again.
    if (Worker.joinable()) {
        Worker.join();
    }
}

void JobRunner::Wake() {
    {
        std::lock_guard guard(Lock);
        Woken = true;
    }
    Signal.notify_all();
}

bool JobRunner::RunOne() {
    const std::optional<PendingJob> job =
        Store.ClaimJob(static_cast<int64_t>(std::time(nullptr)), LeaseSeconds);
    if (!job) {
        return false;
    }
    const auto started = std::chrono::steady_clock::now();
    const Verdict verdict = Verifier.Judge(job->id, job->bytes);
    const std::optional<ReplayRecord> recorded = Store.RecordVerdict(*job, verdict, RANKED_SLACK_SECONDS);
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!recorded) {
        Log << "tarvex-board: replay " << job->id << ": its lease ran out after " << took
            << " s and another process holds it\n"
            << std::flush;
        // A job was handled even so, and true lets Loop look for the next one without a pause.
        return true;
    }
    Metrics.CountVerdict(recorded->status, took);
    Log << "tarvex-board: replay " << recorded->id << " " << ReplayStatusName(recorded->status)
        << (recorded->reason.empty() ? "" : ": " + recorded->reason) << " (" << took << " s)\n"
        << std::flush;
    return true;
}

void JobRunner::Loop() {
    std::unique_lock guard(Lock);
    while (!Stopping) {
        guard.unlock();
        bool worked = false;
        try {
            worked = RunOne();
        } catch (const std::exception& error) {
            // The job stays pending and is tried again after a pause: a
            // database or disk that refuses now may answer later.
            Log << "tarvex-board: verification: " << error.what() << "\n" << std::flush;
        }
        guard.lock();
        if (!worked) {
            // A Wake during RunOne finds nobody waiting; the flag keeps it, and the wait then
            // returns at once.
            Signal.wait_for(guard, std::chrono::seconds(1), [this] { return Stopping || Woken; });
            Woken = false;
        }
    }
}

}  // namespace board
