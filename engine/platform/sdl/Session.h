#pragma once
// What the real services share: SDL itself, the render window with its GL
// context, the flat drawing program, the fonts, the input state fed by
// SDL's events (keyboard, mouse and gamepads), and which picture is on the
// screen.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/sdl/Canvas.h"
#include "engine/platform/sdl/InputState.h"
#include "engine/platform/sdl/RenderWindow.h"
#include "engine/platform/sdl/TextCache.h"

namespace sdlplatform {

class RenderTarget;

class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The window and its GL context are made on first use; every GL object
    // of the program needs them.
    RenderWindow& Window();
    Canvas& Flat();
    TextCache& Texts();
    InputState& Input() { return input; }

    // Moves pending SDL events into the input state, notes a close request,
    // and shows the visible picture if it was drawn on since last shown.
    void Pump();
    // A close request from the desktop, or a signal telling the program to
    // end, since the last call.
    bool TakeQuitRequest();
    // Waits up to `milliseconds` for the next press of a key, mouse button
    // or pad control and names it (PressedControl.h); every event on the
    // way still reaches the input state. None on time out or a close
    // request, which stays noted.
    std::optional<std::string> NextControl(uint32_t milliseconds);

    // The SDL display that holds the desktop point; the first one when none
    // does. The modes are listed from it and the render window goes full
    // screen on it.
    void ChooseScreenAt(int x, int y);
    int ScreenIndex() const { return screenIndex; }

    // The picture of the visible surface, null when there is none.
    void SetVisible(const RenderTarget* picture);
    void VisibleChanged() { visibleChanged = true; }
    void PresentVisible();
    // How many times a picture went to the window.
    int PresentCount() const { return presents; }

private:
    void OpenGamepads();
    void Take(const SDL_Event& event);

    std::unique_ptr<RenderWindow> window;
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<TextCache> texts;
    InputState input;
    const RenderTarget* visible = nullptr;
    bool visibleChanged = false;
    bool quitRequested = false;
    bool gamepadsOpen = false;
    int screenIndex = 0;
    int presents = 0;
};

}  // namespace sdlplatform
