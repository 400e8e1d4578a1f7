#pragma once
// A z-buffer: depth storage that a colour surface draws with once attached.
// It holds no picture, so picture operations on it are refused.
#include <memory>

#include <epoxy/gl.h>

#include "engine/platform/Platform.h"

namespace sdlplatform {

class Session;

class DepthSurface : public platform::Surface {
public:
    DepthSurface(std::shared_ptr<Session> session, int32_t width, int32_t height);
    ~DepthSurface() override;

    GLuint Renderbuffer() const { return renderbuffer; }

    std::shared_ptr<platform::Surface> GetAttachedSurface(uint32_t caps) override;
    void AddAttachedSurface(const std::shared_ptr<platform::Surface>& surface) override;
    void SetFont(const platform::FontDesc& font) override;
    void SetForeColor(uint32_t color) override;
    uint32_t GetForeColor() const override;
    void DrawText(int32_t x, int32_t y, const std::string& text) override;
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void Blt(platform::Surface& source) override;
    void Flip() override;
    int32_t Width() const override { return width; }
    int32_t Height() const override { return height; }

private:
    std::shared_ptr<Session> session;
    int32_t width;
    int32_t height;
    GLuint renderbuffer = 0;
};

}  // namespace sdlplatform
