/*
 * FlipPeriod turns a frame cap into a period, and StepPace sleeps on the clock it was given to
 * keep that period, with `next` holding the earliest time of the following step.
 */
#include "engine/platform/StepPace.h"

#include <algorithm>
#include <ratio>
#include <thread>

#include "engine/platform/Platform.h"
#include "engine/platform/RoundPace.h"

namespace platform {

namespace {

class SystemSteadyTime : public SteadyTime {
public:
    SteadyTimePoint Now() override { return std::chrono::steady_clock::now(); }
    void SleepUntil(SteadyTimePoint when) override { std::this_thread::sleep_until(when); }
};

}  // namespace

SteadyTime& RealSteadyTime() {
    static SystemSteadyTime time;
    return time;
}

void StepPace::SetPeriod(SteadyDuration newPeriod) {
    period = newPeriod;
    // Forgets the old due time, so the first step after a change passes without waiting.
    next = {};
}

void StepPace::Wait() {
    if (period.count() <= 0) {
        return;
    }
    const SteadyTimePoint now = time.Now();
    if (now < next) {
        time.SleepUntil(next);
        // Counted from the due time, not the wake-up, so oversleeping does not add up.
        next += period;
    } else {
        next = now + period;
    }
}

SteadyDuration FlipPeriod(int32_t framesPerSecond) {
    if (framesPerSecond == UNPACED_FLIPS) {
        return SteadyDuration{};
    }
    const int64_t rate = framesPerSecond <= 0 ? TOP_FRAME_RATE : std::min(framesPerSecond, TOP_FRAME_RATE);
    // Rounded up, so that the pace never lets one flip more a second through.
    const int64_t nanoseconds = (std::nano::den + rate - 1) / rate;
    // A cap of 60 gives 16666667 ns; 5000 counts as 1000 and gives 1000000 ns.
    return std::chrono::duration_cast<SteadyDuration>(std::chrono::nanoseconds(nanoseconds));
}

}  // namespace platform
