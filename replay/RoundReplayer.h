#pragma once
// Plays a recorded round back: as a tap (CallTap.h) it answers every call
// of the round from the recording (clock readings, keyboard and mouse,
// random draws, and the failures, thrown again where the call failed), as
// a round observer it compares the game's state after every frame with
// the recorded digest. Before and after the round the platform beneath
// answers as usual.
//
// A call the recording does not have next is a divergence: the replay
// stops there with ReplayDiverged. A frame whose state differs is noted
// and the replay goes on, as the recording still matches the calls, so
// that the replayed score is the game's.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/RoundObserver.h"
#include "replay/CallTap.h"
#include "replay/ReplayReader.h"

namespace replay {

class Viewer;

// Thrown through the game (it is no std::exception, so no step skips it)
// when the game asks for something the recording does not hold next.
struct ReplayDiverged {
    uint32_t frame = 0;
    std::string what;
};

// Thrown through the game when the game reaches the point where a round
// that was cut off by the end of the program stopped.
struct RecordingCutOff {};

// Thrown through the game after the last whole frame of a file cut short.
struct RecordingCutShort {};

// Thrown through the game when the person watching asks to stop.
struct WatchingStopped {};

struct Divergence {
    uint32_t frame = 0;
    std::string what;
};

class RoundReplayer : public CallTap, public RoundObserver {
public:
    enum class Mode {
        // As fast as it goes, with nobody watching.
        Verify,
        // Paced and steered by a Viewer (WatchWith): the frames it passes
        // run undrawn.
        Watch,
        // Shown as fast as it goes (--timedemo); Escape stops it too.
        Timedemo,
    };
    // With `cutAfterFrame` the file ends after that frame without the
    // round's end: the replay stops there with RecordingCutShort.
    RoundReplayer(ReplayReader& reader, Mode mode, std::optional<uint32_t> cutAfterFrame = std::nullopt);

    // CallTap
    void Pass(Call call, CallRef<void()> real) override;
    float ReadClock(CallRef<float()> real) override;
    float DrawRandom(CallRef<float()> real) override;
    void ReadKeys(platform::KeyboardState& keys, CallRef<void()> real) override;
    void ReadMouse(platform::MouseState& mouse, CallRef<void()> real) override;
    // The round's rests are not waited again, only counted.
    void Rest(CallRef<void()> real) override;
    // Watching, the program really ends: the platform beneath answers from
    // here on. Verifying, the recorded round ended here (a fatal error
    // during the round), so the recording must end here too.
    void ProgramEnds() override;
    // The viewer's status line goes on the frames it draws.
    void BeforeFlip(platform::Surface& visibleBeneath) override;

    // RoundObserver
    void PlayerNamed(const std::string&) override {}
    void RoundBegins(const Game& game) override;
    void FrameEnds(const Game& game, int32_t frameNumber) override;
    void RoundEnds(const Game& game, int32_t frames, int16_t score) override;
    void HighscoreSettled(const HighscoreTable&, int16_t) override {}

    // The first frame whose state differed from the recording, if any.
    const std::optional<Divergence>& FirstDifference() const { return firstDifference; }
    // Frames finished so far in the replay.
    int32_t FramesFinished() const { return framesFinished; }
    // The frame count RunGame gave when the round ended.
    int32_t RoundFrames() const { return roundFrames; }
    // How long the round went on after its last frame while a key was
    // held, as the rests of the wait tell it: each took at least
    // HELD_KEY_PASS when the round was played.
    float SecondsHeldAtEnd() const;
    // From now on the platform beneath answers again.
    void Stop() { active = false; }
    // Called when the round begins and after each frame it shows.
    void AtEachFrameBoundary(std::function<void(const Game&)> callback) {
        frameBoundary = std::move(callback);
    }
    // Watching: the viewer paces the frames and says which are drawn.
    void WatchWith(Viewer& watcher) { viewer = &watcher; }
    // The round is replayed again from the start of `from`, a fresh
    // reader of the same file.
    void Restart(ReplayReader& from);

private:
    // The next record, which must be a call of kind `call`; false when the
    // recorded call failed (its error is in `event.error`).
    bool Expect(Call call, Tag valueTag);
    void Next();
    [[noreturn]] void Diverge(const std::string& what) const;
    std::string Describe(const Event& recorded) const;
    // Asks the viewer, if any, whether the frame after `framesDone` is drawn.
    void PaceFrame(int32_t framesDone);

    ReplayReader* reader;
    Mode mode;
    std::optional<uint32_t> cutAfterFrame;
    Event event;
    bool active = false;
    int32_t framesFinished = 0;
    int32_t roundFrames = 0;
    int64_t restsSinceFrame = 0;
    std::optional<Divergence> firstDifference;
    std::function<void(const Game&)> frameBoundary;
    Viewer* viewer = nullptr;
    // Whether this frame's drawing calls reach the platform beneath.
    bool drawing = true;
};

}  // namespace replay
