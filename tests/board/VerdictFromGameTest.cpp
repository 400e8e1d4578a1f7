// How the game's answer becomes the board's verdict: every answer that is
// not a whole, fresh, matching round of the board's version is a rejection
// that says why.
#include <gtest/gtest.h>

#include <csignal>
#include <nlohmann/json.hpp>

#include "BoardFixture.h"
#include "board/GameVerifier.h"

namespace {

using board::ChildOutcome;
using board::ReplayStatus;

// The exit status selects how the output is read. With 0 the JSON is checked field by field, 1
// reports the first differing frame, 2 a file that cannot be replayed and 3 a round cut short.
// Status 9 is rejected even though its output is valid JSON.
TEST(VerdictFromGameTest, OnlyAWholeFreshRoundOfThisVersionVerifies) {
    // Used by the matching row and again by the field checks at the end, so its name and score
    // must agree with the values expected there.
    const std::string good = boardtest::VerifiedJson("Ann", 134, "abc");
    // The reason is only a part of the text to look for, so wording around it may change without
    // breaking a row.
    struct Case {
        const char* what;
        ChildOutcome::Kind kind;
        int status;
        std::string output;
        ReplayStatus expected;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"matches", ChildOutcome::Kind::Exited, 0, good, ReplayStatus::Verified, ""},
        {"another version", ChildOutcome::Kind::Exited, 0,
         boardtest::VerifiedJson("Ann", 134, "abc", R"({"gameVersion": "0.9"})"), ReplayStatus::Rejected,
         "version 0.9; this board takes rounds of version 1.0.0"},
        {"a head start", ChildOutcome::Kind::Exited, 0,
         boardtest::VerifiedJson("Ann", 134, "abc", R"({"startState": "differs: player position"})"),
         ReplayStatus::Rejected, "player position"},
        {"no inputs digest", ChildOutcome::Kind::Exited, 0, boardtest::VerifiedJson("Ann", 134, "", ""),
         ReplayStatus::Rejected, "digest"},
        {"score of the wrong type", ChildOutcome::Kind::Exited, 0,
         boardtest::VerifiedJson("Ann", 134, "abc", R"({"replayedScore": "lots"})"), ReplayStatus::Rejected,
         "lacks what the board needs"},
        {"diverges", ChildOutcome::Kind::Exited, 1,
         R"({"name":"Ann","firstDifferingFrame":7,"difference":"keys","reason":null})",
         ReplayStatus::Rejected, "at frame 7: keys"},
        {"damaged", ChildOutcome::Kind::Exited, 2, R"({"reason":"chunk 3 is damaged"})",
         ReplayStatus::Rejected, "cannot be replayed: chunk 3 is damaged"},
        {"cut short", ChildOutcome::Kind::Exited, 3,
         R"({"firstDifferingFrame":null,"reason":"cut short at frame 9"})", ReplayStatus::Rejected,
         "cut short"},
        {"not JSON", ChildOutcome::Kind::Exited, 0, "name: Ann", ReplayStatus::Rejected, "not understood"},
        {"a JSON list", ChildOutcome::Kind::Exited, 0, "[1,2]", ReplayStatus::Rejected, "not understood"},
        {"crashed", ChildOutcome::Kind::Signalled, SIGSEGV, "", ReplayStatus::Rejected, "crashed"},
        {"hung", ChildOutcome::Kind::TimedOut, 0, "", ReplayStatus::Rejected, "longer than"},
        {"unknown status", ChildOutcome::Kind::Exited, 9, "{}", ReplayStatus::Rejected, "exited with 9"},
    };
    for (const Case& c : cases) {
        ChildOutcome outcome;
        outcome.kind = c.kind;
        outcome.status = c.status;
        outcome.output = c.output;
        // The second argument is the version the board accepts, which is why the row with 0.9 is
        // rejected and why its expected reason names 1.0.0.
        const board::Verdict verdict = board::VerdictFromGame(outcome, "1.0.0", {});
        EXPECT_EQ(verdict.status, c.expected) << c.what << ": " << verdict.reason;
        EXPECT_NE(verdict.reason.find(c.reason), std::string::npos) << c.what << ": " << verdict.reason;
    }
    // The table compares only status and reason, so a matching answer is judged once more to check
    // the values copied out of it. The exit status is left at its default here.
    ChildOutcome matched;
    matched.kind = ChildOutcome::Kind::Exited;
    matched.output = good;
    const board::Verdict verdict = board::VerdictFromGame(matched, "1.0.0", {});
    EXPECT_EQ(verdict.score, 134);
    EXPECT_EQ(verdict.name, "Ann");
    // The 90 is not among the arguments given to VerifiedJson above; it comes from the fixture and
    // has to change with it.
    EXPECT_EQ(verdict.roundSeconds, 90);
}

}  // namespace
