#include "engine/platform/sdl/GlDisplay.h"

#include <algorithm>
#include <string>

#include <SDL.h>

#include "engine/platform/DisplayGeometry.h"
#include "engine/platform/sdl/ColorSurface.h"
#include "engine/platform/sdl/DepthSurface.h"
#include "engine/platform/sdl/GlDevice.h"
#include "engine/platform/sdl/Session.h"

using namespace platform;

namespace sdlplatform {

namespace {

constexpr uint32_t PIXEL_FORMAT_STENCIL = 0x4000;

// Rasterisers that run on the processor are offered as the software device.
bool IsSoftwareRenderer(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "SWR", "Software"}) {
        if (renderer.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<RenderTarget> LoadBitmap(const std::string& path) {
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (!loaded) {
        throw PlatformError("bitmap " + path + " could not be loaded: " + SDL_GetError());
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        throw PlatformError("bitmap " + path + " could not be converted: " + SDL_GetError());
    }
    // Converted surfaces are tightly packed: 4 bytes a pixel, no padding.
    auto picture =
        std::make_unique<RenderTarget>(rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels));
    SDL_FreeSurface(rgba);
    return picture;
}

DisplayMode ToDisplayMode(const SDL_DisplayMode& mode) {
    return DisplayMode{mode.w, mode.h, static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format)),
                       mode.refresh_rate};
}

}  // namespace

GlDisplay::GlDisplay(std::shared_ptr<Session> session) : session(std::move(session)) {
    this->session->Window();
}

void GlDisplay::SetCooperativeLevel(int32_t) {
    // The render window is the one window that takes the display; there is
    // nothing to arrange with other programs.
}

void GlDisplay::SetDisplayMode(int32_t width, int32_t height, int32_t) {
    if (width <= 0 || height <= 0) {
        throw PlatformError("a display mode needs a positive width and height");
    }
    session->Window().EnterFullScreen();
    modeWidth = width;
    modeHeight = height;
}

void GlDisplay::RestoreDisplayMode() { session->Window().LeaveFullScreen(); }

// The modes of the program's screen, from the smallest to the largest,
// with the common sizes that fit within its desktop: the video mode is never
// changed, so any size up to the desktop's can be drawn and scaled. X
// servers may list a mode without a size for a moment after a full-screen
// window went away (seen on Xvfb); such an entry is no mode, and the
// desktop's own size always is one.
std::vector<DisplayMode> GlDisplay::GetDisplayModesEnum() {
    const int display = session->ScreenIndex();
    const int count = SDL_GetNumDisplayModes(display);
    if (count < 0) {
        throw PlatformError("SDL_GetNumDisplayModes(" + std::to_string(display) +
                            ") could not list the display modes: " + SDL_GetError());
    }
    std::vector<DisplayMode> modes;
    for (int index = 0; index < count; ++index) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, index, &mode) != 0) {
            throw PlatformError("SDL_GetDisplayMode(" + std::to_string(display) + ", " +
                                std::to_string(index) + ") could not read a display mode: " + SDL_GetError());
        }
        modes.push_back(ToDisplayMode(mode));
    }
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(display, &desktop) != 0) {
        throw PlatformError("SDL_GetDesktopDisplayMode(" + std::to_string(display) +
                            ") could not read the desktop's mode: " + SDL_GetError());
    }
    return OfferedDisplayModes(modes, desktop.w, desktop.h);
}

std::shared_ptr<Surface> GlDisplay::CreateSurface(const SurfaceDesc& desc) {
    if (desc.caps & CAPS_ZBUFFER) {
        return std::make_shared<DepthSurface>(session, desc.width, desc.height);
    }
    if (desc.caps == CAPS_PRIMARY_FLIP_CHAIN) {
        if (modeWidth == 0) {
            throw PlatformError("the visible surface needs a display mode first");
        }
        if (desc.backBufferCount != 1) {
            throw PlatformError("the flip chain has exactly one back buffer");
        }
        auto primary = std::make_shared<ColorSurface>(
            session, std::make_unique<RenderTarget>(modeWidth, modeHeight, nullptr));
        primary->BecomeFlipChain();
        return primary;
    }
    return std::make_shared<ColorSurface>(session,
                                          std::make_unique<RenderTarget>(desc.width, desc.height, nullptr));
}

std::shared_ptr<Surface> GlDisplay::CreateSurfaceFromFile(const std::string& path, const SurfaceDesc&) {
    return std::make_shared<ColorSurface>(session, LoadBitmap(path));
}

std::vector<std::string> GlDisplay::GetDevicesEnum() {
    if (IsSoftwareRenderer(session->Window().Renderer())) {
        return {GUID_RGB_DEVICE};
    }
    return {GUID_RGB_DEVICE, GUID_HAL_DEVICE};
}

void GlDisplay::RequireDevice(const std::string& guid) {
    const std::vector<std::string> devices = GetDevicesEnum();
    if (std::find(devices.begin(), devices.end(), guid) == devices.end()) {
        throw PlatformError("no 3D device " + guid);
    }
}

std::vector<PixelFormat> GlDisplay::GetEnumZBufferFormats(const std::string& guid) {
    RequireDevice(guid);
    return {PixelFormat{PIXEL_FORMAT_ZBUFFER | PIXEL_FORMAT_STENCIL, 24, 8},
            PixelFormat{PIXEL_FORMAT_ZBUFFER, 24, 0}};
}

std::shared_ptr<Device> GlDisplay::CreateDevice(const std::string& guid, Surface& renderTarget) {
    RequireDevice(guid);
    auto* target = dynamic_cast<ColorSurface*>(&renderTarget);
    if (!target) {
        throw PlatformError("a 3D device draws only into a surface with a picture");
    }
    return std::make_shared<GlDevice>(session, target->shared_from_this());
}

}  // namespace sdlplatform
