// The pad's Start, which ends a round as Escape does, held for two seconds
// on the real platform: the round ends once it is let go, its recording
// holds no more passes of the wait than the hold's time allows, and it
// verifies.
#include <SDL.h>

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "DisplayFixture.h"
#include "VirtualPad.h"
#include "engine/platform/RoundPace.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/Game.h"
#include "game/GameLoop.h"
#include "game/GameReset.h"
#include "game/LevelLoading.h"
#include "replay/Playback.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayStore.h"
#include "replay/RoundRecorder.h"
#include "replay/TappedPlatform.h"
#include "replay/Verify.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using displaytest::VirtualPad;

constexpr double TICK_SECONDS = 0.005;
constexpr auto PRESS_AFTER = std::chrono::milliseconds(500);
constexpr auto HOLD = std::chrono::seconds(2);

// Presses Start half a second into the round and lets it go two seconds
// later, from an FLTK timeout: the round's ProcessEvents, and every pass of
// the wait for the key, run FLTK's timeouts.
struct StartHolder {
    static void OnTick(void* holder) {
        Fl::repeat_timeout(TICK_SECONDS, OnTick, holder);
        static_cast<StartHolder*>(holder)->Tick();
    }
    void Tick() {
        const Clock::time_point now = Clock::now();
        if (!pressedAt && now - began >= PRESS_AFTER) {
            pad.Press(SDL_CONTROLLER_BUTTON_START);
            pressedAt = now;
        } else if (pressedAt && !releasedAt && now - *pressedAt >= HOLD) {
            pad.Release(SDL_CONTROLLER_BUTTON_START);
            releasedAt = now;
        }
    }
    VirtualPad& pad;
    Clock::time_point began = Clock::now();
    std::optional<Clock::time_point> pressedAt;
    std::optional<Clock::time_point> releasedAt;
};

// The records after the round's last frame: the passes of the wait, two each.
uint64_t RecordsAfterTheLastFrame(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    replay::ReplayReader reader(in);
    replay::Event event;
    uint64_t records = 0;
    while (reader.Next(event)) {
        records = event.tag == replay::Tag::Frame ? 0 : records + 1;
    }
    return records;
}

TEST(PadHoldTest, StartHeldTwoSecondsEndsTheRoundOnceLetGoAndTheRoundVerifies) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TemporaryDirectory program;
    TemporaryDirectory saves;
    for (const char* content : {"Data", "Objects", "Textures", "Materials", "Sounds"}) {
        fs::copy(fs::path(TARVEX_GAME_DIR) / content, program.Path() / content, fs::copy_options::recursive);
    }
    const std::string directory = program.Path().string();
    const platform::FontDesc font = displaytest::SCREEN_SETUP.font;
    {
        replay::RoundRecorder recorder("test", directory, saves.Path().string());
        replay::TappedPlatform platform(CreateSdlPlatform(directory), recorder);
        Zi3v engine(platform);
        replay::BringUpAtSize(engine, 640, 480, font);
        Game game(engine);
        game.ObserveRounds(&recorder);
        recorder.PlayerNamed("Pad");
        LoadLevelObjects(game, true);
        ResetGame(game);
        // Start folds into Escape only while a round holds the mouse.
        engine.Input().CaptureMouse();
        VirtualPad pad;
        StartHolder holder{pad};
        Fl::add_timeout(TICK_SECONDS, StartHolder::OnTick, &holder);
        RunGame(game);
        const Clock::time_point ended = Clock::now();
        Fl::remove_timeout(StartHolder::OnTick, &holder);
        engine.Shutdown();

        ASSERT_TRUE(holder.releasedAt.has_value()) << "the round ended before Start was let go";
        EXPECT_LT(game.round.Elapsed, 90.0f);
        EXPECT_GE(ended - *holder.pressedAt, HOLD) << "the round ended while Start was still held";
        // Each pass rests HELD_KEY_PASS at least, however often the pad's
        // events wake the machine.
        const auto heldFor = ended - *holder.pressedAt;
        const uint64_t mostPasses = static_cast<uint64_t>(heldFor / platform::HELD_KEY_PASS) + 1;
        const uint64_t records =
            RecordsAfterTheLastFrame(replay::ReplayStore(saves.Path().string()).LastRoundPath());
        EXPECT_LE(records, 2 * mostPasses + 40) << "passes of the wait recorded";
        EXPECT_GE(records, 2 * (mostPasses / 4)) << "the wait kept polling while Start was held";
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(replay::VerifyReplay(
                  replay::ReplayStore(saves.Path().string()).LastRoundPath(), directory,
                  [directory](const replay::ReplayHeader& header) {
                      return CreateHeadlessPlatform(directory, header.width, header.height);
                  },
                  font, out, err),
              0)
        << out.str() << err.str();
}

}  // namespace
