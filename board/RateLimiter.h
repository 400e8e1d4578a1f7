#pragma once
// Requests a client address may make: a bucket per address that holds
// `burst` requests and refills one every `refillSeconds`. A request that
// finds the bucket empty is refused with the seconds until the next one.
// Buckets of addresses not seen for a while are forgotten, so that a flood
// of addresses cannot grow the table without end.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace board {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    RateLimiter(int burst, double refillSeconds, size_t maxAddresses = 100000);

    // 0 when the request may go on, else the seconds to wait (at least 1).
    int64_t Take(const std::string& address, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double requests = 0.0;
        Clock::time_point updated;
    };
    void ForgetIdle(Clock::time_point now);

    int Burst;
    double RefillSeconds;
    size_t MaxAddresses;
    std::mutex Lock;
    std::unordered_map<std::string, Bucket> Buckets;
};

}  // namespace board
