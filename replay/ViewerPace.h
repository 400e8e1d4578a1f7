#pragma once
// Where the replay viewer is in the round: a position in round seconds
// that runs on with the viewer's clock at the chosen speed unless paused,
// and jumps by the skips. Which frame to show follows from the position
// and the frames' round times alone, so the frame shown at a paused
// position is the same whatever speed or skip led there.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "replay/ViewerControls.h"

namespace replay {

// The speeds the viewer steps through, slowest first; it starts at 1x.
inline constexpr std::array<double, 6> VIEWER_SPEEDS = {0.25, 0.5, 1.0, 2.0, 4.0, 8.0};
inline constexpr size_t NORMAL_SPEED = 2;
// How far Right and Left skip.
inline constexpr double SKIP_SECONDS = 10.0;

class ViewerPace {
public:
    // `roundSeconds`: the last frame's time, which a skip forward stops at.
    explicit ViewerPace(double roundSeconds) : roundSeconds(roundSeconds) {}

    // The clock reads `now` (seconds): the position runs on by the time
    // since the last reading, times the speed, unless paused. The first
    // reading only sets the clock.
    void Advance(double now);
    // Pause, speed and skips; Stop is not the pace's.
    void Apply(ViewerCommand command);

    double Position() const { return position; }
    bool Paused() const { return paused; }
    double Speed() const { return VIEWER_SPEEDS[speed]; }
    // "1/4x", "1/2x", "1x" ... "8x".
    std::string SpeedName() const;

private:
    double roundSeconds;
    double position = 0.0;
    size_t speed = NORMAL_SPEED;
    bool paused = false;
    std::optional<double> lastReading;
};

// The frame to show at `position`, numbered from 1: the last whose round
// time (frameTimes[frame - 1]) is not after it, and the first when every
// one is; 0 when there are no frames.
uint32_t FrameAt(const std::vector<float>& frameTimes, double position);

}  // namespace replay
