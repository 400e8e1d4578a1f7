#pragma once
// The display on OpenGL: the flip chain and every other surface are
// offscreen pictures at the size the program asked for; the render window
// shows the visible one scaled to the desktop.
#include <memory>

#include "engine/platform/Platform.h"

namespace sdlplatform {

class Session;

class GlDisplay : public platform::Display {
public:
    explicit GlDisplay(std::shared_ptr<Session> session);

    void SetCooperativeLevel(int32_t flags) override;
    void SetDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel) override;
    void RestoreDisplayMode() override;
    std::vector<platform::DisplayMode> GetDisplayModesEnum() override;
    std::shared_ptr<platform::Surface> CreateSurface(const platform::SurfaceDesc& desc) override;
    std::shared_ptr<platform::Surface> CreateSurfaceFromFile(const std::string& path,
                                                             const platform::SurfaceDesc& desc) override;
    std::vector<std::string> GetDevicesEnum() override;
    std::vector<platform::PixelFormat> GetEnumZBufferFormats(const std::string& guid) override;
    std::shared_ptr<platform::Device> CreateDevice(const std::string& guid,
                                                   platform::Surface& renderTarget) override;

private:
    void RequireDevice(const std::string& guid);

    std::shared_ptr<Session> session;
    int32_t modeWidth = 0;
    int32_t modeHeight = 0;
};

}  // namespace sdlplatform
