#pragma once
// The desktop side on SDL and FLTK: events, FLTK's message boxes (A on a
// gamepad answers them), the cursor and the end of the program. A close
// request from the desktop and a signal to end (see ProcessEnds.h) both run
// the quit handler.
#include <functional>
#include <memory>

#include "engine/platform/Platform.h"
#include "engine/platform/RoundPace.h"
#include "engine/platform/StepPace.h"

namespace sdlplatform {

class Session;

class SdlWindowSystem : public platform::WindowSystem {
public:
    explicit SdlWindowSystem(std::shared_ptr<Session> session) : session(std::move(session)) {}

    void ShowRenderWindow() override;
    void ProcessEvents() override;
    void MessageBox(const std::string& text, platform::MessageIcon icon, const std::string& title) override;
    void ShowCursor(bool visible) override;
    void ChooseScreenAt(int32_t x, int32_t y) override;
    void SetQuitHandler(std::function<void()> handler) override;
    [[noreturn]] void EndProgram(int status) override;
    void WaitForEvent(uint32_t milliseconds) override;
    void RestBeforeNextPass() override;
    void UseWindow(int32_t width, int32_t height) override;

private:
    static void OnQuitSignal(int fd, void* windows);
    static void OnPadPoll(void* windows);

    std::shared_ptr<Session> session;
    std::function<void()> quitHandler;
    bool watchingSignals = false;
    platform::StepPace heldKeyPace{platform::RealSteadyTime(), platform::HELD_KEY_PASS};
};

}  // namespace sdlplatform
