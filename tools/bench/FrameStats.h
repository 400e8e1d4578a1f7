#pragma once
// Median and 90th percentile of a series of frame times.
#include <vector>

namespace bench {

struct FrameStats {
    double median = 0.0;
    double p90 = 0.0;
};

// Nearest-rank percentiles; an empty series gives zeros.
FrameStats Summarise(std::vector<double> milliseconds);
// The median of a few figures, e.g. of repeated runs.
double MedianOf(std::vector<double> values);

}  // namespace bench
