// The engine's bring-up and shutdown on the real platform.
#include "DisplayFixture.h"

#include <algorithm>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/platform/sdl/SdlPlatform.h"

using namespace displaytest;

namespace {

// Runs the engine's start-up steps one at a time against the SDL platform and checks what each
// reports, both on success and with a cause of failure planted beforehand. SetUp only builds the
// platform and the engine on top of it, so each test picks the steps it needs and calls them in
// order, starting with the screen probe where a window is wanted. The engine is built on a
// reference to the platform and is declared after it, so it is destroyed first.
class BringUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment; otherwise the
        // dummy driver stands in for real sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        platform = CreateSdlPlatform(folder.Path().string());
        engine = std::make_unique<Zi3v>(*platform);
    }

    // Must run before OpenSound. Each file holds 4410 frames at 44100 Hz, a tenth of a second of
    // silence.
    void WriteSounds(bool withWalk) {
        std::filesystem::create_directories(folder.Path() / "Sounds");
        const auto silence = [](int32_t) { return int16_t{0}; };
        WriteWave(folder.Path() / "Sounds" / "Shoot.wav", 4410, silence);
        if (withWalk) {
            WriteWave(folder.Path() / "Sounds" / "Walk.wav", 4410, silence);
        }
    }

    TemporaryDirectory folder;
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<Zi3v> engine;
};

TEST_F(BringUpTest, EveryStepSucceedsAndThePictureHasTheChosenSize) {
    ASSERT_TRUE(engine->ProbeScreen());
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    const auto desktopSize = std::make_pair(static_cast<int16_t>(desktop.w), static_cast<int16_t>(desktop.h));
    EXPECT_NE(std::find(engine->DisplayModes.begin(), engine->DisplayModes.end(), desktopSize),
              engine->DisplayModes.end());

    engine->ScreenSize = ScreenSizeValue{SCREEN_WIDTH, SCREEN_HEIGHT};
    ASSERT_TRUE(engine->OpenScreen(platform::FontDesc{"Courier New", 24.0f, true, false}));
    ASSERT_TRUE(engine->CreateRenderer());
    WriteSounds(true);
    EXPECT_TRUE(engine->OpenInput());
    EXPECT_TRUE(engine->OpenSound());

    // The braced list holds copies of both handles, which are gone once the loop ends, before
    // Shutdown.
    for (const auto& surface : {engine->Primary, engine->BackBuffer}) {
        EXPECT_EQ(surface->Width(), SCREEN_WIDTH);
        EXPECT_EQ(surface->Height(), SCREEN_HEIGHT);
    }
    engine->Shutdown();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(BringUpTest, SoftwareRasterizerIsOfferedOnlyAsTheSoftwareRenderer) {
    ASSERT_TRUE(engine->ProbeScreen());
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer.find("llvmpipe") == std::string::npos) {
        GTEST_SKIP() << "renderer " << renderer << " is not llvmpipe";
    }
    EXPECT_EQ(engine->ChosenRenderer, platform::RendererKind::Software);
}

TEST_F(BringUpTest, MissingWaveFileMakesTheSoundStepFail) {
    WriteSounds(false);
    EXPECT_FALSE(engine->OpenSound());
}

TEST_F(BringUpTest, UnusableFontMakesTheSurfaceStepFailInsteadOfCrashing) {
    ASSERT_TRUE(engine->ProbeScreen());
    engine->ScreenSize = ScreenSizeValue{SCREEN_WIDTH, SCREEN_HEIGHT};
    EXPECT_FALSE(engine->OpenScreen(platform::FontDesc{"Courier New", 0.0f, true, false}));
    engine->Shutdown();
}

TEST_F(BringUpTest, UnavailableAudioDeviceIsAFailureNotSilence) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because a later setenv may invalidate the pointer getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_THROW(platform->OpenSound(), platform::PlatformError);
    // SetUp does not overwrite an existing value, so without this the bad driver name would carry
    // over into later tests.
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

TEST_F(BringUpTest, DesktopCloseRequestRunsTheQuitHandlerAtTheNextEventPump) {
    bool quit = false;
    platform->Windows().SetQuitHandler([&] { quit = true; });
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);

    // Pushing only queues the event; the handler runs while this call pumps the queue.
    platform->Windows().ProcessEvents();

    EXPECT_TRUE(quit);
}

}  // namespace
