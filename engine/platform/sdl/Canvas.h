#pragma once
// Flat drawing onto surfaces: tinted text images, lines and scaled copies.
// Coordinates are pixels with (0, 0) at the top-left corner.
#include <cstdint>

#include <epoxy/gl.h>

#include "engine/platform/sdl/ShaderProgram.h"

namespace sdlplatform {

class RenderTarget;
struct TextImage;

class Canvas {
public:
    Canvas();
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // color as 0x00BBGGRR.
    void DrawText(RenderTarget& target, int32_t x, int32_t y, const TextImage& text, uint32_t color);
    void DrawLine(RenderTarget& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color);
    // The whole source scaled over the whole target.
    void Copy(RenderTarget& target, const RenderTarget& source);

private:
    struct Corner {
        float x, y, u, v;
    };

    void Begin(RenderTarget& target, GLuint texture, uint32_t color, bool blend);
    void Submit(GLenum mode, const Corner* corners, int count);

    ShaderProgram program;
    GLint targetSizeLocation = -1;
    GLint tintLocation = -1;
    GLint texturedLocation = -1;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
};

}  // namespace sdlplatform
