#include "replay/RoundTimeline.h"

#include "game/GameLoop.h"

namespace replay {

void RoundTimeline::Take(const Event& event) {
    if (event.tag == Tag::Frame) {
        // A time that is no number, or earlier than the frame before, keeps
        // the time before.
        const float before = frameTimes.empty() ? 0.0f : frameTimes.back();
        frameTimes.push_back(elapsed > before ? elapsed : before);
        frameClockRead = false;
        return;
    }
    const bool clockRead = event.tag == Tag::Clock;
    if (!clockRead && !(event.tag == Tag::CallFailed && event.call == Call::ClockRead)) {
        return;
    }
    if (!start) {
        // The game's start time stays 0 when its reading is refused.
        start = clockRead ? event.value : 0.0f;
        return;
    }
    if (!frameClockRead) {
        frameClockRead = true;
        if (clockRead) {
            elapsed = ElapsedSeconds(*start, event.value);
        }
    }
}

}  // namespace replay
