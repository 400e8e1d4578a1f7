/*
 * Plays a recorded round without pacing and measures the real time between frame boundaries. The
 * hooks given to PlayBack do the work: one lifts the frame cap, one collects durations, one notes
 * whether the watcher stopped and shuts the engine down. Afterwards the figures are printed, and
 * the way the round ended decides the exit status.
 */
#include "replay/Timedemo.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "files/PrintableText.h"
#include "replay/FrameTimes.h"

namespace replay {

namespace {

// Formats with a fixed number of decimals, whatever the stream's own settings are: Fixed(16.666,
// 2) gives "16.67".
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void PrintFigures(const FrameTimeFigures& figures, std::ostream& out) {
    out << "frames: " << figures.frames << "\n"
        << "seconds: " << Fixed(figures.seconds, 3) << "\n"
        << "average frames per second: " << Fixed(figures.averageFramesPerSecond, 1) << "\n"
        << "1% low: " << Fixed(figures.onePercentLowSeconds * 1000.0, 2) << " ms per frame\n"
        << "worst frame: " << Fixed(figures.worstSeconds * 1000.0, 2) << " ms\n";
}

}  // namespace

int Timedemo(const std::string& path, const std::string& programDirectory, const PlatformMaker& makePlatform,
             const platform::FontDesc& font, std::ostream& out, std::ostream& err) {
    using Clock = std::chrono::steady_clock;
    // The hooks hold references to these locals, which is sound because PlayBack runs them before
    // this function returns.
    std::vector<double> frameSeconds;
    std::optional<Clock::time_point> lastBoundary;
    bool stopped = false;
    PlaybackHooks hooks;
    // Timing the drawing wants every frame the machine can draw; the round
    // itself is answered from its recording, so no cap keeps it in bounds.
    hooks.engineMade = [](Zi3v& engine) {
        EndProgramOnQuit(engine);
        engine.Screen().PaceFlips(platform::UNPACED_FLIPS, false);
    };
    hooks.frameBoundary = [&](const Game&) {
        const Clock::time_point now = Clock::now();
        // The first boundary has no frame before it and only starts the clock. Boundaries at 0, 16
        // and 36 ms give two durations, 0.016 and 0.020 seconds.
        if (lastBoundary) {
            frameSeconds.push_back(std::chrono::duration<double>(now - *lastBoundary).count());
        }
        lastBoundary = now;
    };
    hooks.roundOver = [&stopped](Zi3v& engine, bool watcherStopped) {
        stopped = watcherStopped;
        engine.Shutdown();
    };
    PlaybackResult result;
    try {
        result = PlayBack(path, programDirectory, makePlatform, RoundReplayer::Mode::Timedemo, font, hooks);
    } catch (const ReplayFileError& error) {
        err << "tarvex: " << PrintableText(path) << ": " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        err << "tarvex: " << PrintableText(path) << ": the round cannot be shown: " << error.what() << "\n";
        return 1;
    }
    // Printed before the ending is looked at, so a round that stopped early still shows the
    // figures of the frames it played.
    PrintFigures(SummariseFrameTimes(std::move(frameSeconds)), out);
    // Tested in this order, the watcher's stop hides a divergence or a cut, and a divergence hides
    // a cut.
    if (stopped) {
        err << "tarvex: " << PrintableText(path) << ": stopped before the round's end\n";
        return 1;
    }
    if (result.stoppedAfterFrame) {
        err << "tarvex: " << PrintableText(path) << ": the replay diverged after frame "
            << *result.stoppedAfterFrame << ", where it stopped\n";
        return 1;
    }
    if (result.cutAfterFrame) {
        err << "tarvex: " << PrintableText(path) << ": cut short at frame " << *result.cutAfterFrame
            << ", where it stopped\n";
        return 3;
    }
    return 0;
}

}  // namespace replay
