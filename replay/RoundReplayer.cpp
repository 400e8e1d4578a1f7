/*
 * Answers the game's calls from a recording while a round is active, and compares the game with
 * it. Each call, frame end and round end takes exactly one record through Next, so game and file
 * move in step; a record of another kind ends the replay by an exception. RoundBegins turns this
 * on, and RoundEnds, Stop or Restart turn it off, after which calls reach the platform again. A
 * viewer may have frames run undrawn, but their records are still consumed.
 */
#include "replay/RoundReplayer.h"

#include <chrono>

#include "engine/platform/RoundPace.h"
#include "game/Game.h"
#include "replay/GameState.h"
#include "replay/Viewer.h"

namespace replay {

namespace {

// The calls that only draw: a frame the viewer passes takes them from the
// recording without making them.
bool OnlyDraws(Call call) {
    switch (call) {
        case Call::SurfaceDrawText:
        case Call::SurfaceDrawLine:
        case Call::SurfaceCopyFrom:
        case Call::SurfaceFlip:
        case Call::RendererBeginScene:
        case Call::RendererClear:
        case Call::RendererDrawTriangles:
        case Call::RendererEndScene: return true;
        // A kind of call not listed above is made even in a frame that is not drawn.
        default: return false;
    }
}

}  // namespace

RoundReplayer::RoundReplayer(ReplayReader& reader, Mode mode, std::optional<uint32_t> cutAfterFrame)
    : reader(&reader), mode(mode), cutAfterFrame(cutAfterFrame) {}

void RoundReplayer::Restart(ReplayReader& from) {
    reader = &from;
    // Calls go to the platform until RoundBegins sets this again. The viewer, the boundary
    // callback and the cut stay as they were.
    active = false;
    framesFinished = 0;
    roundFrames = 0;
    firstDifference.reset();
    drawing = true;
}

void RoundReplayer::Next() {
    if (!reader->Next(event)) {
        // Only the tag is set when the records run out; the other fields still hold an earlier
        // record.
        event.tag = Tag::End;
    }
}

void RoundReplayer::Diverge(const std::string& what) const {
    // Names the frame under way: with 41 frames finished, the divergence is in frame 42.
    throw ReplayDiverged{static_cast<uint32_t>(framesFinished + 1), what};
}

std::string RoundReplayer::Describe(const Event& recorded) const {
    switch (recorded.tag) {
        case Tag::Clock: return "a clock reading";
        case Tag::Random: return "a random draw";
        case Tag::Keys: return "a keyboard read";
        case Tag::Mouse: return "a mouse read";
        case Tag::CallDone: return std::string("a call of ") + CallName(recorded.call);
        case Tag::CallFailed: return std::string("a failed call of ") + CallName(recorded.call);
        case Tag::Frame: return "the end of frame " + std::to_string(recorded.frame);
        case Tag::End: return "the end of the round";
        case Tag::Header:
        case Tag::Start: break;
    }
    return "an unknown record";
}

bool RoundReplayer::Expect(Call call, Tag valueTag) {
    Next();
    // Tested first, since the end of an interrupted round is no divergence; the end of a finished
    // round falls through to Diverge.
    if (event.tag == Tag::End && reader->End().ending == Ending::Interrupted) {
        throw RecordingCutOff{};
    }
    // CallDone is shared by many kinds of call, so the kind must match too. The other value tags
    // each stand for one kind, and the tag is enough.
    if (event.tag == valueTag && (valueTag != Tag::CallDone || event.call == call)) {
        return true;
    }
    if (event.tag == Tag::CallFailed && event.call == call) {
        return false;
    }
    Diverge(std::string("the game calls ") + CallName(call) + " where the recording has " + Describe(event));
}

void RoundReplayer::Pass(Call call, CallRef<void()> real) {
    if (!active) {
        real();
        return;
    }
    if (!Expect(call, Tag::CallDone)) {
        throw platform::PlatformError(event.error);
    }
    // Comes after Expect, so that a skipped call still uses up its record; otherwise the next call
    // would meet the wrong one.
    if (!drawing && OnlyDraws(call)) {
        return;
    }
    // The call went through when the round was played: whatever the
    // platform beneath says now, the round goes on as recorded.
    try {
        real();
    } catch (const std::exception&) {
    }
}

void RoundReplayer::PaceFrame(int32_t framesDone) {
    if (viewer != nullptr) {
        // Without a viewer `drawing` stays true and every frame is drawn.
        drawing = viewer->BeforeFrame(framesDone);
    }
}

void RoundReplayer::BeforeFlip(platform::Surface& visibleBeneath) {
    if (active && drawing && viewer != nullptr) {
        viewer->BeforeFlip(visibleBeneath, framesFinished + 1);
    }
}

float RoundReplayer::ReadClock(CallRef<float()> real) {
    if (!active) {
        return real();
    }
    if (!Expect(Call::ClockRead, Tag::Clock)) {
        throw platform::PlatformError(event.error);
    }
    // The real clock is not asked during the round, so the game computes its times from the
    // recorded readings.
    return event.value;
}

float RoundReplayer::DrawRandom(CallRef<float()> real) {
    if (!active) {
        return real();
    }
    if (!Expect(Call::RandomDraw, Tag::Random)) {
        throw platform::PlatformError(event.error);
    }
    return event.value;
}

void RoundReplayer::ReadKeys(platform::KeyboardState& keys, CallRef<void()> real) {
    if (!active) {
        real();
        return;
    }
    // The real keyboard is read only to look for Escape; the recorded keys overwrite it below.
    if (mode == Mode::Timedemo) {
        try {
            real();
        } catch (const std::exception&) {
            // A failed read may leave anything in `keys`, so it is cleared and cannot pass for
            // Escape.
            keys.fill(0);
        }
        if (keys[platform::KEY_ESCAPE] != 0) {
            throw WatchingStopped{};
        }
    }
    if (!Expect(Call::KeyboardRead, Tag::Keys)) {
        throw platform::PlatformError(event.error);
    }
    keys = event.keys;
}

void RoundReplayer::ReadMouse(platform::MouseState& mouse, CallRef<void()> real) {
    if (!active) {
        real();
        return;
    }
    if (!Expect(Call::MouseRead, Tag::Mouse)) {
        throw platform::PlatformError(event.error);
    }
    mouse = event.mouse;
}

void RoundReplayer::Rest(CallRef<void()> real) {
    if (!active) {
        real();
        return;
    }
    // FrameEnds sets the count back to zero, so at the end of the round it holds only the rests
    // after the last frame.
    ++restsSinceFrame;
}

float RoundReplayer::SecondsHeldAtEnd() const {
    return static_cast<float>(std::chrono::duration<double>(platform::HELD_KEY_PASS).count() *
                              static_cast<double>(restsSinceFrame));
}

void RoundReplayer::ProgramEnds() {
    if (!active) {
        return;
    }
    if (mode != Mode::Verify) {
        // A program that ends while someone watches is no divergence, so no record is taken.
        active = false;
        return;
    }
    Next();
    if (event.tag == Tag::End && reader->End().ending == Ending::Interrupted) {
        throw RecordingCutOff{};
    }
    Diverge("the program ends where the recording has " + Describe(event));
}

void RoundReplayer::RoundBegins(const Game& game) {
    active = true;
    framesFinished = 0;
    restsSinceFrame = 0;
    if (frameBoundary) {
        frameBoundary(game);
    }
    // An empty optional equals no number, so this holds only for a file with no whole frame.
    if (cutAfterFrame == 0u) {
        throw RecordingCutShort{};
    }
    PaceFrame(0);
}

void RoundReplayer::FrameEnds(const Game& game, int32_t frameNumber) {
    Next();
    if (event.tag == Tag::End && reader->End().ending == Ending::Interrupted) {
        throw RecordingCutOff{};
    }
    if (event.tag != Tag::Frame || event.frame != static_cast<uint32_t>(frameNumber)) {
        // Thrown before `framesFinished` moves on, so Diverge still reports this very frame.
        Diverge("frame " + std::to_string(frameNumber) + " ends where the recording has " + Describe(event));
    }
    // Only the first difference is kept, as later frames may differ merely because of it.
    if (event.digest != FrameDigest(game) && !firstDifference) {
        firstDifference = Divergence{static_cast<uint32_t>(frameNumber), "the game state after it differs"};
    }
    framesFinished = frameNumber;
    restsSinceFrame = 0;
    if (frameBoundary) {
        frameBoundary(game);
    }
    if (cutAfterFrame == static_cast<uint32_t>(frameNumber)) {
        throw RecordingCutShort{};
    }
    PaceFrame(frameNumber);
}

void RoundReplayer::RoundEnds(const Game&, int32_t frames, int16_t) {
    // Set before the checks, so the count is known even when one of them throws.
    roundFrames = frames;
    Next();
    if (event.tag != Tag::End) {
        Diverge("the round ends where the recording has " + Describe(event));
    }
    if (reader->End().ending == Ending::Interrupted) {
        throw RecordingCutOff{};
    }
    // Reached only when the recording ends as finished; after a throw above, the round stays
    // active until Stop or Restart.
    active = false;
}

}  // namespace replay
