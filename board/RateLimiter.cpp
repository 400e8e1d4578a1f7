#include "board/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace board {

RateLimiter::RateLimiter(int burst, double refillSeconds, size_t maxAddresses)
    : Burst(burst), RefillSeconds(refillSeconds), MaxAddresses(maxAddresses) {}

void RateLimiter::ForgetIdle(Clock::time_point now) {
    // A bucket idle long enough to be full again says nothing.
    const auto full = std::chrono::duration<double>(RefillSeconds * Burst);
    std::erase_if(Buckets, [&](const auto& entry) { return now - entry.second.updated >= full; });
}

int64_t RateLimiter::Take(const std::string& address, Clock::time_point now) {
    std::lock_guard guard(Lock);
    if (Buckets.size() >= MaxAddresses) {
        ForgetIdle(now);
    }
    if (Buckets.size() >= MaxAddresses) {
        // Too many addresses at once to remember them all: start afresh
        // rather than grow without bound.
        Buckets.clear();
    }
    auto [place, added] = Buckets.try_emplace(address, Bucket{static_cast<double>(Burst), now});
    Bucket& bucket = place->second;
    const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
    bucket.requests = std::min<double>(Burst, bucket.requests + std::max(0.0, elapsed) / RefillSeconds);
    bucket.updated = now;
    if (bucket.requests >= 1.0) {
        bucket.requests -= 1.0;
        return 0;
    }
    return std::max<int64_t>(1, static_cast<int64_t>(std::ceil((1.0 - bucket.requests) * RefillSeconds)));
}

}  // namespace board
