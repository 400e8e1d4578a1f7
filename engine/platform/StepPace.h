#pragma once
// Keeps a repeated step (a flip, a pass of a wait) to at most one a period
// by a steady clock: the step sleeps until a period has passed since the
// step before. A step that comes late starts the count afresh, so the pace
// never hurries to catch up.
#include <chrono>
#include <cstdint>

namespace platform {

using SteadyDuration = std::chrono::steady_clock::duration;
using SteadyTimePoint = std::chrono::steady_clock::time_point;

// The steady clock and the sleep a pace runs on; the tests script one.
class SteadyTime {
public:
    virtual ~SteadyTime() = default;
    virtual SteadyTimePoint Now() = 0;
    virtual void SleepUntil(SteadyTimePoint when) = 0;
};

// std::chrono::steady_clock and std::this_thread::sleep_until.
SteadyTime& RealSteadyTime();

class StepPace {
public:
    StepPace(SteadyTime& time, SteadyDuration period) : time(time), period(period) {}
    void SetPeriod(SteadyDuration newPeriod);
    // Sleeps until the period since the previous step is over; at once
    // with a period of zero or when it is over already.
    void Wait();

private:
    SteadyTime& time;
    SteadyDuration period;
    SteadyTimePoint next{};
};

// The flip period for the player's cap of `framesPerSecond`: never shorter
// than a frame at TOP_FRAME_RATE (0, the default, means no cap below it);
// UNPACED_FLIPS gives none at all.
SteadyDuration FlipPeriod(int32_t framesPerSecond);

}  // namespace platform
