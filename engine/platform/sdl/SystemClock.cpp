/*
 * Turns the system clock's time into local seconds since midnight, keeping the fraction of the
 * second.
 */
#include "engine/platform/sdl/SystemClock.h"

#include <chrono>
#include <ctime>

namespace sdlplatform {

float SystemClock::SecondsSinceMidnight() {
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    const std::time_t calendarTime = wholeSeconds.count();
    std::tm local{};
    localtime_r(&calendarTime, &local);
    // localtime_r takes whole seconds only, so the rest is added back: 01:02:03.5 gives 3600 + 120
    // + 3 + 0.5 = 3723.5.
    const double fraction = duration<double>(sinceEpoch - wholeSeconds).count();
    return static_cast<float>(local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction);
}

}  // namespace sdlplatform
