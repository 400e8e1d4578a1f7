// The game's frame on the real backend against the floor (clear, copy to
// the window, swap) and against the same draws sent straight to OpenGL,
// with the budgets checked at the end. Run it through run_frame_bench.sh,
// which builds in Release, starts Xvfb at 1920 x 1080 and measures the
// start-up to the menu with the real program.
//
//   tarvex_bench_frame [--frames N] [--repeats R] [--program-dir DIR] [--window-ms MS] [--only WIDTH]
//                      [--record DIR]
//
// --window-ms: the real program's time from its start to the start window
// on the screen, measured from outside; "ENTER" to the menu is added here.
//
// --only measures one of the two sizes, for looking into one of them.
//
// --record records every game as the program records its rounds, into
// DIR/Replays: run once with and once without it to see what recording
// costs a frame (its allocations are in "operator new calls").
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameStats.h"
#include "GameSession.h"
#include "MenuStartup.h"
#include "RawRenderer.h"
#include "engine/platform/LightSelection.h"

namespace {

using namespace bench;
using Clock = std::chrono::steady_clock;

struct BenchOptions {
    int frames = 360;
    int repeats = 3;
    std::string programDirectory = TARVEX_ASSETS_DIR;
    double windowMs = -1.0;
    int onlyWidth = 0;
    std::string recordInto;
};

struct Resolution {
    int16_t width;
    int16_t height;
};
constexpr Resolution RESOLUTIONS[] = {{800, 600}, {1920, 1080}};
constexpr int SOME_DECALS = 100;
// Flashes of earlier games left enabled: a long session's pile of slots
// beside the level's five lights, more than a draw is shaded by.
constexpr int STALE_FLASHES = 100;
constexpr int SAMPLED_FRAMES = 8;
constexpr int WARM_UP_FRAMES = 60;

// Per-run medians and 90th percentiles, and their medians over the runs.
struct Series {
    std::vector<double> medians;
    std::vector<double> p90s;

    void Add(const std::vector<double>& frameMs) {
        const FrameStats stats = Summarise(frameMs);
        medians.push_back(stats.median);
        p90s.push_back(stats.p90);
    }
    double Median() const { return MedianOf(medians); }
    double P90() const { return MedianOf(p90s); }
};

// One kind of game run with the raw replay and the floor timed between its
// frames, so all three meet the same load of a shared machine.
struct RunKind {
    Series game, raw, rawFullPool, rawStaleFlashes, floor;

    // Ratios within each run, then their median over the runs.
    double GameToRaw() const { return MedianRatio(game, raw); }
    double GameToFloor() const { return MedianRatio(game, floor); }
    static double MedianRatio(const Series& a, const Series& b) {
        std::vector<double> ratios;
        for (size_t run = 0; run < a.medians.size(); ++run) {
            ratios.push_back(a.medians[run] / b.medians[run]);
        }
        return MedianOf(ratios);
    }
};

struct ResolutionFigures {
    Resolution resolution{};
    RunKind plain, someDecals, fullPool, staleFlashes;
    int fullPoolDecals = 0;
    int32_t fullPoolVertices = 0;
    double firstLoadMs = 0.0;
    double firstLoadCpuMs = 0.0;
    std::vector<double> laterLoadMs;
    std::vector<double> laterLoadCpuMs;
    uint64_t maxAllocations = 0;
    uint64_t firstGameAllocations = 0;
    int frags = 0;
    int16_t score = 0;
    int32_t decalVerticesAtEnd = 0;
    size_t sampledDraws = 0;
    size_t sampledVertices = 0;

    // Frame time of a kind (decals, stale flashes) against the plain game,
    // each taken relative to the raw replay of its own runs, which draws the
    // same in both: the load of the machine cancels out.
    double GrowthOverPlain(const RunKind& kind) const {
        std::vector<double> growths;
        for (size_t run = 0; run < plain.game.medians.size(); ++run) {
            const double ofKind = kind.game.medians[run] / kind.raw.medians[run];
            const double plainGame = plain.game.medians[run] / plain.raw.medians[run];
            growths.push_back(ofKind / plainGame - 1.0);
        }
        return MedianOf(growths);
    }
    // A replay against the plain game's, the two timed side by side in
    // every run.
    double RawGrowth(Series RunKind::*replay) const {
        std::vector<double> ratios;
        for (const RunKind* kind : {&plain, &someDecals, &fullPool, &staleFlashes}) {
            for (size_t run = 0; run < kind->raw.medians.size(); ++run) {
                ratios.push_back((kind->*replay).medians[run] / kind->raw.medians[run]);
            }
        }
        return MedianOf(ratios) - 1.0;
    }
};

BenchOptions ParseOptions(int argc, char** argv) {
    BenchOptions options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--frames") {
            options.frames = std::atoi(value);
        } else if (name == "--repeats") {
            options.repeats = std::atoi(value);
        } else if (name == "--program-dir") {
            options.programDirectory = value;
        } else if (name == "--only") {
            options.onlyWidth = std::atoi(value);
        } else if (name == "--record") {
            options.recordInto = value;
        } else if (name == "--window-ms") {
            options.windowMs = std::atof(value);
        } else {
            std::fprintf(stderr, "unknown option %s\n", name.c_str());
            std::exit(2);
        }
    }
    if (options.frames < SAMPLED_FRAMES || options.repeats < 1) {
        std::fprintf(stderr, "need at least %d frames and one repeat\n", SAMPLED_FRAMES);
        std::exit(2);
    }
    return options;
}

