/*
 * Paces a watched round from inside the game's own loop. Before a frame, the clock moves the
 * position on, fresh key presses change it, and the frame it then points at is compared with the
 * number of frames done: further on means run the next frame, the same means sleep briefly and
 * look again, and further back means throw so that the round restarts. The flip hook remembers the
 * surface and the frame number, which the waiting loop needs to redraw the status line between
 * flips.
 */
#include "replay/Viewer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "engine/Failure.h"
#include "replay/RoundReplayer.h"

namespace replay {

namespace {

class SteadyClock : public ViewerClock {
public:
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void Sleep(double seconds) override {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
};

// Minutes and seconds of the round, as "1:05".
std::string RoundClock(float seconds) {
    // Zero, negative, NaN and a day or more all show as 0:00, which keeps the cast in range; 65.9
    // floors to 65 and gives 1:05.
    const int whole = seconds > 0.0f && seconds < 86400.0f ? static_cast<int>(std::floor(seconds)) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

}  // namespace

ViewerClock& SteadyViewerClock() {
    static SteadyClock clock;
    return clock;
}

// The pace reads this->frameTimes because the parameter of that name has already been moved from;
// this relies on frameTimes being declared before pace.
Viewer::Viewer(ViewerClock& clock, std::vector<float> frameTimes,
               const std::shared_ptr<platform::Input>& input)
    : clock(clock),
      frameTimes(std::move(frameTimes)),
      input(input),
      keyboard(input->OpenKeyboard()),
      pace(this->frameTimes.empty() ? 0.0 : static_cast<double>(this->frameTimes.back())) {}

void Viewer::TakeCommands() {
    platform::KeyboardState keys = {};
    // After a failed read lastKeys stays as it was, so a key still held at the next good read
    // counts as newly pressed.
    if (!SkipOnFailure([&] { keyboard->Read(keys); })) {
        return;
    }
    const std::vector<ViewerCommand> commands = CommandsPressed(lastKeys, keys);
    lastKeys = keys;
    for (const ViewerCommand command : commands) {
        if (command == ViewerCommand::Stop) {
            throw WatchingStopped{};
        }
        pace.Apply(command);
    }
}

bool Viewer::BeforeFrame(int32_t framesDone) {
    const auto done = static_cast<uint32_t>(std::max(framesDone, 0));
    // Past the recorded frames the round only ends (Escape, the desktop):
    // nothing is left to wait for.
    if (done >= frameTimes.size()) {
        return true;
    }
    for (;;) {
        const double now = clock.Now();
        // The time up to now must be counted at the old speed and pause state, before the keys
        // change them.
        pace.Advance(now);
        TakeCommands();
        const uint32_t target = FrameAt(frameTimes, pace.Position());
        // With 500 frames done, target 499 needs a restart. Target 500 does too if frame 500 ran
        // undrawn, since its picture never reached the screen.
        if (target < done || (target == done && shownFrame != done)) {
            throw SeekingBack{};
        }
        if (target > done) {
            // A picture now and then even while the frames fall behind.
            const bool drawn = target == done + 1 || now - lastDrawnAt > LONGEST_UNDRAWN_SECONDS;
            if (drawn) {
                lastDrawnAt = now;
            }
            return drawn;
        }
        // No flip comes while waiting, so a changed text goes straight onto the visible surface,
        // not its back buffer.
        if (visible != nullptr && StatusText() != statusShown) {
            SkipOnFailure([&] { DrawStatus(*visible); });
        }
        // Round seconds divided by speed give clock seconds: a frame 0.5 ahead at 2x is due in
        // 0.25, cut to 0.01 so that keys are still read.
        const double due = (static_cast<double>(frameTimes[done]) - pace.Position()) / pace.Speed();
        clock.Sleep(pace.Paused() ? VIEWER_POLL_SECONDS
                                  : std::clamp(due, VIEWER_SHORTEST_SLEEP, VIEWER_POLL_SECONDS));
    }
}

void Viewer::BeforeFlip(platform::Surface& visibleBeneath, int32_t frame) {
    visible = &visibleBeneath;
    shownFrame = static_cast<uint32_t>(std::max(frame, 0));
    SkipOnFailure([&] { DrawStatus(*visibleBeneath.BackBuffer()); });
}

// A number left from the previous run could equal the new run's count and pass an undrawn frame
// off as shown.
void Viewer::RoundStartsAgain() { shownFrame = 0; }

std::string Viewer::StatusText() const {
    const float time = shownFrame >= 1 && shownFrame <= frameTimes.size() ? frameTimes[shownFrame - 1] : 0.0f;
    return "Replay " + RoundClock(time) + "   " + pace.SpeedName() + (pace.Paused() ? "   paused" : "");
}

// A black band under white text, so that a status line drawn again over
// the picture on the screen covers the one before.
void Viewer::DrawStatus(platform::Surface& surface) {
    const std::string text = StatusText();
    const uint32_t color = surface.TextColor();
    const int32_t width = surface.Width();
    const int32_t height = surface.Height();
    surface.SetTextColor(platform::COLOR_BLACK);
    for (int32_t y = std::max(0, height - STATUS_HEIGHT); y < height; ++y) {
        surface.DrawLine(0, y, width - 1, y);
    }
    surface.SetTextColor(platform::COLOR_WHITE);
    surface.DrawText(10, std::max(0, height - STATUS_HEIGHT + 3), text);
    surface.SetTextColor(color);
    statusShown = text;
}

}  // namespace replay
