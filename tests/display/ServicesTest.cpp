// The real clock and random source.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <vector>

#include "engine/platform/sdl/SdlPlatform.h"

namespace {

// The first ten values are compared again only after 200000 draws, so seeding has to reset the
// whole state of the source, however far it has run.
TEST(RealRandomTest, SameSeedSameSequenceAlwaysBelowOne) {
    const auto platform = CreateSdlPlatform(".");
    platform::RandomSource& random = platform->Random();
    random.Seed(4711.5f);
    std::vector<float> first;
    double sum = 0.0;
    for (int i = 0; i < 200000; ++i) {
        const float value = random.Next();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        sum += value;
        if (i < 10) {
            first.push_back(value);
        }
    }
    // The mean of 200000 even draws strays by about 0.0006, so 0.01 leaves ample room for chance
    // and still catches a lopsided source.
    EXPECT_NEAR(sum / 200000, 0.5, 0.01);

    random.Seed(4711.5f);
    for (float expected : first) {
        EXPECT_EQ(random.Next(), expected);
    }
    random.Seed(4712.5f);
    EXPECT_NE(random.Next(), first[0]);
}

TEST(RealClockTest, ReadsLocalTimeOfDay) {
    const auto platform = CreateSdlPlatform(".");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Seconds since local midnight: 01:02:03 gives 3600 + 120 + 3 = 3723. The system time is read
    // before the game clock, and the tolerance of 2 seconds covers the gap.
    const float expected = static_cast<float>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    const float seconds = platform->GameClock().SecondsSinceMidnight();
    EXPECT_GE(seconds, 0.0f);
    EXPECT_LT(seconds, 86400.0f);
    // Around midnight the two readings may fall on different days.
    if (expected > 5.0f && expected < 86395.0f) {
        EXPECT_NEAR(seconds, expected, 2.0f);
    }
}

}  // namespace