// The sampled frames of one scripted game and their replay.
struct Replay {
    std::vector<RecordedFrame> frames;
    std::unique_ptr<RawRenderer> renderer;
    size_t next = 0;

    // The driver compiles its shader variants on first use; that belongs to
    // no frame.
    void Prepare(Resolution resolution, const RendererState& state) {
        renderer = std::make_unique<RawRenderer>(resolution.width, resolution.height, state, frames);
        for (const RecordedFrame& frame : frames) {
            renderer->DrawFrame(&frame);
        }
        renderer->DrawFrame(nullptr);
    }
    double TimeNext() { return Time(&frames[next++ % frames.size()]); }
    double TimeFloor() { return Time(nullptr); }
    double Time(const RecordedFrame* frame) const {
        const Clock::time_point start = Clock::now();
        renderer->DrawFrame(frame);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
};

// The three recorded games: without decals, with a full pool, and with
// the stale flashes of earlier games.
struct Replays {
    Replay plain, fullPool, staleFlashes;
};

// Between two game frames: one replayed frame of each recorded game and
// one floor frame. Allocates nothing once made.
class RawTimer {
public:
    RawTimer(Replays& replays, int count) : replays(replays) {
        for (std::vector<double>* series : {&rawMs, &rawFullPoolMs, &rawStaleFlashesMs, &floorMs}) {
            series->reserve(static_cast<size_t>(count));
        }
    }
    void operator()() {
        rawMs.push_back(replays.plain.TimeNext());
        rawFullPoolMs.push_back(replays.fullPool.TimeNext());
        rawStaleFlashesMs.push_back(replays.staleFlashes.TimeNext());
        floorMs.push_back(replays.plain.TimeFloor());
    }

