#include "engine/platform/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/platform/sdl/Session.h"

using namespace platform;

namespace sdlplatform {

SdlKeyboard::SdlKeyboard(std::shared_ptr<Session> session) : session(std::move(session)) {
    this->session->Pump();
    this->session->Input().ForgetKeyboardHistory();
}

void SdlKeyboard::Read(KeyboardState& keys) {
    session->Pump();
    session->Input().ReadKeyboard(keys);
}

SdlMouse::~SdlMouse() { Release(); }

void SdlMouse::Capture() {
    session->Pump();
    // Relative mode keeps the pointer in the window and reports raw motion.
    // Where the window system refuses it, motion events still carry
    // relative counts, so reading goes on.
    SDL_SetRelativeMouseMode(SDL_TRUE);
    session->Input().ForgetMouseHistory();
    session->Input().CaptureMouse(true);
    captured = true;
}

void SdlMouse::Release() {
    if (captured) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        session->Input().CaptureMouse(false);
    }
    captured = false;
}

void SdlMouse::Read(MouseState& state) {
    if (!captured) {
        throw PlatformError("the mouse is read only while captured");
    }
    session->Pump();
    session->Input().ReadMouse(state);
}

// A desktop session always has a pointer and a keyboard, even a virtual one.
int32_t SdlInput::CountKeyboards() { return 1; }
int32_t SdlInput::CountMice() { return 1; }

std::shared_ptr<Keyboard> SdlInput::OpenKeyboard() { return std::make_shared<SdlKeyboard>(session); }
std::shared_ptr<Mouse> SdlInput::OpenMouse() { return std::make_shared<SdlMouse>(session); }

PadPresses SdlInput::TakePadPresses() {
    session->Pump();
    return session->Input().Pads().TakePresses();
}

void SdlInput::Rumble(float strength, uint32_t milliseconds) {
    session->Input().Pads().Rumble(strength, milliseconds);
}

void SdlInput::ApplySettings(const platform::InputSettings& settings) {
    session->Input().ApplySettings(settings);
}

std::optional<std::string> SdlInput::NextControl(uint32_t milliseconds) {
    return session->NextControl(milliseconds);
}

}  // namespace sdlplatform
