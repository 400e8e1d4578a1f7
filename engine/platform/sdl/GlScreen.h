#pragma once
// The screen on OpenGL: the flip chain and every bitmap are offscreen
// pictures at the size the program asked for; the render window shows the
// visible one scaled to the desktop.
#include <memory>

#include "engine/platform/Platform.h"

namespace sdlplatform {

class Session;

class GlScreen : public platform::Screen {
public:
    explicit GlScreen(std::shared_ptr<Session> session);

    std::vector<platform::DisplayMode> ListModes() override;
    std::vector<platform::RendererKind> ListRenderers() override;
    void EnterFullScreen(int32_t width, int32_t height) override;
    void LeaveFullScreen() override;
    void PaceFlips(int32_t framesPerSecond, bool vsync) override;
    std::shared_ptr<platform::Surface> CreateFlipChain() override;
    std::vector<platform::DepthFormat> ListDepthFormats(platform::RendererKind kind) override;
    std::shared_ptr<platform::Surface> LoadBitmap(const std::string& path, platform::BitmapUse use) override;
    std::shared_ptr<platform::Renderer> CreateRenderer(platform::RendererKind kind,
                                                       platform::Surface& target) override;

private:
    void RequireRenderer(platform::RendererKind kind);

    std::shared_ptr<Session> session;
    int32_t modeWidth = 0;
    int32_t modeHeight = 0;
};

}  // namespace sdlplatform
