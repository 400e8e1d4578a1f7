// The cost of keeping every round on record, with no display: whole
// 90-second rounds played by the autopilot on the headless platform with
// the stepped clock at about 60 and about 1000 frames a second, each once
// unrecorded and once recorded. Prints the heap allocations per frame of
// both, the time a frame takes in both, the size of the replay, and how
// many times faster than real time `--verify` replays it.
//
//   tarvex_bench_replay [--program-dir DIR] [--fps N]
//
// --fps measures only rounds at N frames a second.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "Autopilot.h"
#include "ScriptedPlatform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/GameLoop.h"
#include "game/GameReset.h"
#include "game/LevelLoading.h"
#include "replay/Playback.h"
#include "replay/ReplayStore.h"
#include "replay/RoundRecorder.h"
#include "replay/TappedPlatform.h"
#include "start/StartScreen.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
constexpr int16_t WIDTH = 800;
constexpr int16_t HEIGHT = 600;
constexpr float RANDOM_SEED = 4711.0f;

struct RoundCost {
    double frameMicroseconds = 0.0;
    double allocationsPerFrame = 0.0;
    long frames = 0;
    int16_t score = 0;
};

// One round of the autopilot; recorded into `saveDirectory`/Replays when
// that is not empty.
RoundCost PlayRound(const std::string& programDirectory, double secondsPerFrame,
                    const std::string& saveDirectory) {
    auto scriptedOwner =
        std::make_unique<bench::ScriptedPlatform>(CreateHeadlessPlatform(programDirectory, WIDTH, HEIGHT));
    bench::ScriptedPlatform& scripted = *scriptedOwner;
    replay::RoundRecorder recorder("bench", programDirectory, saveDirectory);
    std::unique_ptr<platform::Platform> platform;
    if (saveDirectory.empty()) {
        platform = std::move(scriptedOwner);
    } else {
        platform = std::make_unique<replay::TappedPlatform>(std::move(scriptedOwner), recorder);
    }
    Zi3v engine(*platform);
    replay::BringUpAtSize(engine, WIDTH, HEIGHT, HUD_FONT);
    Game game(engine);
    if (!saveDirectory.empty()) {
        game.ObserveRounds(&recorder);
        recorder.PlayerNamed("bench");
    }
    bench::Autopilot pilot(game);
    scripted.Seat(&pilot);
    scripted.Clock().Restart(secondsPerFrame);
    scripted.Random().Seed(RANDOM_SEED);
    LoadLevelObjects(game, true);
    ResetGame(game);

    // ProcessEvents call k starts frame k's updates (call 1 comes before
    // the first frame): frames 2 to the one before the last are counted,
    // past the first frame's one-time work and before the end of the round
    // closes the file.
    long calls = 0;
    uint64_t allocationsAtFrame2 = 0;
    uint64_t allocationsAtLast = 0;
    Clock::time_point frame2;
    Clock::time_point last;
    scripted.OnProcessEvents([&] {
        ++calls;
        if (calls == 3) {
            allocationsAtFrame2 = bench::AllocationCount();
            frame2 = Clock::now();
        }
        allocationsAtLast = bench::AllocationCount();
        last = Clock::now();
        scripted.Clock().Tick();
    });
    RoundCost cost;
    cost.score = RunGame(game);
    const Clock::time_point end = last;
    const uint64_t allocations = allocationsAtLast - allocationsAtFrame2;
    scripted.OnProcessEvents(nullptr);
    cost.frames = calls - 3;
    cost.frameMicroseconds = std::chrono::duration<double, std::micro>(end - frame2).count() / cost.frames;
    cost.allocationsPerFrame = static_cast<double>(allocations) / cost.frames;
    return cost;
}

}  // namespace

int main(int argc, char** argv) {
    std::string programDirectory = TARVEX_ASSETS_DIR;
    std::vector<int> rates = {60, 1000};
    for (int argument = 1; argument + 1 < argc; argument += 2) {
        if (std::strcmp(argv[argument], "--program-dir") == 0) {
            programDirectory = argv[argument + 1];
        } else if (std::strcmp(argv[argument], "--fps") == 0) {
            rates = {std::atoi(argv[argument + 1])};
        }
    }
    // Each figure shows as soon as it is measured.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const fs::path scratch = fs::temp_directory_path() / ("tarvex_bench_replay_" + std::to_string(getpid()));
    int status = 0;
    for (const int framesPerSecond : rates) {
        const double step = 1.0 / framesPerSecond;
        const RoundCost plain = PlayRound(programDirectory, step, "");
        const RoundCost recorded = PlayRound(programDirectory, step, scratch.string());
        const fs::path file = fs::path(replay::ReplayStore(scratch.string()).LastRoundPath());
        const auto bytes = fs::file_size(file);

        const Clock::time_point verifyStart = Clock::now();
        const replay::PlaybackResult result = replay::PlayBack(
            file.string(), programDirectory,
            [&](const replay::ReplayHeader& header) {
                return CreateHeadlessPlatform(programDirectory, header.width, header.height);
            },
            replay::RoundReplayer::Mode::Verify, HUD_FONT);
        const double verifySeconds = std::chrono::duration<double>(Clock::now() - verifyStart).count();

        std::printf("%4d frames/s: %ld frames, score %d\n", framesPerSecond, recorded.frames, recorded.score);
        std::printf("  frame        %8.2f us unrecorded, %8.2f us recorded\n", plain.frameMicroseconds,
                    recorded.frameMicroseconds);
        std::printf("  allocations  %8.3f a frame unrecorded, %8.3f a frame recorded\n",
                    plain.allocationsPerFrame, recorded.allocationsPerFrame);
        std::printf("  replay       %8.1f KiB for the 90-second round (%.1f bytes a frame)\n", bytes / 1024.0,
                    static_cast<double>(bytes) / recorded.frames);
        std::printf("  --verify     %8.2f s, %.0f times real time, %s\n", verifySeconds, 90.0 / verifySeconds,
                    result.Matches() ? "every frame matches" : "DIVERGES");
        if (!result.Matches() || recorded.allocationsPerFrame > plain.allocationsPerFrame) {
            status = 1;
        }
    }
    fs::remove_all(scratch);
    return status;
}
