#pragma once
// The replay viewer: between the frames of a watched round it reads the
// keys of the person watching, keeps the pace (ViewerPace.h) by a clock
// that tests can replace, and says which frames are drawn; just before
// each flip it draws the status line (round time, speed, "paused") on the
// surface beneath the tap, so it is no call of the round.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "replay/ViewerPace.h"

namespace replay {

// The viewer's time: seconds on a steady clock, and sleeping.
class ViewerClock {
public:
    virtual ~ViewerClock() = default;
    virtual double Now() = 0;
    virtual void Sleep(double seconds) = 0;
};

// The program's own steady clock.
ViewerClock& SteadyViewerClock();

// Thrown through the game (it is no std::exception, so no step skips it)
// when a skip back lands before the frame on the screen: the round starts
// again from its recorded start state and runs on to the frame undrawn.
struct SeekingBack {};

// The longest the viewer sleeps between two looks at the keys.
inline constexpr double VIEWER_POLL_SECONDS = 0.01;
// The shortest, so that a frame due in less than a clock's tick is reached.
inline constexpr double VIEWER_SHORTEST_SLEEP = 0.001;
// Frames that fall behind the pace run undrawn, but never longer than this
// without a picture.
inline constexpr double LONGEST_UNDRAWN_SECONDS = 0.25;
// The status line's band at the bottom of the picture.
inline constexpr int32_t STATUS_HEIGHT = 36;

class Viewer {
public:
    // `frameTimes`: the round time of each recorded frame (RoundTimeline.h);
    // `input`: the platform's own input beneath the tap, whose keyboard is
    // the watcher's.
    Viewer(ViewerClock& clock, std::vector<float> frameTimes, const std::shared_ptr<platform::Input>& input);

    // Before frame `framesDone + 1`: takes the keys and waits until that
    // frame is due, redrawing the status line while paused. Returns whether
    // the frame is drawn: only the frame the position has reached is, the
    // ones it has passed run undrawn. Throws WatchingStopped on Escape, and
    // SeekingBack when a skip back went before the frame shown.
    bool BeforeFrame(int32_t framesDone);
    // Just before the drawn frame `frame` flips: the status line on the back
    // buffer of `visible`, the surface beneath the tap.
    void BeforeFlip(platform::Surface& visible, int32_t frame);
    // The round starts again from its first frame, nothing of it shown.
    void RoundStartsAgain();

private:
    void TakeCommands();
    std::string StatusText() const;
    void DrawStatus(platform::Surface& surface);

    ViewerClock& clock;
    std::vector<float> frameTimes;
    // Held so that the keyboard's input stays open while it is read.
    std::shared_ptr<platform::Input> input;
    std::shared_ptr<platform::Keyboard> keyboard;
    platform::KeyboardState lastKeys = {};
    ViewerPace pace;
    // The visible surface beneath the tap, known from the first flip.
    platform::Surface* visible = nullptr;
    uint32_t shownFrame = 0;
    double lastDrawnAt = 0.0;
    std::string statusShown;
};

}  // namespace replay
