#pragma once
// The focus window `RenderForm` and its OpenGL context. It starts hidden.
// "Full screen" is a borderless window covering the desktop with the picture
// scaled onto it: the video mode itself is never changed, so a program that
// dies cannot leave the desktop in a wrong mode.
#include <cstdint>
#include <string>

#include <SDL.h>

#include "engine/platform/StepPace.h"

namespace sdlplatform {

class RenderTarget;

class RenderWindow {
public:
    RenderWindow();
    ~RenderWindow();
    RenderWindow(const RenderWindow&) = delete;
    RenderWindow& operator=(const RenderWindow&) = delete;

    // The SDL display the window shows on; it moves there when it next
    // shows or goes full screen.
    void SetScreen(int displayIndex) { screen = displayIndex; }
    void Show();
    // Full screen, or in a window the window shown at its size; the
    // picture's size is the window's when UseWindow gave none.
    void EnterFullScreen(int pictureWidth, int pictureHeight);
    // A movable window of that size (0: the picture's) from the next
    // EnterFullScreen on.
    void UseWindow(int width, int height);
    bool IsWindowed() const { return windowed; }
    // Leaves full screen and hides the window.
    void LeaveFullScreen();
    bool IsFullScreen() const { return fullScreen; }
    // Scales the picture to the largest rectangle of its own aspect ratio
    // that fits the window, centred on black, and shows it.
    void Present(const RenderTarget& picture);
    // The player's frame-rate cap (platform::Screen::PaceFlips): Present
    // sleeps, by the steady clock, until the flip period (StepPace.h) has
    // passed since the previous one; with vsync the swap also waits for
    // the display's refresh.
    void PaceFlips(int32_t framesPerSecond, bool vsync);
    // GL_RENDERER of the context, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    std::string Renderer() const;

private:
    void PlaceOnScreen();

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullScreen = false;
    bool windowed = false;
    int windowWidth = 0;
    int windowHeight = 0;
    int screen = 0;
    platform::StepPace flipPace{platform::RealSteadyTime(), platform::FlipPeriod(0)};
};

}  // namespace sdlplatform
