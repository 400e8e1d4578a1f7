#include "engine/platform/sdl/ProcessEnds.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <FL/Fl.H>
#include <FL/x.H>
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace sdlplatform {

namespace {

// Only what a signal handler may touch: a lock-free flag and a pipe.
std::atomic<int> pendingSignal{0};
int signalPipe[2] = {-1, -1};

extern "C" void NoteQuitSignal(int signal) {
    const int savedErrno = errno;
    pendingSignal.store(signal);
    if (signalPipe[1] >= 0) {
        const char byte = 1;
        // A full pipe already says that a signal is pending.
        [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    }
    errno = savedErrno;
}

void DrainSignalPipe() {
    char bytes[64];
    while (signalPipe[0] >= 0 && read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
}

// Runs on whichever thread met the lost connection, possibly one of the
// renderer's: nothing here waits for another thread or the display.
extern "C" int LeaveOnLostDisplay(Display* display) {
    const int cause = errno;
    const char* name = display ? DisplayString(display) : nullptr;
    // A server that went away leaves end of file (errno 0 or "try again"),
    // a broken pipe or a reset connection; other errors speak for themselves.
    const bool serverGone = cause == 0 || cause == EAGAIN || cause == EPIPE || cause == ECONNRESET;
    char line[512];
    const int length =
        std::snprintf(line, sizeof line, "tarvex: the connection to the X display \"%s\" was lost: %s\n",
                      name ? name : "", serverGone ? "the X server closed it" : std::strerror(cause));
    if (length > 0) {
        [[maybe_unused]] const ssize_t written =
            write(STDERR_FILENO, line, static_cast<size_t>(length) < sizeof line ? length : sizeof line - 1);
    }
    _exit(1);
}

}  // namespace

void CatchQuitSignals() {
    if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
    }
    struct sigaction action {};
    action.sa_handler = NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes go on where they were.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // Started under nohup: a closed terminal is meant not to end it.
        struct sigaction previous {};
        if (signal == SIGHUP && sigaction(signal, nullptr, &previous) == 0 &&
            previous.sa_handler == SIG_IGN) {
            continue;
        }
        sigaction(signal, &action, nullptr);
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

// The pipe is emptied first: a signal arriving meanwhile leaves both its
// byte and the flag.
bool TakeQuitSignal() {
    DrainSignalPipe();
    return pendingSignal.exchange(0) != 0;
}

int QuitSignalFd() { return signalPipe[0]; }

namespace {

XErrorHandler reportXError = nullptr;

int DropGoneWindowLookup(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_TranslateCoords) {
        return 0;
    }
    return reportXError != nullptr ? reportXError(display, error) : 0;
}

}  // namespace

void DropLookupsOfGoneWindows() { reportXError = XSetErrorHandler(DropGoneWindowLookup); }

void EndOnLostDisplay() {
    // FLTK installs its own handler, which exits through the exit handlers,
    // when it opens the display: open it first.
    fl_open_display();
    XSetIOErrorHandler(LeaveOnLostDisplay);
}

}  // namespace sdlplatform
