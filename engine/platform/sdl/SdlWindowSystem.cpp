#include "engine/platform/sdl/SdlWindowSystem.h"

#include <cstdlib>
#include <iostream>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include "engine/platform/sdl/ProcessEnds.h"
#include "engine/platform/sdl/Session.h"

namespace sdlplatform {

namespace {

// FLTK's loop does not wake for SDL's events: the pads are looked at this
// often while a box shows.
constexpr double PAD_POLL_SECONDS = 0.03;

}  // namespace

void SdlWindowSystem::ShowRenderWindow() { session->Window().Show(); }

void SdlWindowSystem::ProcessEvents() {
    session->Pump();
    Fl::check();
    if (session->TakeQuitRequest() && quitHandler) {
        quitHandler();
    }
}

void SdlWindowSystem::WaitForEvent(uint32_t milliseconds) {
    // Without an event to fill, SDL leaves the next one queued for
    // ProcessEvents.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds));
}

// A sleep rather than a wait for an event: mouse motion and key repeat
// would wake a wait at once, and each pass is a record of the round.
void SdlWindowSystem::RestBeforeNextPass() { heldKeyPace.Wait(); }

void SdlWindowSystem::ChooseScreenAt(int32_t x, int32_t y) { session->ChooseScreenAt(x, y); }

void SdlWindowSystem::SetQuitHandler(std::function<void()> handler) {
    quitHandler = std::move(handler);
    // FLTK's loop runs in the start window and in every message box; it
    // wakes for a signal and acts on it at once.
    if (!watchingSignals && QuitSignalFd() >= 0) {
        Fl::add_fd(QuitSignalFd(), FL_READ, OnQuitSignal, this);
        watchingSignals = true;
    }
}

void SdlWindowSystem::OnQuitSignal(int, void* windows) {
    auto* self = static_cast<SdlWindowSystem*>(windows);
    if (TakeQuitSignal() && self->quitHandler) {
        self->quitHandler();
    }
}

// The box's text and the noted cause go to stderr as well, as one line: the
// box shows only the game's fixed text. The engine clears the cause once the
// box has been shown.
void SdlWindowSystem::MessageBox(const std::string& text, platform::MessageIcon icon,
                                 const std::string& title) {
    const std::string cause = platform::FailureCause();
    std::cerr << "tarvex: " << text << (cause.empty() ? "" : ": " + cause) << std::endl;
    // A full-screen window would cover the box; every box shown over it
    // ends the program, so leaving full screen costs nothing.
    if (session->Window().IsFullScreen()) {
        session->Window().LeaveFullScreen();
    }
    // Only an OK button, and the box in the middle of the screen rather
    // than under a mouse the game has hidden.
    fl_close = "OK";
    fl_message_hotspot(0);
    fl_message_title(title.c_str());
    // A on a pad answers the box as OK does; a press from before it showed
    // does not.
    session->Pump();
    session->Input().Pads().TakePresses();
    Fl::add_timeout(PAD_POLL_SECONDS, OnPadPoll, this);
    if (icon == platform::MessageIcon::Error) {
        fl_alert("%s", text.c_str());
    } else {
        fl_message("%s", text.c_str());
    }
    Fl::remove_timeout(OnPadPoll, this);
}

// The box is FLTK's modal window while it shows; hiding it ends fl_alert
// and fl_message as their button does.
void SdlWindowSystem::OnPadPoll(void* windows) {
    auto* self = static_cast<SdlWindowSystem*>(windows);
    self->session->Pump();
    Fl_Window* box = Fl::modal();
    if (self->session->Input().Pads().TakePresses().a && box != nullptr) {
        box->hide();
        return;
    }
    Fl::repeat_timeout(PAD_POLL_SECONDS, OnPadPoll, windows);
}

void SdlWindowSystem::UseWindow(int32_t width, int32_t height) { session->Window().UseWindow(width, height); }

// In a window the pointer stays the desktop's outside rounds; a round's
// captured mouse hides it by relative mode.
void SdlWindowSystem::ShowCursor(bool visible) {
    visible = visible || session->Window().IsWindowed();
    if (SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE) < 0) {
        throw platform::PlatformError(std::string("the cursor could not be changed: ") + SDL_GetError());
    }
}

void SdlWindowSystem::EndProgram(int status) {
    Mix_CloseAudio();
    TTF_Quit();
    // No SDL_Quit: closing SDL's display connection with the GL context
    // still current makes Mesa's software renderer join its worker threads,
    // which now and then deadlock, and the program never ends. The display
    // mode is already restored; ending the process releases the window,
    // its grabs and the connection all the same.
    std::exit(status);
}

}  // namespace sdlplatform
