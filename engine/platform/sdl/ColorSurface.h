#pragma once
// A surface with a picture: the visible surface and the back buffer of the
// flip chain, or a bitmap loaded from a file. Flip
// exchanges the pictures of the visible surface and its back buffer, so
// each object keeps its role, as the engine expects.
#include <memory>

#include <SDL_ttf.h>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/DepthBuffer.h"
#include "engine/platform/sdl/RenderTarget.h"

namespace sdlplatform {

class Session;

class ColorSurface : public platform::Surface, public std::enable_shared_from_this<ColorSurface> {
public:
    ColorSurface(std::shared_ptr<Session> session, std::unique_ptr<RenderTarget> picture);
    ~ColorSurface() override;

    // Makes this the visible surface with a back buffer of the same size.
    void BecomeFlipChain();

    // Binds the picture for the renderer, with the attached depth buffer if
    // any.
    RenderTarget& BindForDrawing();
    const RenderTarget& Picture() const { return *picture; }
    bool HasDepthBuffer() const { return depth != nullptr; }
    const Session& Owner() const { return *session; }

    std::shared_ptr<platform::Surface> BackBuffer() override;
    void AttachDepthBuffer(const platform::DepthFormat& format) override;
    void SetFont(const platform::FontDesc& font) override;
    void SetTextColor(uint32_t color) override { textColor = color; }
    uint32_t TextColor() const override { return textColor; }
    void DrawText(int32_t x, int32_t y, const std::string& text) override;
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void CopyFrom(platform::Surface& source) override;
    void Flip() override;
    int32_t Width() const override { return picture->Width(); }
    int32_t Height() const override { return picture->Height(); }

private:
    void Drawn();

    std::shared_ptr<Session> session;
    std::unique_ptr<RenderTarget> picture;
    std::shared_ptr<ColorSurface> backBuffer;
    std::unique_ptr<DepthBuffer> depth;
    bool isVisible = false;
    TTF_Font* font = nullptr;
    uint32_t textColor = platform::COLOR_BLACK;
};

}  // namespace sdlplatform
