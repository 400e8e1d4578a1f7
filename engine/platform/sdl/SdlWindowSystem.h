#pragma once
// The desktop side on SDL and FLTK: events, FLTK's message boxes, the
// cursor and the end of the program.
#include <functional>
#include <memory>

#include "engine/platform/Platform.h"

namespace sdlplatform {

class Session;

class SdlWindowSystem : public platform::WindowSystem {
public:
    explicit SdlWindowSystem(std::shared_ptr<Session> session) : session(std::move(session)) {}

    void ShowRenderWindow() override;
    void ProcessEvents() override;
    void MessageBox(const std::string& text, platform::MessageIcon icon, const std::string& title) override;
    void ShowCursor(bool visible) override;
    void SetQuitHandler(std::function<void()> handler) override { quitHandler = std::move(handler); }
    [[noreturn]] void EndProgram(int status) override;

private:
    std::shared_ptr<Session> session;
    std::function<void()> quitHandler;
};

}  // namespace sdlplatform
