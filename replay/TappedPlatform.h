#pragma once
// A platform around another one whose every call that can fail goes
// through a CallTap: the recorder notes what the platform beneath answered,
// the replayer answers from a recording instead. Objects the game is given
// (screen, surfaces, renderer, keyboard, mouse, sound effects) are tapped
// as well, so the game cannot tell the difference.
#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "replay/CallTap.h"

namespace replay {

class TappedPlatform : public platform::Platform {
public:
    TappedPlatform(std::unique_ptr<platform::Platform> beneath, CallTap& tap);
    ~TappedPlatform() override;

    std::shared_ptr<platform::Screen> OpenScreen() override;
    std::shared_ptr<platform::Input> OpenInput() override;
    std::shared_ptr<platform::Sound> OpenSound() override;
    platform::WindowSystem& Windows() override;
    platform::Clock& GameClock() override;
    platform::RandomSource& Random() override;
    std::string ProgramDirectory() const override { return beneath->ProgramDirectory(); }
    std::string UserDataDirectory() const override { return beneath->UserDataDirectory(); }
    // The platform the calls go to, for what is no call of a round.
    platform::Platform& Beneath() { return *beneath; }

private:
    class TappedWindows;
    class TappedClock;
    class TappedRandom;

    std::unique_ptr<platform::Platform> beneath;
    CallTap& tap;
    std::unique_ptr<TappedWindows> windows;
    std::unique_ptr<TappedClock> clock;
    std::unique_ptr<TappedRandom> random;
};

}  // namespace replay
