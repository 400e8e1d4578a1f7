// A child that misbehaves in every way the verifier could: each ends as
// the board says, within the child's limits.
#include <gtest/gtest.h>

#include <csignal>

#include "board/LimitedChild.h"

namespace {

using Kind = board::ChildOutcome::Kind;

TEST(LimitedChildTest, EachWayAChildCanEndIsToldApart) {
    board::ChildLimits limits;
    limits.cpuSeconds = 1;
    limits.outputBytes = 4096;
    limits.addressSpaceBytes = 256ull << 20;
    struct Case {
        const char* what;
        std::string script;
        Kind kind;
        int status;
        const char* description;
        // Long enough for a spinning child to use its CPU second however
        // busy the machine is; a sleeping child uses none and waits it out.
        int wallSeconds = 120;
    };
    const std::vector<Case> cases = {
        {"answers", "echo answer; exit 4", Kind::Exited, 4, "exited with 4"},
        {"spins", "while :; do :; done", Kind::Signalled, SIGXCPU, "CPU limit"},
        {"hangs", "exec /bin/sleep 100", Kind::TimedOut, 0, "longer than 2 s", 2},
        {"floods", "while :; do echo xxxxxxxxxxxxxxxxxxxxxxxx; done", Kind::TooMuchOutput, 0,
         "more than 4096"},
        {"crashes", "kill -SEGV $$", Kind::Signalled, SIGSEGV, "crashed"},
        {"leaves a child holding the output", "/bin/sleep 100 & exit 0", Kind::Exited, 0, "exited with 0"},
    };
    for (const Case& c : cases) {
        limits.wallSeconds = c.wallSeconds;
        const board::ChildOutcome outcome =
            board::RunLimitedChild({"/bin/sh", "-c", c.script}, "/", {}, limits);
        EXPECT_EQ(outcome.kind, c.kind) << c.what;
        EXPECT_EQ(outcome.status, c.status) << c.what;
        EXPECT_NE(board::DescribeChildEnd(outcome, limits).find(c.description), std::string::npos)
            << c.what << ": " << board::DescribeChildEnd(outcome, limits);
    }
    const auto answered = board::RunLimitedChild({"/bin/sh", "-c", "echo answer"}, "/", {}, limits);
    EXPECT_EQ(answered.output, "answer\n");
    const auto missing = board::RunLimitedChild({"/nonexistent/tarvex"}, "/", {}, limits);
    EXPECT_EQ(missing.kind, Kind::NotStarted);
}

}  // namespace
