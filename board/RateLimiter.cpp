#include "board/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace board {

namespace {

constexpr int64_t MILLI = 1000;

int64_t MilliRefillMs(const RatePolicy& policy) {
    return std::max<int64_t>(1, std::llround(policy.refillSeconds * MILLI));
}

}  // namespace

int64_t MillisecondsToFill(const RatePolicy& policy) { return MilliRefillMs(policy) * policy.burst; }

RateBucket FullBucket(int64_t nowMs, const RatePolicy& policy) {
    return {int64_t{policy.burst} * MILLI, nowMs};
}

RateDecision TakeFromBucket(RateBucket counted, int64_t nowMs, const RatePolicy& policy) {
    const int64_t full = int64_t{policy.burst} * MILLI;
    const int64_t refillMs = MilliRefillMs(policy);
    // Clocks of several machines may disagree a little: time never runs back.
    const int64_t elapsed = std::max<int64_t>(0, nowMs - counted.updatedMs);
    const int64_t gained = elapsed * MILLI / refillMs;
    if (counted.milliRequests + gained >= full) {
        counted.milliRequests = full;
        counted.updatedMs = std::max(nowMs, counted.updatedMs);
    } else {
        // Only the time turned into requests is spent: the rest counts
        // towards the next, however often the address asks.
        counted.milliRequests += gained;
        counted.updatedMs += (gained * refillMs + MILLI - 1) / MILLI;
    }
    if (counted.milliRequests >= MILLI) {
        counted.milliRequests -= MILLI;
        return {counted, 0};
    }
    // The next whole request is there when the time not yet counted makes
    // up what is missing.
    const int64_t readyAt =
        counted.updatedMs + ((MILLI - counted.milliRequests) * refillMs + MILLI - 1) / MILLI;
    const int64_t from = std::max(nowMs, counted.updatedMs);
    return {counted, std::max<int64_t>(1, (readyAt - from + MILLI - 1) / MILLI)};
}

}  // namespace board
