/*
 * Counts requests, submissions and verdicts in memory and writes them out as Prometheus text. The
 * counting methods and Text take the same lock, so a scrape sees each verdict either in its count,
 * buckets and sum together or not at all.
 */
#include "board/BoardMetrics.h"

#include <sstream>

namespace board {

namespace {

// Indexed by the value of SubmissionOutcome, so the order must match the enum; a new outcome also
// needs a larger Submissions array.
constexpr std::array SUBMISSION_OUTCOMES = {"queued", "duplicate", "refused"};

// Prometheus's own number syntax: a whole number prints as one, and
// "+Inf" is the last bucket's bound.
std::string Number(double value) {
    std::ostringstream text;
    // The global locale could write a decimal comma or group digits, which Prometheus cannot read.
    text.imbue(std::locale::classic());
    // 17 significant digits are enough to read back the same double, so the sum loses nothing in
    // print.
    text.precision(17);
    text << value;
    return text.str();
}

void Family(std::ostringstream& out, const char* name, const char* type, const char* help) {
    out << "# HELP " << name << " " << help << "\n# TYPE " << name << " " << type << "\n";
}

}  // namespace

void BoardMetrics::CountRequest(int status) {
    std::lock_guard guard(Lock);
    ++Requests[status];
}

void BoardMetrics::CountSubmission(SubmissionOutcome outcome) {
    std::lock_guard guard(Lock);
    ++Submissions[static_cast<size_t>(outcome)];
}

void BoardMetrics::CountVerdict(ReplayStatus status, double seconds) {
    std::lock_guard guard(Lock);
    ++Verdicts[status == ReplayStatus::Verified ? 0 : 1];
    for (size_t bucket = 0; bucket < VERIFY_BUCKETS.size(); ++bucket) {
        // Prometheus buckets are cumulative, so a verdict raises each bucket whose bound it fits
        // under: 3 seconds raises 4, 8, 15, 30 and 60. One of 90 seconds raises none and shows
        // only in VerifyCount.
        if (seconds <= VERIFY_BUCKETS[bucket]) {
            ++VerifyBuckets[bucket];
        }
    }
    ++VerifyCount;
    VerifySeconds += seconds;
}

std::string BoardMetrics::Text(int64_t jobsWaiting) const {
    std::lock_guard guard(Lock);
    std::ostringstream out;
    out.imbue(std::locale::classic());
    Family(out, "tarvex_board_requests_total", "counter", "HTTP requests answered, by status.");
    for (const auto& [status, count] : Requests) {
        out << "tarvex_board_requests_total{status=\"" << status << "\"} " << count << "\n";
    }
    Family(out, "tarvex_board_submissions_total", "counter",
           "Replays sent to the board: queued for verification, sent before, or refused at the door.");
    for (size_t outcome = 0; outcome < SUBMISSION_OUTCOMES.size(); ++outcome) {
        out << "tarvex_board_submissions_total{outcome=\"" << SUBMISSION_OUTCOMES[outcome] << "\"} "
            << Submissions[outcome] << "\n";
    }
    Family(out, "tarvex_board_verdicts_total", "counter", "Replays this process verified, by verdict.");
    out << "tarvex_board_verdicts_total{status=\"verified\"} " << Verdicts[0] << "\n"
        << "tarvex_board_verdicts_total{status=\"rejected\"} " << Verdicts[1] << "\n";
    Family(out, "tarvex_board_verification_seconds", "histogram",
           "Time to verify one replay, the game's replay and the database's commit included.");
    for (size_t bucket = 0; bucket < VERIFY_BUCKETS.size(); ++bucket) {
        out << "tarvex_board_verification_seconds_bucket{le=\"" << Number(VERIFY_BUCKETS[bucket]) << "\"} "
            << VerifyBuckets[bucket] << "\n";
    }
    // The +Inf bucket must equal the count, so both print VerifyCount.
    out << "tarvex_board_verification_seconds_bucket{le=\"+Inf\"} " << VerifyCount << "\n"
        << "tarvex_board_verification_seconds_sum " << Number(VerifySeconds) << "\n"
        << "tarvex_board_verification_seconds_count " << VerifyCount << "\n";
    Family(out, "tarvex_board_jobs_waiting", "gauge", "Replays in the database waiting for a verdict.");
    out << "tarvex_board_jobs_waiting " << jobsWaiting << "\n";
    return out.str();
}

}  // namespace board
