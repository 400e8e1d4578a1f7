#include "GameSession.h"

#include <epoxy/gl.h>

#include <ctime>
#include <stdexcept>

#include "AllocationCounter.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/GameLoop.h"
#include "game/GameReset.h"
#include "game/LevelLoading.h"
#include "game/MuzzleFlash.h"
#include "replay/TappedPlatform.h"
#include "start/StartScreen.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// The game's own sense of time: a steady 60 frames a second.
constexpr double SECONDS_PER_FRAME = 1.0 / 60.0;
// Enough to take the clock past the end of any game.
constexpr double PAST_THE_END = 100.0;
constexpr float RANDOM_SEED = 4711.0f;
constexpr float BLOOD_HEIGHT = 0.1f;
// Where the held weapon is, about a player's eye height.
constexpr float FLASH_HEIGHT = 2.5f;

double Milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// What the ProcessEvents hook keeps for one game. Nothing in here may
// allocate while frames are counted.
struct FrameLog {
    int frames = 0;
    int recordEvery = 0;
    std::vector<RecordedFrame>* recorded = nullptr;
    long calls = 0;
    Clock::time_point last;
    uint64_t allocationsAtFrame2 = 0;
    uint64_t allocationsAtEnd = 0;
    std::vector<double>* frameMs = nullptr;
};

// Point `index` of `count` on a grid over the whole floor; the grid is
// the same in every run.
Vector3 GridPoint(const LevelBoundsValue& bounds, int index, int count, float height) {
    int columns = 1;
    while (columns * columns < count) {
        ++columns;
    }
    const float stepX = (bounds.maxX - bounds.minX) / static_cast<float>(columns);
    const float stepZ = (bounds.maxZ - bounds.minZ) / static_cast<float>(columns);
    return Vector3{bounds.minX + stepX * (static_cast<float>(index % columns) + 0.5f), height,
                   bounds.minZ + stepZ * (static_cast<float>(index / columns) + 0.5f)};
}

}  // namespace

GameSession::GameSession(const std::string& programDirectory, int16_t width, int16_t height,
                         const std::string& recordInto) {
    auto scripted = std::make_unique<ScriptedPlatform>(CreateSdlPlatform(programDirectory));
    platform = scripted.get();
    if (recordInto.empty()) {
        ownPlatform = std::move(scripted);
    } else {
        recorder = std::make_unique<replay::RoundRecorder>("bench", programDirectory, recordInto);
        ownPlatform = std::make_unique<replay::TappedPlatform>(std::move(scripted), *recorder);
    }
    engine = std::make_unique<Zi3v>(*ownPlatform);
    game = std::make_unique<Game>(*engine);
    if (recorder) {
        recorder->PlayerNamed("bench");
        game->ObserveRounds(recorder.get());
    }
    pilot = std::make_unique<Autopilot>(*game);
    platform->Seat(pilot.get());
    BringUp(width, height);
}

GameSession::~GameSession() {
    platform->OnProcessEvents(nullptr);
    engine->Shutdown();
}

// The steps of "ENTER" from the render window on, as the start screen runs
// them; failures are fatal here, a benchmark of half a game means nothing.
void GameSession::BringUp(int16_t width, int16_t height) {
    if (!engine->ProbeScreen()) {
        throw std::runtime_error("the display could not be probed");
    }
    ownPlatform->Windows().ShowRenderWindow();
    ownPlatform->Windows().ProcessEvents();
    if (!engine->OpenScreen(ScreenSetup{{width, height}, HUD_FONT}) || !engine->CreateRenderer() ||
        !engine->OpenInput() || !engine->OpenSound()) {
        throw std::runtime_error("the screen, renderer, input or sound could not be brought up");
    }
    engine->Renderer().SetProjection(0.01f, 1000.0f);
    ownPlatform->Windows().ShowCursor(false);
}

