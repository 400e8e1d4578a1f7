#pragma once
// The figures --timedemo prints for the times its frames took: how many,
// how long in all, the average rate, the 1 % low and the worst frame.
#include <cstddef>
#include <vector>

namespace replay {

struct FrameTimeFigures {
    size_t frames = 0;
    double seconds = 0.0;
    // Frames over seconds; 0 when no time passed.
    double averageFramesPerSecond = 0.0;
    // The 1 % low: the frame time 99 % of the frames stay within
    // (nearest rank), in seconds.
    double onePercentLowSeconds = 0.0;
    double worstSeconds = 0.0;
};

// Each frame's time in seconds; an empty list gives zeros.
FrameTimeFigures SummariseFrameTimes(std::vector<double> frameSeconds);

}  // namespace replay
