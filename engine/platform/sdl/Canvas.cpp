/*
 * Draws tinted pictures, lines and scaled copies onto a RenderTarget with one shader and one small
 * vertex buffer. A draw has two steps: Begin binds the target and sets the state, then Submit
 * sends the corners and draws them. Corners are in target pixels, and the vertex shader divides
 * them by the target's size, so callers never deal in device coordinates.
 */
#include "engine/platform/sdl/Canvas.h"

#include <cstddef>

#include "engine/platform/sdl/PackedColor.h"
#include "engine/platform/sdl/RenderTarget.h"
#include "engine/platform/sdl/TextCache.h"

namespace sdlplatform {

namespace {

// The vertex buffer is sized by this, so a shape with more corners needs it raised.
constexpr int MAX_CORNERS = 4;

// Surfaces keep their top row first in memory, and window row 0 is the
// bottom of normalised device space, so pixel y maps to -1 upwards.
const char* VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec2 Pixel;
layout(location = 1) in vec2 TexCoord;
uniform vec2 TargetSize;
out vec2 FragTexCoord;
void main() {
    FragTexCoord = TexCoord;
    gl_Position = vec4(Pixel / TargetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* FRAGMENT_SHADER = R"(#version 330 core
in vec2 FragTexCoord;
uniform sampler2D Image;
uniform vec4 Tint;
uniform bool Textured;
out vec4 Color;
void main() {
    Color = Textured ? texture(Image, FragTexCoord) * Tint : Tint;
}
)";

}  // namespace

// Needs a current GL context. The vertex array records both attribute layouts together with the
// buffer bound at that moment, so the buffer must be bound before the pointers are set.
Canvas::Canvas() : program(VERTEX_SHADER, FRAGMENT_SHADER) {
    targetSizeLocation = program.Uniform("TargetSize");
    tintLocation = program.Uniform("Tint");
    texturedLocation = program.Uniform("Textured");
    program.Use();
    // A sampler uniform takes a texture unit number; 0 matches the GL_TEXTURE0 that Begin selects.
    // The program has to be in use before this call.
    glUniform1i(program.Uniform("Image"), 0);

    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(Corner) * MAX_CORNERS, nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Corner),
                          reinterpret_cast<void*>(offsetof(Corner, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Corner),
                          reinterpret_cast<void*>(offsetof(Corner, u)));
}

Canvas::~Canvas() {
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

// A texture of 0 means a plain shape in the tint alone. Later drawing may leave other state
// behind, so this runs before each Submit.
void Canvas::Begin(RenderTarget& target, GLuint texture, uint32_t color, bool blend) {
    target.BindForDrawing(0);
    glViewport(0, 0, target.Width(), target.Height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    if (blend) {
        glEnable(GL_BLEND);
        // Colour is mixed by the picture's alpha while the target's own alpha is kept: white at
        // alpha 0.25 over black gives 0.25 grey.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    } else {
        glDisable(GL_BLEND);
    }
    program.Use();
    glUniform2f(targetSizeLocation, static_cast<float>(target.Width()), static_cast<float>(target.Height()));
    glUniform4f(tintLocation, ColorChannel(color, 0), ColorChannel(color, 8), ColorChannel(color, 16), 1.0f);
    glUniform1i(texturedLocation, texture != 0);
    glActiveTexture(GL_TEXTURE0);
    // A sampler object left on the unit, such as the one GlDevice binds, would override the
    // texture's own filtering.
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vertexArray);
}

// Count must not exceed MAX_CORNERS. The array buffer binding is not part of the vertex array's
// state, so it is bound again here.
void Canvas::Submit(GLenum mode, const Corner* corners, int count) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(Corner) * count), corners);
    glDrawArrays(mode, 0, count);
}

void Canvas::DrawText(RenderTarget& target, int32_t x, int32_t y, const TextImage& text, uint32_t color) {
    Begin(target, text.texture, color, true);
    const auto left = static_cast<float>(x);
    const auto top = static_cast<float>(y);
    const float right = left + static_cast<float>(text.width);
    const float bottom = top + static_cast<float>(text.height);
    // Strip order: the first three corners make one triangle, the last three the other. At x = 10,
    // a text 30 wide spans 10 to 40.
    const Corner corners[MAX_CORNERS] = {
        {left, top, 0, 0}, {right, top, 1, 0}, {left, bottom, 0, 1}, {right, bottom, 1, 1}};
    Submit(GL_TRIANGLE_STRIP, corners, MAX_CORNERS);
}

void Canvas::DrawLine(RenderTarget& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    Begin(target, 0, color, false);
    // Through pixel centres, so a line lights the pixels it names.
    const Corner ends[2] = {{static_cast<float>(x1) + 0.5f, static_cast<float>(y1) + 0.5f, 0, 0},
                            {static_cast<float>(x2) + 0.5f, static_cast<float>(y2) + 0.5f, 0, 0}};
    Submit(GL_LINES, ends, 2);
}

void Canvas::Copy(RenderTarget& target, const RenderTarget& source) {
    // A white tint leaves the colours as they are, and without blending the source replaces what
    // was there, alpha included.
    Begin(target, source.Texture(), 0xFFFFFF, false);
    const auto width = static_cast<float>(target.Width());
    const auto height = static_cast<float>(target.Height());
    const Corner corners[MAX_CORNERS] = {
        {0, 0, 0, 0}, {width, 0, 1, 0}, {0, height, 0, 1}, {width, height, 1, 1}};
    Submit(GL_TRIANGLE_STRIP, corners, MAX_CORNERS);
}

}  // namespace sdlplatform