int GameSession::DecalCapacity() const {
    const Zi3vEffectObject& blood = game->bot.Blood;
    return blood.FileVcnt() > 0 ? blood.EffectVmax() / blood.FileVcnt() : 0;
}

const RendererState& GameSession::Renderer() const { return platform->Recorder()->State(); }

// Decals as if the bot had died all over the level.
void GameSession::LayDecals(int decals) {
    for (int decal = 0; decal < decals; ++decal) {
        game->bot.Blood.EffectFileAdd(GridPoint(game->level.Bounds, decal, decals, BLOOD_HEIGHT));
    }
}

void GameSession::LeaveStaleFlashes(int count) {
    RemoveStaleFlashes();
    LightRecord flash = HeldWeaponLight(game->weapon);
    for (int index = 0; index < count; ++index) {
        flash.position = GridPoint(game->level.Bounds, index, count, FLASH_HEIGHT);
        const LightHandle slot = engine->Renderer().AddLight(flash);
        if (index == 0) {
            firstStaleFlash = slot;
        }
    }
    staleFlashes = count;
}

// The slots above them (a game's flash registered since) move down.
void GameSession::RemoveStaleFlashes() {
    for (; staleFlashes > 0; --staleFlashes) {
        engine->Renderer().RemoveLight(firstStaleFlash);
    }
}

GameRun GameSession::Play(int frames, int decals, int recordEvery, std::vector<RecordedFrame>* recorded,
                          const std::function<void()>& betweenFrames) {
    GameRun run;
    run.frameMs.reserve(static_cast<size_t>(frames) + 2);
    platform->Clock().Restart(SECONDS_PER_FRAME);
    platform->Random().Seed(RANDOM_SEED);

    const Clock::time_point loadStart = Clock::now();
    const double loadCpuStart = ThreadCpuMs();
    LoadLevelObjects(*game, firstGame);
    ResetGame(*game);
    run.loadMs = Milliseconds(Clock::now() - loadStart);
    run.loadCpuMs = ThreadCpuMs() - loadCpuStart;
    firstGame = false;
    LayDecals(decals);
    run.decalVertices = game->bot.Blood.EffectVcnt;
    engine->Input().CaptureMouse();

    // ProcessEvents call 0 comes before the first frame, call k at the
    // start of frame k's updates; so frame k lasts from call k to call k+1.
    FrameLog log;
    log.frames = frames;
    log.recordEvery = recordEvery;
    log.recorded = recorded;
    log.frameMs = &run.frameMs;
    DrawRecorder& recorder = *platform->Recorder();
    BotState lastBotState = game->bot.State;
    platform->OnProcessEvents([&] {
        glFinish();
        const Clock::time_point now = Clock::now();
        const long call = log.calls++;
        if (call >= 2 && call <= log.frames + 1) {
            log.frameMs->push_back(Milliseconds(now - log.last));
            if (betweenFrames) {
                betweenFrames();
            }
        }
        log.last = Clock::now();
        if (call == 2) {
            log.allocationsAtFrame2 = AllocationCount();
        }
        if (call == log.frames + 1) {
            log.allocationsAtEnd = AllocationCount();
            platform->Clock().Skip(PAST_THE_END);
        }
        const bool record = log.recorded && call >= 1 && call <= log.frames && call % log.recordEvery == 0;
        recorder.Record(record ? log.recorded : nullptr);
        if (call <= log.frames + 1 && game->bot.State == BotState::Dying && lastBotState != BotState::Dying) {
            ++run.frags;
        }
        lastBotState = game->bot.State;
        platform->Clock().Tick();
    });
    run.score = RunGame(*game);
    platform->OnProcessEvents(nullptr);
    recorder.Record(nullptr);
    run.allocations = log.allocationsAtEnd - log.allocationsAtFrame2;
    run.decalVerticesAtEnd = game->bot.Blood.EffectVcnt;
    return run;
}

}  // namespace bench
