// The board's metrics as Prometheus reads them: cumulative histogram
// buckets, and every counter where a scrape finds it after real requests.
#include <gtest/gtest.h>

#include <string>

#include "BoardFixture.h"
#include "board/BoardMetrics.h"

namespace {

using boardtest::PlayerKey;
using boardtest::RunningBoard;
using boardtest::ScriptedReplay;
using boardtest::VerifiedJson;

// The added newlines make this match whole lines, the first included: "x_count 3" is not found in
// "x_count 30". The last line counts only if the text ends it with a newline.
bool HasLine(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// 0.3 s first fits the 0.5 bucket, 5 s the 8 bucket, and 100 s only +Inf. Buckets are cumulative,
// so the count goes 0 at 0.25, 1 at 0.5 and 4, 2 at 8 and 60, then 3. The sum is 0.3 + 5 + 100 =
// 105.3.
TEST(BoardMetricsTest, TheHistogramCountsEachVerificationInEveryBucketAtOrAboveIt) {
    board::BoardMetrics metrics;
    metrics.CountVerdict(board::ReplayStatus::Verified, 0.3);
    metrics.CountVerdict(board::ReplayStatus::Rejected, 5.0);
    metrics.CountVerdict(board::ReplayStatus::Verified, 100.0);
    // The number of waiting jobs is passed in by the caller and comes back as the jobs_waiting
    // line.
    const std::string text = metrics.Text(7);
    for (const char* line : {
             "tarvex_board_verification_seconds_bucket{le=\"0.25\"} 0",
             "tarvex_board_verification_seconds_bucket{le=\"0.5\"} 1",
             "tarvex_board_verification_seconds_bucket{le=\"4\"} 1",
             "tarvex_board_verification_seconds_bucket{le=\"8\"} 2",
             "tarvex_board_verification_seconds_bucket{le=\"60\"} 2",
             "tarvex_board_verification_seconds_bucket{le=\"+Inf\"} 3",
             "tarvex_board_verification_seconds_sum 105.3",
             "tarvex_board_verification_seconds_count 3",
             "tarvex_board_verdicts_total{status=\"verified\"} 2",
             "tarvex_board_verdicts_total{status=\"rejected\"} 1",
             "tarvex_board_jobs_waiting 7",
             "# TYPE tarvex_board_verification_seconds histogram",
         }) {
        EXPECT_TRUE(HasLine(text, line)) << line << "\nin\n" << text;
    }
}

TEST(BoardMetricsTest, AScrapeShowsTheRequestsSubmissionsAndVerdictsOfTheBoard) {
    RunningBoard board(boardtest::Backend::Sqlite);
    const PlayerKey key;
    const std::string replay = ScriptedReplay(0, VerifiedJson("Ann", 100, "a1"));
    const auto first = board.Submit(replay, key);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 202);
    // The same bytes under the same key are a duplicate, answered with 409.
    ASSERT_EQ(board.Submit(replay, key)->status, 409);
    // The wrong content type is turned down with 415 and counts as refused.
    ASSERT_EQ(board.Client().Post("/api/v1/replays", "x", "text/plain")->status, 415);
    // Verification runs apart from the request that queued it. A scrape before the verdict could
    // still show a waiting job and no verified round.
    board.AwaitVerdict(nlohmann::json::parse(first->body).at("id").get<int64_t>());

    const auto scrape = board.Client().Get("/metrics");
    ASSERT_TRUE(scrape);
    EXPECT_EQ(scrape->status, 200);
    EXPECT_EQ(scrape->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
    // The three posts end in three different outcomes, so each line stands at 1. No line for
    // status 200 is expected, since the number of status polls depends on timing.
    for (const char* line : {
             "tarvex_board_submissions_total{outcome=\"queued\"} 1",
             "tarvex_board_submissions_total{outcome=\"duplicate\"} 1",
             "tarvex_board_submissions_total{outcome=\"refused\"} 1",
             "tarvex_board_requests_total{status=\"202\"} 1",
             "tarvex_board_requests_total{status=\"409\"} 1",
             "tarvex_board_requests_total{status=\"415\"} 1",
             "tarvex_board_verdicts_total{status=\"verified\"} 1",
             "tarvex_board_verification_seconds_count 1",
             "tarvex_board_jobs_waiting 0",
         }) {
        EXPECT_TRUE(HasLine(scrape->body, line)) << line << "\nin\n" << scrape->body;
    }
}

}  // namespace
