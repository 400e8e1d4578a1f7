#pragma once
// A surface with a picture: the visible surface and the back buffer of the
// flip chain, an offscreen surface, or a bitmap loaded from a file. Flip
// exchanges the pictures of the visible surface and its back buffer, so
// each object keeps its role, as the engine expects.
#include <memory>

#include <SDL_ttf.h>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/DepthSurface.h"
#include "engine/platform/sdl/RenderTarget.h"

namespace sdlplatform {

class Session;

class ColorSurface : public platform::Surface, public std::enable_shared_from_this<ColorSurface> {
public:
    ColorSurface(std::shared_ptr<Session> session, std::unique_ptr<RenderTarget> picture);
    ~ColorSurface() override;

    // Makes this the visible surface with a back buffer of the same size.
    void BecomeFlipChain();

    // Binds the picture for the 3D device, with the attached z-buffer if any.
    RenderTarget& BindForDrawing();
    const RenderTarget& Picture() const { return *picture; }
    bool HasZBuffer() const { return depth != nullptr; }
    const Session& Owner() const { return *session; }

    std::shared_ptr<platform::Surface> GetAttachedSurface(uint32_t caps) override;
    void AddAttachedSurface(const std::shared_ptr<platform::Surface>& surface) override;
    void SetFont(const platform::FontDesc& font) override;
    void SetForeColor(uint32_t color) override { foreColor = color; }
    uint32_t GetForeColor() const override { return foreColor; }
    void DrawText(int32_t x, int32_t y, const std::string& text) override;
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void Blt(platform::Surface& source) override;
    void Flip() override;
    int32_t Width() const override { return picture->Width(); }
    int32_t Height() const override { return picture->Height(); }

private:
    void Drawn();

    std::shared_ptr<Session> session;
    std::unique_ptr<RenderTarget> picture;
    std::shared_ptr<ColorSurface> backBuffer;
    std::shared_ptr<DepthSurface> depth;
    bool isVisible = false;
    TTF_Font* font = nullptr;
    uint32_t foreColor = platform::COLOR_BLACK;
};

}  // namespace sdlplatform
