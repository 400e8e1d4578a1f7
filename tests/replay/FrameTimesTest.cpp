// The figures --timedemo prints from its frame times: the 1 % low is the
// 99th-percentile frame time by nearest rank, whatever order the frames
// came in, and a run without time gives no rate rather than a division by
// zero.
#include <gtest/gtest.h>

#include <vector>

#include "replay/FrameTimes.h"

namespace {

struct FrameTimesCase {
    const char* what;
    std::vector<double> frameSeconds;
    replay::FrameTimeFigures expected;
};

std::vector<double> HundredFramesWithOneSlow() {
    std::vector<double> times(100, 0.002);
    times[37] = 0.050;
    return times;
}

std::vector<double> TwoHundredFramesWithThreeSlow() {
    std::vector<double> times(200, 0.004);
    times[3] = 0.020;
    times[90] = 0.025;
    times[150] = 0.030;
    return times;
}

TEST(TimedemoFigures, SummarisesAListOfFrameTimes) {
    const std::vector<FrameTimesCase> cases = {
        {"no frames", {}, {0, 0.0, 0.0, 0.0, 0.0}},
        {"one frame", {0.010}, {1, 0.010, 100.0, 0.010, 0.010}},
        {"unsorted frames: the worst is the largest", {0.030, 0.010, 0.020}, {3, 0.060, 50.0, 0.030, 0.030}},
        {"one slow frame in a hundred is above the 99th percentile",
         HundredFramesWithOneSlow(),
         {100, 0.248, 100 / 0.248, 0.002, 0.050}},
        {"three slow frames in two hundred: the 99th percentile is the least of them",
         TwoHundredFramesWithThreeSlow(),
         {200, 0.863, 200 / 0.863, 0.020, 0.030}},
        {"frames that took no measurable time have no rate", {0.0, 0.0}, {2, 0.0, 0.0, 0.0, 0.0}},
    };
    for (const FrameTimesCase& item : cases) {
        SCOPED_TRACE(item.what);
        const replay::FrameTimeFigures figures = replay::SummariseFrameTimes(item.frameSeconds);
        EXPECT_EQ(figures.frames, item.expected.frames);
        EXPECT_NEAR(figures.seconds, item.expected.seconds, 1e-9);
        EXPECT_NEAR(figures.averageFramesPerSecond, item.expected.averageFramesPerSecond, 1e-6);
        EXPECT_DOUBLE_EQ(figures.onePercentLowSeconds, item.expected.onePercentLowSeconds);
        EXPECT_DOUBLE_EQ(figures.worstSeconds, item.expected.worstSeconds);
    }
}

}  // namespace
