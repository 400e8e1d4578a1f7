#include "engine/platform/sdl/RenderWindow.h"

#include <epoxy/gl.h>

#include "engine/Failure.h"
#include "engine/platform/DisplayGeometry.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/RenderTarget.h"

namespace sdlplatform {

namespace {

constexpr int INITIAL_WIDTH = 640;
constexpr int INITIAL_HEIGHT = 480;

[[noreturn]] void Refuse(const std::string& what) {
    throw platform::PlatformError(what + ": " + SDL_GetError());
}

// The start window's icon, from beside the program (the folder SDL finds
// through /proc/self/exe, as the program does); none when it is missing.
void SetIcon(SDL_Window* window) {
    char* base = SDL_GetBasePath();
    if (!base) {
        return;
    }
    SDL_Surface* icon = SDL_LoadBMP((std::string(base) + platform::WINDOW_ICON_FILE).c_str());
    SDL_free(base);
    if (icon) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

}  // namespace

RenderWindow::RenderWindow() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Depth lives in the offscreen pictures; the window only shows them.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    window = SDL_CreateWindow("Tarvex", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, INITIAL_WIDTH,
                              INITIAL_HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (!window) {
        Refuse("the render window could not be created");
    }
    SetIcon(window);
    context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        Refuse("no OpenGL 3.3 context");
    }
    // Flip waits for the display only with vsync. Some drivers refuse to change the
    // interval; their default is then what we get, which is not a failure.
    SDL_GL_SetSwapInterval(0);
}

RenderWindow::~RenderWindow() {
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
}

// A window not yet full screen is moved onto the chosen display first, so
// that showing it and making it full screen both happen there.
void RenderWindow::PlaceOnScreen() {
    if (!fullScreen) {
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(screen),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(screen));
    }
}

void RenderWindow::Show() {
    PlaceOnScreen();
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
}

void RenderWindow::UseWindow(int width, int height) {
    windowed = true;
    windowWidth = width;
    windowHeight = height;
}

// Full screen covers the display the window stands on; a window takes its
// size and a border the desktop moves it by, on the same display.
void RenderWindow::EnterFullScreen(int pictureWidth, int pictureHeight) {
    if (windowed) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowResizable(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowWidth > 0 ? windowWidth : pictureWidth,
                          windowHeight > 0 ? windowHeight : pictureHeight);
        Show();
        return;
    }
    PlaceOnScreen();
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Refuse("full screen was refused");
    }
    fullScreen = true;
    Show();
}

void RenderWindow::LeaveFullScreen() {
    if (fullScreen && SDL_SetWindowFullscreen(window, 0) != 0) {
        Refuse("leaving full screen was refused");
    }
    fullScreen = false;
    SDL_HideWindow(window);
}

void RenderWindow::Present(const RenderTarget& picture) {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    const platform::Rect fitted = FittedPictureRect(picture.Width(), picture.Height(), width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    if (fitted.x2 - fitted.x1 != width || fitted.y2 - fitted.y1 != height) {
        // Black bars beside or above and below the picture.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The picture is stored top row first, the window bottom row first.
    glBlitFramebuffer(0, 0, picture.Width(), picture.Height(), fitted.x1, height - fitted.y1, fitted.x2,
                      height - fitted.y2, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    flipPace.Wait();
    SDL_GL_SwapWindow(window);
}

void RenderWindow::PaceFlips(int32_t framesPerSecond, bool vsync) {
    flipPace.SetPeriod(platform::FlipPeriod(framesPerSecond));
    // Some drivers refuse to change the interval; theirs is then what we
    // get, which is not a failure.
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

std::string RenderWindow::Renderer() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer ? renderer : "";
}

}  // namespace sdlplatform
