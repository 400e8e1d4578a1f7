/*
 * Sorts a copy of the series and picks elements by rank, so a non-empty series yields one of its
 * own values, never an average of two.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cmath>

namespace bench {

namespace {

double Percentile(const std::vector<double>& sorted, double fraction) {
    // Ranks count from 1: of 8 values, 0.5 gives rank 4, the lower middle one, and 0.9 gives
    // ceil(7.2) = 8, the largest.
    const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

FrameStats Summarise(std::vector<double> milliseconds) {
    // Percentile needs at least one element to index.
    if (milliseconds.empty()) {
        return {};
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    return FrameStats{Percentile(milliseconds, 0.5), Percentile(milliseconds, 0.9)};
}

double MedianOf(std::vector<double> values) { return Summarise(std::move(values)).median; }

}  // namespace bench
