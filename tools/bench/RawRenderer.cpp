#include "RawRenderer.h"

#include <SDL.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/platform/DisplayGeometry.h"
#include "engine/platform/LightSelection.h"
#include "engine/platform/sdl/LightingShader.h"

namespace bench {

namespace {

constexpr GLuint LIGHT_BINDING = 1;

GLuint Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        throw std::runtime_error(std::string("raw shader: ") + log);
    }
    return shader;
}

float Channel(uint32_t color, int shift) { return static_cast<float>((color >> shift) & 0xFF) / 255.0f; }

}  // namespace

RawRenderer::RawRenderer(int width, int height, const RendererState& renderer,
                         const std::vector<RecordedFrame>& frames)
    : width(width), height(height), frames(frames) {
    CreateProgram();
    CreateTarget();
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    sdlplatform::DescribeVertexLayout();
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, renderer.linearFiltering ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, renderer.linearFiltering ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenBuffers(1, &lightBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, lightBuffer);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(sdlplatform::LightBlock), nullptr, GL_DYNAMIC_DRAW);
    PackLights(frames);
}

RawRenderer::~RawRenderer() {
    glUseProgram(0);
    glBindVertexArray(0);
    glBindSampler(0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteSamplers(1, &sampler);
    glDeleteBuffers(1, &lightBuffer);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depthBuffer);
    glDeleteTextures(1, &colorTexture);
    glDeleteProgram(program);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
}

void RawRenderer::CreateProgram() {
    vertexShader = Compile(GL_VERTEX_SHADER, sdlplatform::LIGHTING_VERTEX_SHADER);
    fragmentShader = Compile(GL_FRAGMENT_SHADER, sdlplatform::LIGHTING_FRAGMENT_SHADER);
    program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        throw std::runtime_error("the raw program did not link");
    }
    viewLocation = glGetUniformLocation(program, "View");
    projectionLocation = glGetUniformLocation(program, "Projection");
    diffuseLocation = glGetUniformLocation(program, "MaterialDiffuse");
    ambientLocation = glGetUniformLocation(program, "MaterialAmbient");
    emissiveLocation = glGetUniformLocation(program, "MaterialEmissive");
    globalAmbientLocation = glGetUniformLocation(program, "GlobalAmbient");
    texturedLocation = glGetUniformLocation(program, "Textured");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "Texture"), 0);
    glUniformBlockBinding(program, glGetUniformBlockIndex(program, sdlplatform::LIGHT_BLOCK_NAME),
                          LIGHT_BINDING);
}

void RawRenderer::CreateTarget() {
    glGenTextures(1, &colorTexture);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("the raw framebuffer is incomplete");
    }
}

// Choosing and packing are set-up work: the game's renderer does them once
// per change of the lights too, a few hundred bytes; the upload stays
// inside the frame.
void RawRenderer::PackLights(const std::vector<RecordedFrame>& recorded) {
    sdlplatform::LightBlock block;
    for (const RecordedFrame& frame : recorded) {
        auto& sets = packedLights.emplace_back();
        for (const RecordedLights& lights : frame.lightSets) {
            // The same lights shade as in the game's renderer.
            sdlplatform::FillLightBlock(platform::SelectShadingLights(lights.states), lights.lights, block);
            const auto* bytes = reinterpret_cast<const unsigned char*>(&block);
            sets.emplace_back(bytes, bytes + block.UsedBytes());
        }
    }
}

void RawRenderer::ApplyDraw(const RecordedFrame& frame, const RecordedDraw& draw,
                            const RecordedDraw* previous) {
    if (!previous || previous->texture != draw.texture) {
        glBindTexture(GL_TEXTURE_2D, draw.texture);
        glUniform1i(texturedLocation, draw.texture != 0);
    }
    if (!previous || std::memcmp(&previous->material, &draw.material, sizeof(MaterialRecord)) != 0) {
        const MaterialRecord& m = draw.material;
        glUniform4f(diffuseLocation, m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a);
        glUniform4f(ambientLocation, m.ambient.r, m.ambient.g, m.ambient.b, m.ambient.a);
        glUniform4f(emissiveLocation, m.emissive.r, m.emissive.g, m.emissive.b, m.emissive.a);
    }
    if (!previous || previous->cullMode != draw.cullMode) {
        if (draw.cullMode == platform::CULL_NONE) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glFrontFace(draw.cullMode == platform::CULL_CLOCKWISE ? GL_CW : GL_CCW);
        }
    }
    if (!previous || previous->lightSet != draw.lightSet) {
        const auto& bytes = packedLights[static_cast<size_t>(&frame - frames.data())][draw.lightSet];
        glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
    }
}

void RawRenderer::Present() {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GL_GetDrawableSize(window, &windowWidth, &windowHeight);
    // Placed on the window as the game's backend places its picture: the
    // largest rectangle of the same shape, black bars around it.
    const platform::Rect fitted = FittedPictureRect(width, height, windowWidth, windowHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    if (fitted.x2 - fitted.x1 != windowWidth || fitted.y2 - fitted.y1 != windowHeight) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBlitFramebuffer(0, 0, width, height, fitted.x1, windowHeight - fitted.y1, fitted.x2,
                      windowHeight - fitted.y2, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(window);
    glFinish();
}

void RawRenderer::DrawFrame(const RecordedFrame* frame) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const uint32_t clear = frame ? frame->clearColor : 0;
    glClearColor(Channel(clear, 16), Channel(clear, 8), Channel(clear, 0), 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (frame) {
        glUseProgram(program);
        glUniformMatrix4fv(viewLocation, 1, GL_FALSE, &frame->view.m[0][0]);
        glUniformMatrix4fv(projectionLocation, 1, GL_FALSE, &frame->projection.m[0][0]);
        glUniform3f(globalAmbientLocation, Channel(frame->ambient, 16), Channel(frame->ambient, 8),
                    Channel(frame->ambient, 0));
        glActiveTexture(GL_TEXTURE0);
        glBindSampler(0, sampler);
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBufferBase(GL_UNIFORM_BUFFER, LIGHT_BINDING, lightBuffer);
        glCullFace(GL_BACK);
        const RecordedDraw* previous = nullptr;
        for (const RecordedDraw& draw : frame->draws) {
            ApplyDraw(*frame, draw, previous);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Vertex) * draw.vertexCount),
                         frame->vertices.data() + draw.firstVertex, GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, draw.vertexCount - draw.vertexCount % 3);
            previous = &draw;
        }
    }
    Present();
}

}  // namespace bench
