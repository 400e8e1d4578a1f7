#include "engine/platform/sdl/Session.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>

#include "engine/Failure.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/PadMappings.h"
#include "engine/platform/sdl/PressedControl.h"
#include "engine/platform/sdl/ProcessEnds.h"

namespace sdlplatform {

namespace {

constexpr int CONNECTION_ATTEMPTS = 5;
constexpr Uint32 RETRY_DELAY_MS = 100;

}  // namespace

// An X server that has just seen several connections close may turn the
// next one away for a moment (its socket answers "try again"); that is not
// a missing display, so a few attempts are made before giving up.
Session::Session() {
    // The game window's X class, as the start window's (unless set outside).
    setenv("SDL_VIDEO_X11_WMCLASS", platform::WINDOW_CLASS, 0);
    for (int attempt = 1; SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0; ++attempt) {
        if (attempt == CONNECTION_ATTEMPTS) {
            throw platform::PlatformError(std::string("SDL could not reach the display: ") + SDL_GetError());
        }
        SDL_Delay(RETRY_DELAY_MS);
    }
    OpenGamepads();
}

// SDL holds back pad events while it has windows and none of them has the
// focus; its render window stays hidden and unfocused while the start
// window shows, and the pads must work there. Pads are a convenience: the
// game goes on with keyboard and mouse when SDL cannot watch for them.
void Session::OpenGamepads() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::cerr << "tarvex: gamepads are not watched: " << SDL_GetError() << std::endl;
        return;
    }
    gamepadsOpen = true;
    LoadPadMappings();
}

Session::~Session() {
    // GL objects go before the context that owns them.
    texts.reset();
    canvas.reset();
    window.reset();
    if (gamepadsOpen) {
        input.Pads().CloseAll();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

RenderWindow& Session::Window() {
    if (!window) {
        window = std::make_unique<RenderWindow>();
        window->SetScreen(screenIndex);
    }
    return *window;
}

Canvas& Session::Flat() {
    Window();
    if (!canvas) {
        canvas = std::make_unique<Canvas>();
    }
    return *canvas;
}

TextCache& Session::Texts() {
    Window();
    if (!texts) {
        texts = std::make_unique<TextCache>();
    }
    return *texts;
}

void Session::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Take(event);
    }
    if (visibleChanged) {
        PresentVisible();
    }
}

void Session::Take(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        quitRequested = true;
    } else if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                                 event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        // The window took its full-screen size or was uncovered: the
        // picture on it is stale or scaled for the old size.
        visibleChanged = true;
    } else if (event.type == SDL_WINDOWEVENT && window && window->IsWindowed() &&
               (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)) {
        // In a window a round's pointer goes back to the desktop with the
        // focus, and comes back with it; the game's mouse stays captured
        // meanwhile and reads no motion. Full screen keeps it as it was.
        const bool gained = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        if (input.MouseCaptured()) {
            SDL_SetRelativeMouseMode(gained ? SDL_TRUE : SDL_FALSE);
        }
        input.Focus(gained);
    }
    input.Handle(event);
}

std::optional<std::string> Session::NextControl(uint32_t milliseconds) {
    Pump();
    const uint64_t deadline = SDL_GetTicks64() + milliseconds;
    for (uint64_t now = SDL_GetTicks64(); now < deadline && !quitRequested; now = SDL_GetTicks64()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now)) == 0) {
            continue;
        }
        Take(event);
        if (std::optional<std::string> name = PressedControlName(event)) {
            return name;
        }
        if (visibleChanged) {
            PresentVisible();
        }
    }
    return std::nullopt;
}

bool Session::TakeQuitRequest() {
    const bool requested = quitRequested || TakeQuitSignal();
    quitRequested = false;
    return requested;
}

void Session::ChooseScreenAt(int x, int y) {
    screenIndex = 0;
    const SDL_Point point{x, y};
    const int count = SDL_GetNumVideoDisplays();
    for (int index = 0; index < count; ++index) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(index, &bounds) == 0 && SDL_PointInRect(&point, &bounds)) {
            screenIndex = index;
            break;
        }
    }
    if (window) {
        window->SetScreen(screenIndex);
    }
}

void Session::SetVisible(const RenderTarget* picture) {
    visible = picture;
    visibleChanged = false;
}

void Session::PresentVisible() {
    visibleChanged = false;
    if (visible) {
        Window().Present(*visible);
        ++presents;
    }
}

}  // namespace sdlplatform
