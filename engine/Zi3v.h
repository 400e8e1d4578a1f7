#pragma once
// The engine module: the screen, the renderer, the input and the sound
// services, brought up in a fixed order and shut down before every end of
// the program; where the program's files are; and the message boxes that
// report failures.
#include <string>

#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/platform/Platform.h"

class Zi3v {
public:
    explicit Zi3v(platform::Platform& platform);
    Zi3v(const Zi3v&) = delete;
    Zi3v& operator=(const Zi3v&) = delete;

    // The platform's desktop, clock and random services.
    platform::Platform& Platform() const { return platform; }
    // The program's directory joined with a relative name written with
    // backslashes, such as "\Objects\Landscape.obj".
    std::string ProgramPath(const std::string& relativeName) const;
    // Where the files that the program writes are kept, decided once when
    // the engine is made (engine/SaveLocation.h): the program's directory,
    // or the per-user data folder for an installed copy.
    const std::string& SaveDirectory() const { return saveDirectory; }
    // SaveDirectory() joined with a relative name such as "\Data\Setting.dat".
    std::string SavePath(const std::string& relativeName) const;

    // Bring-up in this order, each step true on success; a failing step
    // leaves what it made so far. Shutdown runs before every end of the
    // program, each of its steps whatever the others did.
    bool ProbeScreen();
    bool OpenScreen(const ScreenSetup& setup);
    bool CreateRenderer();
    bool OpenInput();
    bool OpenSound();
    void Shutdown();

    EngineScreen& Screen() { return screen; }
    const EngineScreen& Screen() const { return screen; }
    EngineRenderer& Renderer() { return renderer; }
    const EngineRenderer& Renderer() const { return renderer; }
    EngineInput& Input() { return input; }
    EngineAudio& Audio() { return audio; }

    // A message box with only an OK button, titled with the application's
    // name; the failure cause shown beside it is cleared afterwards.
    void ShowMessage(const std::string& text, platform::MessageIcon icon);
    // A fatal failure: error box, then Shutdown and the end of the program.
    [[noreturn]] void FatalError(const std::string& text);

private:
    platform::Platform& platform;
    std::string saveDirectory;
    EngineScreen screen;
    EngineRenderer renderer{screen};
    EngineInput input;
    EngineAudio audio;
};

inline constexpr const char* APPLICATION_TITLE = "Tarvex";
