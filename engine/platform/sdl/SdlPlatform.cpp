/*
 * Puts the SDL services together behind the platform interface. One Session is made first and
 * shared with the screen, the input and the window system, so they work on the same window, events
 * and input state; sound is made without it. A screen, input or sound is made anew by each call
 * that opens one, while the window system, clock and random source live inside the platform and
 * are handed out by reference.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/platform/UserDataDirectory.h"
#include "engine/platform/sdl/GlScreen.h"
#include "engine/platform/sdl/MersenneRandom.h"
#include "engine/platform/sdl/MixerSound.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlWindowSystem.h"
#include "engine/platform/sdl/Session.h"
#include "engine/platform/sdl/SystemClock.h"

namespace sdlplatform {

namespace {

class SdlPlatform : public platform::Platform {
public:
    explicit SdlPlatform(std::string programDirectory)
        : session(std::make_shared<Session>()),
          windows(session),
          programDirectory(std::move(programDirectory)) {}

    std::shared_ptr<platform::Screen> OpenScreen() override { return std::make_shared<GlScreen>(session); }
    std::shared_ptr<platform::Input> OpenInput() override { return std::make_shared<SdlInput>(session); }
    std::shared_ptr<platform::Sound> OpenSound() override { return std::make_shared<MixerSound>(); }
    platform::WindowSystem& Windows() override { return windows; }
    platform::Clock& GameClock() override { return clock; }
    platform::RandomSource& Random() override { return random; }
    std::string ProgramDirectory() const override { return programDirectory; }
    std::string UserDataDirectory() const override { return PerUserDataDirectory(); }

private:
    // Stays ahead of windows: members are built in this order, and windows takes a copy of the
    // pointer. SDL's subsystems close when the last holder lets go.
    std::shared_ptr<Session> session;
    SdlWindowSystem windows;
    SystemClock clock;
    MersenneRandom random;
    std::string programDirectory;
};

}  // namespace

}  // namespace sdlplatform

std::unique_ptr<platform::Platform> CreateSdlPlatform(const std::string& programDirectory) {
    return std::make_unique<sdlplatform::SdlPlatform>(programDirectory);
}
