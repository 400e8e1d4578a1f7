#pragma once
// Requests a client address may make: a bucket per address that holds
// `burst` requests and refills one every `refillSeconds`. A request that
// finds the bucket empty is refused with the seconds until the next one.
// The buckets live in the database (BoardStore::TakeRequest), so that every
// board process behind a balancer holds an address to the same count; this
// is the arithmetic on one bucket.
#include <cstdint>

namespace board {

struct RatePolicy {
    int burst = 20;
    double refillSeconds = 3.0;
};

// A bucket as stored: requests left in thousandths, and when it was last
// counted (milliseconds since 1970).
struct RateBucket {
    int64_t milliRequests = 0;
    int64_t updatedMs = 0;
};

struct RateDecision {
    RateBucket bucket;    // to store
    int64_t waitSeconds;  // 0 when the request may go on, else at least 1
};

// The bucket of an address not seen, or forgotten.
RateBucket FullBucket(int64_t nowMs, const RatePolicy& policy);

// One request against `bucket`.
RateDecision TakeFromBucket(RateBucket bucket, int64_t nowMs, const RatePolicy& policy);

// How long a bucket left alone takes to be full again: one idle longer says
// nothing and may be forgotten.
int64_t MillisecondsToFill(const RatePolicy& policy);

}  // namespace board
