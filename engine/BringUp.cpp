// Bring-up in the order the start screen calls it, and the shutdown that
// every end of the program runs first. Each step is one SkipOnFailure
// statement: any refused call, or a step that finds it cannot go on, gives
// false; what was made so far stays.
#include "engine/Zi3v.h"

bool Zi3v::ProbeScreen() {
    return SkipOnFailure([&] { screen.Probe(platform); });
}

bool Zi3v::OpenScreen(const ScreenSetup& setup) {
    return SkipOnFailure([&] { screen.Open(setup); });
}

bool Zi3v::CreateRenderer() {
    return SkipOnFailure([&] { renderer.Open(); });
}

bool Zi3v::OpenInput() {
    return SkipOnFailure(
        [&] { input.Open(platform, [this](const std::string& message) { FatalError(message); }); });
}

bool Zi3v::OpenSound() {
    return SkipOnFailure(
        [&] { audio.Open(platform, ProgramPath("\\Sounds\\Shoot.wav"), ProgramPath("\\Sounds\\Walk.wav")); });
}

void Zi3v::Shutdown() {
    SkipOnFailure([&] { platform.Windows().ShowCursor(true); });
    SkipOnFailure([&] { input.ReleaseMouse(); });
    SkipOnFailure([&] { screen.LeaveFullScreen(); });
    audio.Close();
    input.Close();
    renderer.Close();
    screen.Close();
}
