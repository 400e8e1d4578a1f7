/*
 * Moves a position through the round by clock, speed and skips, held between 0 and the round's
 * length, and finds its frame by binary search, so the frame times must be in ascending order.
 */
#include "replay/ViewerPace.h"

#include <algorithm>

namespace replay {

void ViewerPace::Advance(double now) {
    if (lastReading && !paused) {
        // A clock that steps backwards counts as no time passed.
        position = std::min(roundSeconds, position + std::max(0.0, now - *lastReading) * Speed());
    }
    // Stored while paused too, or resuming would add the whole pause to the position.
    lastReading = now;
}

void ViewerPace::Apply(ViewerCommand command) {
    switch (command) {
        case ViewerCommand::PauseOrResume: paused = !paused; break;
        case ViewerCommand::Faster: speed = std::min(speed + 1, VIEWER_SPEEDS.size() - 1); break;
        case ViewerCommand::Slower: speed = speed > 0 ? speed - 1 : 0; break;
        case ViewerCommand::SkipForward: position = std::min(roundSeconds, position + SKIP_SECONDS); break;
        case ViewerCommand::SkipBack: position = std::max(0.0, position - SKIP_SECONDS); break;
        case ViewerCommand::Stop: break;
    }
}

std::string ViewerPace::SpeedName() const {
    const double value = Speed();
    if (value < 1.0) {
        return "1/" + std::to_string(static_cast<int>(1.0 / value)) + "x";
    }
    return std::to_string(static_cast<int>(value)) + "x";
}

uint32_t FrameAt(const std::vector<float>& frameTimes, double position) {
    if (frameTimes.empty()) {
        return 0;
    }
    // For times 0.5, 1.0, 1.5 and position 1.0, the first later time is at index 2, which is frame
    // 2 counted from 1.
    const auto after = std::upper_bound(frameTimes.begin(), frameTimes.end(), position,
                                        [](double at, float time) { return at < static_cast<double>(time); });
    return static_cast<uint32_t>(std::max<std::ptrdiff_t>(1, after - frameTimes.begin()));
}

}  // namespace replay
