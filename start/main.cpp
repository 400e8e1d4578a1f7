// Program entry: the real platform, the engine and game modules, and the
// start window, which hands over to the menu.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <FL/Fl.H>

#include "engine/Zi3v.h"
#include "engine/platform/sdl/ProcessEnds.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/Game.h"
#include "start/CommandLine.h"
#include "start/StartForm.h"
#include "start/StartScreen.h"

namespace {

// Every content folder lies beside the program, wherever it is started from.
std::string ProgramDirectory() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

}  // namespace

#ifndef TARVEX_VERSION
#define TARVEX_VERSION "unknown"
#endif

int main(int argc, char** argv) {
    const CommandLineOutcome outcome = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                                        TARVEX_VERSION, std::cout, std::cerr);
    if (!outcome.carryOn) {
        return outcome.exitStatus;
    }
    sdlplatform::CatchQuitSignals();
    std::unique_ptr<platform::Platform> platform;
    try {
        platform = CreateSdlPlatform(ProgramDirectory());
    } catch (const std::exception& error) {
        // Without a display there is no window to show a message in.
        std::cerr << "tarvex: " << error.what() << "\n";
        return 1;
    }
    sdlplatform::EndOnLostDisplay();
    Zi3v engine(*platform);
    Game game(engine);
    // The desktop's close request and a signal to end, wherever they come.
    platform->Windows().SetQuitHandler([&engine] {
        engine.Shutdown();
        engine.Platform().Windows().EndProgram(0);
    });

    StartForm form(game, platform->ProgramDirectory());
    form.LoadAndShow();
    Fl::run();
    // Only reached when the desktop closes every window some other way.
    LeaveProgram(engine);
}
