#pragma once
// The recorded frames drawn again straight through OpenGL, with no engine,
// game or text overlay in between: what OpenGL itself needs for the same
// picture. Like the game it draws into an offscreen picture of the game's
// size with a depth buffer, uploads each draw's vertices on their own, changes
// texture, material, cull mode and lights only when they differ from the
// draw before, lights per vertex the same way, and then scales the picture
// onto the window and swaps. Without a frame it only clears, copies and
// swaps: the floor of any frame at that size.
#include <vector>

#include <epoxy/gl.h>

#include "DrawRecorder.h"

namespace bench {

class RawRenderer {
public:
    RawRenderer(int width, int height, const RendererState& renderer,
                const std::vector<RecordedFrame>& frames);
    ~RawRenderer();
    RawRenderer(const RawRenderer&) = delete;
    RawRenderer& operator=(const RawRenderer&) = delete;

    // One whole frame, finished on the GPU when it returns. Null: the floor.
    void DrawFrame(const RecordedFrame* frame);

private:
    struct Material {
        GLfloat diffuse[4], ambient[4], emissive[4];
    };

    void CreateProgram();
    void CreateTarget();
    void PackLights(const std::vector<RecordedFrame>& frames);
    void ApplyDraw(const RecordedFrame& frame, const RecordedDraw& draw, const RecordedDraw* previous);
    void Present();

    int width;
    int height;
    GLuint program = 0;
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    GLint viewLocation = -1, projectionLocation = -1, diffuseLocation = -1, ambientLocation = -1,
          emissiveLocation = -1, globalAmbientLocation = -1, texturedLocation = -1;
    GLuint colorTexture = 0;
    GLuint depthBuffer = 0;
    GLuint framebuffer = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint lightBuffer = 0;
    GLuint sampler = 0;
    // Per frame, per light set: the light block's bytes as uploaded.
    std::vector<std::vector<std::vector<unsigned char>>> packedLights;
    const std::vector<RecordedFrame>& frames;
};

}  // namespace bench
