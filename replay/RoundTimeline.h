#pragma once
// The round time of every recorded frame, gathered from the records as
// the game computes it: the first clock reading of the round is its start,
// the first reading of each frame gives that frame's time, and a refused
// reading keeps the time before. The viewer finds the frame to show in it.
#include <cstdint>
#include <optional>
#include <vector>

#include "replay/ReplayReader.h"

namespace replay {

class RoundTimeline {
public:
    void Take(const Event& event);
    // Frame n's round time is at n - 1. Never decreasing: a clock that went
    // back keeps the time before.
    const std::vector<float>& FrameTimes() const { return frameTimes; }

private:
    std::optional<float> start;
    bool frameClockRead = false;
    float elapsed = 0.0f;
    std::vector<float> frameTimes;
};

}  // namespace replay