    std::vector<double> rawMs;
    std::vector<double> rawFullPoolMs;
    std::vector<double> rawStaleFlashesMs;
    std::vector<double> floorMs;

private:
    Replays& replays;
};

void PlayAndTime(GameSession& session, Replays& replays, const BenchOptions& options, int decals,
                 RunKind& kind, ResolutionFigures& figures) {
    RawTimer timer(replays, options.frames);
    const GameRun run = session.Play(options.frames, decals, 0, nullptr, std::ref(timer));
    kind.game.Add(run.frameMs);
    kind.raw.Add(timer.rawMs);
    kind.rawFullPool.Add(timer.rawFullPoolMs);
    kind.rawStaleFlashes.Add(timer.rawStaleFlashesMs);
    kind.floor.Add(timer.floorMs);
    figures.laterLoadMs.push_back(run.loadMs);
    figures.laterLoadCpuMs.push_back(run.loadCpuMs);
    figures.maxAllocations = std::max(figures.maxAllocations, run.allocations);
    if (decals > 0) {
        figures.fullPoolVertices = std::max(figures.fullPoolVertices, run.decalVertices);
    }
}

// The first game of the session loads the landscape's lights and the decal
// pool; it, a second game with a full pool and a third with stale flashes
// record the sampled frames for the replays.
ResolutionFigures MeasureResolution(const BenchOptions& options, Resolution resolution) {
    ResolutionFigures figures;
    figures.resolution = resolution;
    GameSession session(options.programDirectory, resolution.width, resolution.height, options.recordInto);
    const int recordEvery = options.frames / SAMPLED_FRAMES;
    Replays replays;
    const GameRun first = session.Play(options.frames, 0, recordEvery, &replays.plain.frames);
    figures.firstLoadMs = first.loadMs;
    figures.firstLoadCpuMs = first.loadCpuMs;
    figures.firstGameAllocations = first.allocations;
    figures.frags = first.frags;
    figures.score = first.score;
    figures.decalVerticesAtEnd = first.decalVerticesAtEnd;
    for (const RecordedFrame& frame : replays.plain.frames) {
        figures.sampledDraws += frame.draws.size();
        figures.sampledVertices += frame.vertices.size();
    }
    figures.fullPoolDecals = session.DecalCapacity();
    session.Play(options.frames, figures.fullPoolDecals, recordEvery, &replays.fullPool.frames);
    session.LeaveStaleFlashes(STALE_FLASHES);
    session.Play(options.frames, 0, recordEvery, &replays.staleFlashes.frames);
    session.RemoveStaleFlashes();
    for (Replay* replay : {&replays.plain, &replays.fullPool, &replays.staleFlashes}) {
        replay->Prepare(resolution, session.Renderer());
    }
    // The driver meets some state combinations only when the replays run
    // between the game's frames; it compiles for them once, here.
    RawTimer warmUp(replays, WARM_UP_FRAMES);
    session.Play(WARM_UP_FRAMES, 0, 0, nullptr, std::ref(warmUp));

    for (int repeat = 0; repeat < options.repeats; ++repeat) {
        PlayAndTime(session, replays, options, 0, figures.plain, figures);
        PlayAndTime(session, replays, options, SOME_DECALS, figures.someDecals, figures);
        PlayAndTime(session, replays, options, figures.fullPoolDecals, figures.fullPool, figures);
        session.LeaveStaleFlashes(STALE_FLASHES);
        PlayAndTime(session, replays, options, 0, figures.staleFlashes, figures);
        session.RemoveStaleFlashes();
    }
    return figures;
}

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void PrintSeries(const char* name, const Series& series) {
    std::printf("  %-38s median %7.2f ms   p90 %7.2f ms   runs:", name, series.Median(), series.P90());
    for (double median : series.medians) {
        std::printf(" %.2f", median);
    }
    std::printf("\n");
}

void PrintFigures(const ResolutionFigures& f, int frames) {
    std::printf("\n%d x %d\n", f.resolution.width, f.resolution.height);
    PrintSeries("game, no decals", f.plain.game);
    PrintSeries("raw OpenGL replay of the same draws", f.plain.raw);
    PrintSeries("floor: clear, blit, swap", f.plain.floor);
    std::printf("  game/raw %.3f   game/floor %.2f   (medians of the per-run ratios)\n", f.plain.GameToRaw(),
                f.plain.GameToFloor());
    const std::string some = "game, " + std::to_string(SOME_DECALS) + " decals";
    PrintSeries(some.c_str(), f.someDecals.game);
    const std::string full = "game, full pool (" + std::to_string(f.fullPoolDecals) + " decals, " +
                             std::to_string(f.fullPoolVertices) + " vertices)";
    PrintSeries(full.c_str(), f.fullPool.game);
    std::printf(
        "  frame time against no decals, relative to the raw replay of the same runs: %d decals %+.1f %%, "
        "full pool %+.1f %%\n",
        SOME_DECALS, 100.0 * f.GrowthOverPlain(f.someDecals), 100.0 * f.GrowthOverPlain(f.fullPool));
    std::printf(
        "  raw OpenGL alone, replay of the full-pool game against the game without decals: %+.1f %%\n",
        100.0 * f.RawGrowth(&RunKind::rawFullPool));
    const std::string stale = "game, level's 5 lights + " + std::to_string(STALE_FLASHES) +
                              " stale flashes (" + std::to_string(platform::MAX_SHADING_LIGHTS) + " shade)";
    PrintSeries(stale.c_str(), f.staleFlashes.game);
    std::printf(
        "  frame time against the level's 5 lights and the flash, relative to the raw replay of the same "
        "runs: %+.1f %%\n",
        100.0 * f.GrowthOverPlain(f.staleFlashes));
    std::printf(
        "  raw OpenGL alone, replay of the stale-flash game against the game without: %+.1f %%; "
        "that game against its replay: game/raw %.3f\n",
        100.0 * f.RawGrowth(&RunKind::rawStaleFlashes),
        RunKind::MedianRatio(f.staleFlashes.game, f.staleFlashes.rawStaleFlashes));
    std::printf("  replayed: %d sampled frames, %zu draws, %zu vertices in all\n", SAMPLED_FRAMES,
                f.sampledDraws, f.sampledVertices);
    std::printf("  scripted game of %d frames: %d frags, score %d, %d decal vertices at the end\n", frames,
                f.frags, f.score, f.decalVerticesAtEnd);
    std::printf(
        "  LoadLevelObjects + ResetGame: first game %.1f ms (%.1f ms processor), later games median %.1f ms "
        "(%.1f ms processor, max %.1f ms)\n",
        f.firstLoadMs, f.firstLoadCpuMs, MedianOf(f.laterLoadMs), MedianOf(f.laterLoadCpuMs),
        *std::max_element(f.laterLoadMs.begin(), f.laterLoadMs.end()));
    std::printf("  operator new calls in frames 2..%d: at most %llu per game (first game: %llu)\n", frames,
                static_cast<unsigned long long>(f.maxAllocations),
                static_cast<unsigned long long>(f.firstGameAllocations));
}

class Budgets {
public:
    void Check(bool met, const std::string& text) {
        std::printf("  %s  %s\n", met ? "PASS" : "FAIL", text.c_str());
        allMet = allMet && met;
    }
    bool AllMet() const { return allMet; }

private:
    bool allMet = true;
};

std::string Figure(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

bool CheckBudgets(const std::vector<ResolutionFigures>& all, const BenchOptions& options,
                  const StartupTimes& startup) {
    std::printf("\nBudgets\n");
    Budgets budgets;
    for (const ResolutionFigures& f : all) {
        const std::string size =
            std::to_string(f.resolution.width) + "x" + std::to_string(f.resolution.height);
        const double ratio = f.plain.GameToRaw();
        budgets.Check(ratio <= 1.15,
                      "game/raw at " + size + ": " + Figure("%.3f", ratio) + " (at most 1.15)");
        const double growth = f.GrowthOverPlain(f.fullPool);
        budgets.Check(growth <= 0.10, "full decal pool at " + size + ": " +
                                          Figure("%+.1f %%", 100.0 * growth) + " frame time (at most +10 %)");
        budgets.Check(f.maxAllocations == 0, "no allocation in frames 2..N at " + size + ": " +
                                                 std::to_string(f.maxAllocations) + " operator new calls");
    }
    // Each size starts a fresh program state, so the first game is loaded
    // once per size; the faster of them is the one a busy machine disturbed
    // least.
    double firstLoad = 1e30;
    double laterLoad = 0.0;
    for (const ResolutionFigures& f : all) {
        firstLoad = std::min(firstLoad, f.firstLoadMs);
        laterLoad = std::max(laterLoad, MedianOf(f.laterLoadMs));
    }
    budgets.Check(firstLoad <= 100.0,
                  "loading the first game: " + Figure("%.1f ms", firstLoad) + " (at most 100 ms)");
    budgets.Check(laterLoad <= 100.0,
                  "loading a later game: " + Figure("%.1f ms", laterLoad) + " (at most 100 ms)");
    if (options.windowMs >= 0.0) {
        const double total = options.windowMs + startup.enterToMenuMs;
        budgets.Check(total <= 1000.0,
                      "start-up to the menu: " + Figure("%.0f ms", total) + " (at most 1000 ms)");
    } else {
        budgets.Check(false, "start-up to the menu: not measured (pass --window-ms)");
    }
    return budgets.AllMet();
}

}  // namespace

int main(int argc, char** argv) {
    const BenchOptions options = ParseOptions(argc, argv);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string loadBefore = LoadAverage();
    std::vector<ResolutionFigures> all;
    StartupTimes startup;
    try {
        // First, while the process is as fresh as the real program.
        startup = TimeStartup(options.programDirectory);
        for (const Resolution& resolution : RESOLUTIONS) {
            if (options.onlyWidth != 0 && options.onlyWidth != resolution.width) {
                continue;
            }
            all.push_back(MeasureResolution(options, resolution));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarvex_bench_frame: %s\n", error.what());
        return 1;
    }
    std::printf("Tarvex frame benchmark: %d frames a run, %d runs of each kind, medians over the runs\n",
                options.frames, options.repeats);
    std::printf("load average before %s, after %s\n", loadBefore.c_str(), LoadAverage().c_str());
    for (const ResolutionFigures& figures : all) {
        PrintFigures(figures, options.frames);
    }
    std::printf(
        "\nstart-up: the sequence before the start window %.0f ms (in the benchmark); "
        "\"ENTER\" to the menu on the screen %.0f ms\n",
        startup.beforeWindowMs, startup.enterToMenuMs);
    if (options.windowMs >= 0.0) {
        std::printf(
            "real program from its start to the start window on the screen %.0f ms; "
            "to the menu %.0f ms\n",
            options.windowMs, options.windowMs + startup.enterToMenuMs);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory of the benchmark: %.1f MB\n",
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    return CheckBudgets(all, options, startup) ? 0 : 1;
}
