// tarvex-board's options for sharing a database: what they set, and the
// lease values refused with a reason.
#include <gtest/gtest.h>

#include <sstream>

#include "board/BoardCommandLine.h"

namespace {

// Runs the parser with string streams in place of the console and hands back only its error text.
// `errors` is overwritten on each call, so one string can serve several parses; the output text
// and the help flag are dropped.
std::optional<board::BoardSettings> Parse(const std::vector<std::string>& arguments, std::string& errors) {
    std::ostringstream out;
    std::ostringstream err;
    bool helped = false;
    auto settings = board::ParseBoardCommandLine(arguments, "/game", out, err, helped);
    errors = err.str();
    return settings;
}

TEST(BoardCommandLineTest, ADatabaseAVerifierAndALease) {
    std::string errors;
    const auto shared =
        Parse({"--data", "d", "--database", "host=/run/pg dbname=t", "--verifier", "--lease", "45"}, errors);
    ASSERT_TRUE(shared) << errors;
    EXPECT_EQ(shared->database, "host=/run/pg dbname=t");
    EXPECT_TRUE(shared->verifierOnly);
    EXPECT_EQ(shared->leaseSeconds, 45);

    // With the three options left out, each setting must fall back to its default.
    const auto alone = Parse({"--data", "d"}, errors);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->database, "") << "SQLite in the data folder";
    EXPECT_FALSE(alone->verifierOnly);
    EXPECT_EQ(alone->leaseSeconds, board::DEFAULT_LEASE_SECONDS);
}

// 0, -5 and 86401 fall outside the range. "5s" and "1e3" start with valid digits, so a parser that
// stopped at the first odd character would take them as 5 and 1. The last value has twenty digits
// and overflows 64 bits.
TEST(BoardCommandLineTest, ALeaseOutsideOneSecondToADayIsRefused) {
    for (const char* lease : {"0", "-5", "86401", "5s", "1e3", "99999999999999999999"}) {
        std::string errors;
        EXPECT_FALSE(Parse({"--data", "d", "--lease", lease}, errors)) << lease;
        EXPECT_NE(errors.find("--lease takes whole seconds from 1 to 86400"), std::string::npos) << errors;
    }
    std::string errors;
    EXPECT_FALSE(Parse({"--data", "d", "--database"}, errors));
    EXPECT_NE(errors.find("--database needs a value"), std::string::npos) << errors;
    // 86400 is 24 x 60 x 60, the upper bound itself, and is still accepted.
    EXPECT_TRUE(Parse({"--data", "d", "--lease", "86400"}, errors)) << errors;
}

}  // namespace
