/*
 * Sorts a copy of the frame times, so that the 1 % low and the worst frame can be picked by
 * position.
 */
#include "replay/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace replay {

FrameTimeFigures SummariseFrameTimes(std::vector<double> frameSeconds) {
    FrameTimeFigures figures;
    if (frameSeconds.empty()) {
        return figures;
    }
    std::sort(frameSeconds.begin(), frameSeconds.end());
    figures.frames = frameSeconds.size();
    figures.seconds = std::accumulate(frameSeconds.begin(), frameSeconds.end(), 0.0);
    if (figures.seconds > 0.0) {
        figures.averageFramesPerSecond = static_cast<double>(figures.frames) / figures.seconds;
    }
    // 150 frames give 148.5, rounded up to rank 149 and so index 148, the second longest time; 10
    // frames give rank 10, the worst.
    const auto rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(figures.frames)));
    figures.onePercentLowSeconds = frameSeconds[std::clamp<size_t>(rank, 1, figures.frames) - 1];
    figures.worstSeconds = frameSeconds.back();
    return figures;
}

}  // namespace replay
