#pragma once
// Ends of the program that come from outside: a signal asking it to end
// (SIGTERM from a logout or `kill`, SIGINT from Ctrl+C, SIGHUP from a closed
// terminal) and the loss of the X display.
//
// A signal is only noted where it arrives; the program acts on it at its
// next wait for events, as on the desktop's close request: the render
// window's event pump (TakeQuitSignal) and FLTK's loop, which watches
// QuitSignalFd, in the start window and in message boxes alike. Whatever the
// program was doing in between, such as writing a file, finishes first.
namespace sdlplatform {

// Installs the handlers. Call it before SDL starts, which then leaves its
// own handlers off.
void CatchQuitSignals();
// True when a signal arrived since the last call.
bool TakeQuitSignal();
// Readable while a signal is pending; -1 before CatchQuitSignals.
int QuitSignalFd();

// A lost connection to the X display, on any of the program's connections,
// ends the program at once: one line on stderr and exit status 1, without
// the exit handlers that would wait for the renderer's threads. Call it
// after SDL's video and FLTK's display are open, which install their own.
void EndOnLostDisplay();

// FLTK prints every X protocol error on stderr. One is no fault of the
// program: asking where a window lies that is gone by the time the server
// answers (the start window after "ENTER", while the window manager's
// notices about it are still on their way). That one is dropped; every
// other still reaches FLTK. Call it after EndOnLostDisplay.
void DropLookupsOfGoneWindows();

}  // namespace sdlplatform
