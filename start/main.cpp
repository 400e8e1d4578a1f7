// Program entry: the real platform, tapped so that every round is
// recorded, the engine and game modules, and the start window, which hands
// over to the menu. --verify replays a round on the headless platform,
// --info prints its header, --replay shows one on the real platform and
// --timedemo times one there.
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <FL/Fl.H>

#include "engine/SaveLocation.h"
#include "engine/Zi3v.h"
#include "engine/platform/UserDataDirectory.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/ProcessEnds.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "files/OptionsFile.h"
#include "game/Game.h"
#include "online/SubmitReplay.h"
#include "replay/Playback.h"
#include "replay/ReplayInfo.h"
#include "replay/ReplayStore.h"
#include "replay/RoundRecorder.h"
#include "replay/TableWatching.h"
#include "replay/TapSwitch.h"
#include "replay/TappedPlatform.h"
#include "replay/Timedemo.h"
#include "replay/Verify.h"
#include "start/CommandLine.h"
#include "start/StartForm.h"
#include "start/StartScreen.h"
#include "start/WorldLink.h"

namespace {

// Every content folder lies beside the program, wherever it is started from.
std::string ProgramDirectory() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// A window instead of the full screen, from --window or --fullscreen, else
// from the options file, before anything is shown. A game reports the
// file's bad lines as it reads the options for the round; the other
// actions report them here.
void ChooseWindow(platform::Platform& platform, const CommandLineOutcome& outcome) {
    std::ostringstream reportedLater;
    const Options options =
        ReadOptions(OptionsFilePath(), outcome.action == ProgramAction::Play ? reportedLater : std::cerr);
    if (outcome.windowed.value_or(options.Windowed())) {
        platform.Windows().UseWindow(options.WindowSize(Setting::WindowWidth),
                                     options.WindowSize(Setting::WindowHeight));
    }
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
    const std::string programDirectory = ProgramDirectory();
    if (outcome.action == ProgramAction::VerifyReplay) {
        return replay::VerifyReplay(
            outcome.replayFile, programDirectory,
            [&](const replay::ReplayHeader& header) {
                return CreateHeadlessPlatform(programDirectory, header.width, header.height);
            },
            HUD_FONT, std::cout, std::cerr,
            outcome.json ? replay::VerdictForm::Json : replay::VerdictForm::Text);
    }
    if (outcome.action == ProgramAction::ShowReplayInfo) {
        return replay::PrintReplayInfo(outcome.replayFile, programDirectory, std::cout, std::cerr);
    }
    if (outcome.action == ProgramAction::SubmitReplay) {
        // The key lives in the save folder, beside Data/.
        const std::string saves = ChooseSaveDirectory(programDirectory, PerUserDataDirectory());
        return online::SubmitReplayFile(outcome.replayFile, {outcome.boardUrl, saves}, std::cout, std::cerr);
    }
    sdlplatform::CatchQuitSignals();
    std::unique_ptr<platform::Platform> sdl;
    try {
        sdl = CreateSdlPlatform(programDirectory);
    } catch (const std::exception& error) {
        // Without a display there is no window to show a message in.
        std::cerr << "tarvex: " << error.what() << "\n";
        return 1;
    }
    ChooseWindow(*sdl, outcome);
    sdlplatform::EndOnLostDisplay();
    sdlplatform::DropLookupsOfGoneWindows();
    if (outcome.action == ProgramAction::WatchReplay) {
        return replay::WatchReplay(
            outcome.replayFile, programDirectory,
            [&sdl](const replay::ReplayHeader&) { return std::move(sdl); }, HUD_FONT, std::cerr,
            ReadOptions(OptionsFilePath(), std::cerr));
    }
    if (outcome.action == ProgramAction::TimeReplay) {
        return replay::Timedemo(
            outcome.replayFile, programDirectory,
            [&sdl](const replay::ReplayHeader&) { return std::move(sdl); }, HUD_FONT, std::cout, std::cerr);
    }
    replay::RoundRecorder recorder(TARVEX_VERSION, programDirectory);
    // The recorder's, but for a round watched from the highscore table.
    replay::TapSwitch taps(recorder);
    auto platform = std::make_unique<replay::TappedPlatform>(std::move(sdl), taps);
    Zi3v engine(*platform);
    replay::RecoverKilledRound(engine);
    Game game(engine);
    game.ObserveRounds(&recorder);
    replay::TableWatching tableWatching(
        game, {*platform, taps, programDirectory, engine.SaveDirectory(), replay::SteadyViewerClock()});
    game.LinkTableReplays(&tableWatching);
    WorldLink world(engine.SaveDirectory(), outcome.boardUrl);
    recorder.ShareRoundsWith(&world);
    game.LinkWorldTable(&world);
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
