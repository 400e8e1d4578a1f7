/*
 * Runs the start window's sequences against a StartView, from filling its controls to handing over
 * to the main menu. LoadStartScreen must come first: it probes the screen and lists the modes in
 * their own order, so that a list index is also an index into Modes(), which EnterGame relies on.
 * EnterGame then reads the view, saves, applies the options, swaps the windows and opens the
 * devices. Optional steps go through SkipOnFailure, while a missing display or device is a fatal
 * error.
 */
#include "start/StartScreen.h"

#include <iostream>

#include "files/OptionsFile.h"
#include "game/Menu.h"
#include "game/PlayerOptions.h"
#include "start/Settings.h"

using namespace platform;

namespace {

void ShowNotice(Zi3v& engine, const std::string& text) { engine.ShowMessage(text, MessageIcon::Information); }

std::string ResolutionEntry(const std::pair<int16_t, int16_t>& mode) {
    return std::to_string(mode.first) + " x " + std::to_string(mode.second);
}

// Events are processed after each window change so that hiding the one and showing the other take
// effect before the screen is opened. A failed step does not hold up the next.
void SwitchToRenderWindow(Zi3v& engine, StartView& view) {
    WindowSystem& windows = engine.Platform().Windows();
    SkipOnFailure([&] { view.HideStartWindow(); });
    SkipOnFailure([&] { windows.ProcessEvents(); });
    SkipOnFailure([&] { windows.ShowRenderWindow(); });
    SkipOnFailure([&] { windows.ProcessEvents(); });
}

// Each step's message carries the cause noted since the step began.
void BringUpServices(Zi3v& engine, const ScreenSetup& setup) {
    ClearFailureCause();
    if (!engine.OpenScreen(setup)) {
        engine.FatalError("There was an error while switching the display to full screen.");
    }
    ClearFailureCause();
    if (!engine.CreateRenderer()) {
        engine.FatalError(
            "There was an error while creating the OpenGL renderer. OpenGL 3.3 or higher is needed.");
    }
    ClearFailureCause();
    if (!engine.OpenInput()) {
        engine.FatalError("There was an error while opening the keyboard and the mouse.");
    }
    ClearFailureCause();
    if (!engine.OpenSound()) {
        engine.FatalError("There was an error while opening the sound device or loading the sounds.");
    }
}

}  // namespace

void LoadStartScreen(Zi3v& engine, StartView& view) {
    ClearFailureCause();
    if (!engine.ProbeScreen()) {
        engine.FatalError(
            "There was an error while opening the display. An X display with OpenGL 3.3 or higher is "
            "needed.");
    }
    SkipOnFailure([&] { view.ClearResolutions(); });
    for (const auto& mode : engine.Screen().Modes()) {
        SkipOnFailure([&] { view.AddResolution(ResolutionEntry(mode)); });
    }
    // The last mode is the default when no usable index was saved. An empty list gives -1, which
    // selects nothing.
    SkipOnFailure([&] { view.SelectResolution(view.ResolutionCount() - 1); });

    const StartSettings settings = ReadSettings(engine);
    SkipOnFailure([&] {
        // The saved index may come from a screen with more modes: 7 is ignored in a list of 5, and
        // the default above stays.
        if (settings.ResolutionIndex >= 0 && settings.ResolutionIndex < view.ResolutionCount()) {
            view.SelectResolution(settings.ResolutionIndex);
        }
    });
    SkipOnFailure([&] { view.SetNameText(settings.PlayerName); });
    SkipOnFailure([&] {
        view.SetDeviceInfo(engine.Screen().ChosenRenderer() != RendererKind::Software
                               ? "Render-Device: Hardware"
                               : "Render-Device: Software");
    });
}

void EnterGame(Game& game, StartView& view) {
    Zi3v& engine = game.Engine;
    ClearFailureCause();
    // Every step up to the bring-up is skipped on failure, and any failure
    // shows as the write-protection notice.
    bool stepsWent = true;
    ScreenSetup setup{{}, HUD_FONT};
    // The compound assignment has no short circuit, so each step runs even after an earlier one
    // failed.
    stepsWent &= SkipOnFailure([&] {
        const int32_t selected = view.SelectedResolution();
        const auto& modes = engine.Screen().Modes();
        if (selected < 0 || selected >= static_cast<int32_t>(modes.size())) {
            throw PlatformError("the selected resolution is not in the list");
        }
        const auto& mode = modes[static_cast<size_t>(selected)];
        setup.size = ScreenSizeValue{mode.first, mode.second};
    });
    std::string name;
    stepsWent &= SkipOnFailure([&] { name = CleanPlayerName(view.NameText()); });
    // A name that could not be read is also empty and ends here, before the settings are written
    // or the window is hidden, so the player can try again.
    if (name.empty()) {
        ShowNotice(engine, "Please enter a valid name.");
        return;
    }

    stepsWent &= SkipOnFailure([&] {
        WriteSettings(engine, StartSettings{static_cast<int16_t>(view.SelectedResolution()), name});
    });
    // Only a notice: the game starts all the same, with the choices kept in memory.
    if (!stepsWent) {
        ShowNotice(engine,
                   "The settings couldn't be saved because the files are write-protected. Disable the "
                   "write-protection in the Data-folder.");
    }

    // The options are read afresh for each start and applied before the devices open. The world
    // table is told its address here too, ahead of the menu that uses it.
    game.SetPlayerOptions(ReadOptions(OptionsFilePath(), std::cerr));
    ApplyOptions(engine, game.PlayerOptions());
    if (game.WorldTable() != nullptr) {
        game.WorldTable()->UseBoard(game.PlayerOptions().BoardAddress());
    }
    SwitchToRenderWindow(engine, view);
    BringUpServices(engine, setup);
    SkipOnFailure([&] { engine.Renderer().SetProjection(0.01f, 1000.0f); });
    SkipOnFailure(
        [&] { engine.Platform().Random().Seed(engine.Platform().GameClock().SecondsSinceMidnight()); });
    SkipOnFailure([&] { engine.Platform().Windows().ShowCursor(false); });
    MainMenu(game, name);
}

// The engine is shut down while its platform still exists; ending the program comes last.
void LeaveProgram(Zi3v& engine) {
    engine.Shutdown();
    engine.Platform().Windows().EndProgram(0);
}
