// The waits that keep a round within what a replay can hold: the flip's
// and the held key's, on a steady clock the test moves by hand.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/RoundPace.h"
#include "engine/platform/StepPace.h"

namespace {

using namespace std::chrono_literals;
using platform::SteadyDuration;
using platform::SteadyTimePoint;

// Time moves only when a step sleeps or the test says how long the work
// between two steps took.
class ScriptedSteadyTime : public platform::SteadyTime {
public:
    SteadyTimePoint Now() override { return now; }
    void SleepUntil(SteadyTimePoint when) override {
        if (when > now) {
            now = when;
        }
    }
    SteadyTimePoint now = SteadyTimePoint{} + 1h;
};

// The times at which `steps` steps went, each after `work` of its own.
std::vector<SteadyDuration> StepTimes(SteadyDuration period, SteadyDuration work, int steps) {
    ScriptedSteadyTime time;
    platform::StepPace pace(time, period);
    const SteadyTimePoint start = time.now;
    std::vector<SteadyDuration> times;
    for (int step = 0; step < steps; ++step) {
        pace.Wait();
        times.push_back(time.now - start);
        time.now += work;
    }
    return times;
}

SteadyDuration ShortestGap(const std::vector<SteadyDuration>& times) {
    SteadyDuration shortest = SteadyDuration::max();
    for (size_t index = 1; index < times.size(); ++index) {
        shortest = std::min(shortest, times[index] - times[index - 1]);
    }
    return shortest;
}

// Whatever the player's cap says, and on a machine that draws a frame in
// no time at all, flips come no closer than a frame at the top rate.
TEST(StepPace, NoCapOfThePlayersLetsARoundRunFasterThanTheTopFrameRate) {
    const SteadyDuration topFrame = std::chrono::nanoseconds(1s) / platform::TOP_FRAME_RATE;
    struct Case {
        int32_t cap;
        SteadyDuration gap;
    };
    for (const Case& c : std::vector<Case>{{0, topFrame},
                                           {30, std::chrono::nanoseconds(33'333'334)},
                                           {500, 2ms},
                                           {5000, topFrame},
                                           {-7, topFrame}}) {
        EXPECT_EQ(platform::FlipPeriod(c.cap), c.gap) << "max_fps " << c.cap;
        EXPECT_GE(ShortestGap(StepTimes(platform::FlipPeriod(c.cap), 0ns, 200)), c.gap)
            << "max_fps " << c.cap;
    }
    EXPECT_EQ(platform::FlipPeriod(platform::UNPACED_FLIPS), 0ns) << "--timedemo draws without a cap";
}

// A hold makes at most one pass every HELD_KEY_PASS, however many events
// wake the machine; a step that came late starts the count afresh rather
// than hurrying to catch up.
TEST(StepPace, AHeldKeysPassesKeepTheirPaceAndNeverHurry) {
    const std::vector<SteadyDuration> quick = StepTimes(platform::HELD_KEY_PASS, 10us, 1000);
    EXPECT_GE(ShortestGap(quick), platform::HELD_KEY_PASS);
    EXPECT_LE(quick.back(), 1000 * platform::HELD_KEY_PASS) << "the wait sleeps no longer than it must";

    const std::vector<SteadyDuration> slow = StepTimes(platform::HELD_KEY_PASS, 20ms, 10);
    EXPECT_EQ(ShortestGap(slow), 20ms) << "a slow pass is not followed by a quick one";
}

}  // namespace
