#pragma once
// One picture in video memory: an RGBA texture with a framebuffer around it.
// Rows are stored top row first, as the screen and bitmap files count them,
// so pixel (x, y) is texel (x, y) whatever drew it.
#include <cstdint>

#include <epoxy/gl.h>

namespace sdlplatform {

class RenderTarget {
public:
    // rgba: width * height * 4 bytes, top row first, or null for black.
    RenderTarget(int32_t width, int32_t height, const uint8_t* rgba);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Binds the framebuffer for drawing with the given depth renderbuffer
    // (0 for none) attached.
    void BindForDrawing(GLuint depthRenderbuffer);
    GLuint Framebuffer() const { return framebuffer; }
    GLuint Texture() const { return texture; }
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }

private:
    int32_t width;
    int32_t height;
    GLuint texture = 0;
    GLuint framebuffer = 0;
    GLuint attachedDepth = 0;
};

}  // namespace sdlplatform
