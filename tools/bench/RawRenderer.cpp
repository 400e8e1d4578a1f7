/*
 * Draws recorded frames again with plain OpenGL 3.3. The constructor builds the program, the
 * offscreen target and the vertex layout, and turns each light set into bytes ready for upload.
 * DrawFrame then clears the target, passes the frame's draws through ApplyDraw, and ends in
 * Present, which copies the picture to the window. The frame list is held by reference and light
 * bytes are found by a frame's position in it, so the list must outlive the renderer, stay
 * unchanged, and contain every frame drawn. An SDL window's GL context must be current throughout,
 * destruction included.
 */
#include "RawRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/platform/DisplayGeometry.h"

namespace bench {

namespace {

constexpr GLuint LIGHT_BINDING = 1;
// Must equal the array size of L in the vertex shader, since the uniform buffer is sized from it.
constexpr int MAX_LIGHTS = 64;
// Six vec4 of four floats, the Light struct of the shader. Under std140 such a struct has no
// padding, so each light takes 96 bytes.
constexpr int FLOATS_PER_LIGHT = 24;

// The same per-vertex lighting as the game's renderer: global ambient plus
// each light's ambient and diffuse with range, attenuation and spot cone.
const char* VERTEX_SOURCE = R"(#version 330 core
layout(location = 0) in vec3 Position;
layout(location = 1) in vec3 Normal;
layout(location = 2) in vec2 TexCoord;
struct Light { vec4 Diffuse, Ambient, Position, Direction, Attenuation, Cone; };
layout(std140) uniform RawLights { ivec4 Count; Light L[64]; };
uniform mat4 View, Projection;
uniform vec4 MaterialDiffuse, MaterialAmbient, MaterialEmissive;
uniform vec3 GlobalAmbient;
out vec3 Lit;
out vec2 UV;
void main() {
    vec3 ambient = GlobalAmbient;
    vec3 diffuse = vec3(0.0);
    for (int i = 0; i < Count.x; ++i) {
        vec3 toLight = -L[i].Direction.xyz;
        float strength = 1.0;
        if (int(L[i].Position.w) != 3) {
            vec3 offset = L[i].Position.xyz - Position;
            float d = length(offset);
            if (d > L[i].Direction.w) continue;
            toLight = d > 0.0 ? offset / d : vec3(0.0);
            float falloff = dot(L[i].Attenuation.xyz, vec3(1.0, d, d * d));
            strength = falloff > 0.0 ? 1.0 / falloff : 1.0;
            if (int(L[i].Position.w) == 2) {
                float rho = dot(-toLight, L[i].Direction.xyz);
                strength *= rho > L[i].Cone.x ? 1.0 : rho <= L[i].Cone.y ? 0.0
                    : pow((rho - L[i].Cone.y) / (L[i].Cone.x - L[i].Cone.y), L[i].Attenuation.w);
            }
        }
        ambient += L[i].Ambient.rgb * strength;
        diffuse += L[i].Diffuse.rgb * max(0.0, dot(Normal, toLight)) * strength;
    }
    Lit = clamp(MaterialEmissive.rgb + MaterialAmbient.rgb * ambient + MaterialDiffuse.rgb * diffuse, 0.0, 1.0);
    UV = TexCoord;
    vec4 clip = Projection * (View * vec4(Position, 1.0));
    gl_Position = vec4(clip.x, -clip.y, 2.0 * clip.z - clip.w, clip.w);
}
)";

// An untextured draw multiplies the light by white instead of sampling, so its colour is the
// lighting alone. Alpha is written as 1 whatever the texture holds.
const char* FRAGMENT_SOURCE = R"(#version 330 core
in vec3 Lit;
in vec2 UV;
uniform sampler2D Texture;
uniform bool Textured;
out vec4 Color;
void main() { Color = vec4(Lit * (Textured ? texture(Texture, UV).rgb : vec3(1.0)), 1.0); }
)";

// Turns a compile error into an exception carrying the driver's log, cut to fit the buffer; on
// success the caller owns the shader.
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

// Takes one byte of a packed colour as 0 to 1. With 0x00FF8000, shift 16 gives red 1.0, shift 8
// gives green 128/255, about 0.5, and shift 0 gives blue 0.
float Channel(uint32_t color, int shift) { return static_cast<float>((color >> shift) & 0xFF) / 255.0f; }

void Append(std::vector<float>& out, const ColorValue& c) { out.insert(out.end(), {c.r, c.g, c.b, c.a}); }

// Appends exactly FLOATS_PER_LIGHT floats in the order of the shader's Light struct. The spare
// fourth components carry scalars: the type goes in Position.w, the range in Direction.w and the
// spot falloff in Attenuation.w.
void AppendLight(std::vector<float>& out, const LightRecord& light) {
    Vector3 d = light.direction;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A zero direction stays zero rather than being divided by its length, which would put NaN
    // into the lighting.
    if (length > 0.0f) {
        d = Vector3{d.x / length, d.y / length, d.z / length};
    }
    Append(out, light.diffuse);
    Append(out, light.ambient);
    out.insert(out.end(),
               {light.position.x, light.position.y, light.position.z, static_cast<float>(light.type)});
    out.insert(out.end(), {d.x, d.y, d.z, light.range});
    out.insert(out.end(), {light.attenuation0, light.attenuation1, light.attenuation2, light.falloff});
    // The cone angles are full angles, while the shader compares cosines measured from the axis,
    // hence the halving: a theta of 60 degrees is stored as cos 30, about 0.866. Done here, the
    // cosines are not recomputed per vertex.
    out.insert(out.end(), {std::cos(light.theta * 0.5f), std::cos(light.phi * 0.5f), 0.0f, 0.0f});
}

}  // namespace

RawRenderer::RawRenderer(int width, int height, const RendererState& renderer,
                         const std::vector<RecordedFrame>& frames)
    : width(width), height(height), frames(frames) {
    CreateProgram();
    CreateTarget();
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    // Has to be bound before the attribute pointers are set, because each pointer captures the
    // buffer bound at that moment into the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, tu)));
    // While bound to the unit, a sampler object overrides the filter and wrap settings stored in
    // the textures, so the recorded textures need not be altered. Neither minifying filter uses
    // mipmaps.
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, renderer.linearFiltering ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, renderer.linearFiltering ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenBuffers(1, &lightBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, lightBuffer);
    // Room for the 16-byte count header and the full 64 lights, 6160 bytes, so that later uploads
    // of any set fit without reallocating.
    glBufferData(GL_UNIFORM_BUFFER, 16 + MAX_LIGHTS * FLOATS_PER_LIGHT * sizeof(float), nullptr,
                 GL_DYNAMIC_DRAW);
    PackLights(frames);
}

RawRenderer::~RawRenderer() {
    // A program still in use would only be marked for deletion, so the bindings are reset first.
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
    vertexShader = Compile(GL_VERTEX_SHADER, VERTEX_SOURCE);
    fragmentShader = Compile(GL_FRAGMENT_SHADER, FRAGMENT_SOURCE);
    program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        throw std::runtime_error("the raw program did not link");
    }
    // A uniform the linker removed gives -1, which the glUniform calls silently ignore.
    viewLocation = glGetUniformLocation(program, "View");
    projectionLocation = glGetUniformLocation(program, "Projection");
    diffuseLocation = glGetUniformLocation(program, "MaterialDiffuse");
    ambientLocation = glGetUniformLocation(program, "MaterialAmbient");
    emissiveLocation = glGetUniformLocation(program, "MaterialEmissive");
    globalAmbientLocation = glGetUniformLocation(program, "GlobalAmbient");
    texturedLocation = glGetUniformLocation(program, "Textured");
    // glUniform1i writes to the program in use, so this has to come before the texture unit is
    // set.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "Texture"), 0);
    glUniformBlockBinding(program, glGetUniformBlockIndex(program, "RawLights"), LIGHT_BINDING);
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

// Packing is set-up work: the game's renderer does it once per change too,
// which is a few hundred bytes; the upload stays inside the frame.
void RawRenderer::PackLights(const std::vector<RecordedFrame>& recorded) {
    for (const RecordedFrame& frame : recorded) {
        auto& sets = packedLights.emplace_back();
        for (const auto& lights : frame.lightSets) {
            // The renderer shades the most recently registered of the enabled
            // lights, the highest slots, newest first.
            const int count = std::min<int>(static_cast<int>(lights.size()), MAX_LIGHTS);
            // With 70 lights, index 69 is packed first and index 6 last; 0 to 5 are left out.
            std::vector<float> floats;
            for (int i = 0; i < count; ++i) {
                AppendLight(floats, lights[lights.size() - 1 - static_cast<size_t>(i)]);
            }
            // Only the lights present are stored: two lights make 16 + 2 * 96 = 208 bytes. The
            // zeros in the header fill up the ivec4 of which the shader reads just x.
            auto& bytes = sets.emplace_back(16 + floats.size() * sizeof(float));
            const int32_t header[4] = {count, 0, 0, 0};
            std::memcpy(bytes.data(), header, sizeof(header));
            std::memcpy(bytes.data() + 16, floats.data(), floats.size() * sizeof(float));
        }
    }
}

void RawRenderer::ApplyDraw(const RecordedFrame& frame, const RecordedDraw& draw,
                            const RecordedDraw* previous) {
    // With no previous draw, as at the start of a frame, each of the four states is sent, so
    // nothing left over from other GL code is relied on. Textures are bound by their recorded
    // names, which must still exist in this context; name 0 means untextured.
    if (!previous || previous->texture != draw.texture) {
        glBindTexture(GL_TEXTURE_2D, draw.texture);
        glUniform1i(texturedLocation, draw.texture != 0);
    }
    // A bytewise comparison can at worst report a difference that does not matter, which costs one
    // repeated upload but never leaves a stale material.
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
            // The vertex shader negates y, which mirrors the picture and reverses every winding. A
            // triangle that is clockwise on the screen is therefore counter-clockwise to GL, and
            // naming GL_CW the front makes it the culled back face.
            glFrontFace(draw.cullMode == platform::CULL_CLOCKWISE ? GL_CW : GL_CCW);
        }
    }
    if (!previous || previous->lightSet != draw.lightSet) {
        // The frame's index comes from its address, so a copy of a frame must not be passed here.
        const auto& bytes = packedLights[static_cast<size_t>(&frame - frames.data())][draw.lightSet];
        // Overwrites just the start of the buffer. Lights of a longer earlier set may remain
        // behind it, but the shader stops at Count.x.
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
    // The scissor test would clip both the clear and the blit.
    glDisable(GL_SCISSOR_TEST);
    // The window is cleared only when the picture leaves part of it uncovered.
    if (fitted.x2 - fitted.x1 != windowWidth || fitted.y2 - fitted.y1 != windowHeight) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The target holds the picture upside down, its top row at y 0, so the destination runs from
    // high to low y. With fitted y from 60 to 540 in a window 600 high, row 0 lands at 540 and the
    // last at 60, which turns it upright.
    glBlitFramebuffer(0, 0, width, height, fitted.x1, windowHeight - fitted.y1, fitted.x2,
                      windowHeight - fitted.y2, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(window);
    // Waits for the GPU, so that a caller's clock around DrawFrame includes the drawing and not
    // just the issuing of commands.
    glFinish();
}

void RawRenderer::DrawFrame(const RecordedFrame* frame) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // Other code may share this context, so the state is set anew every frame. The clear below
    // also depends on it: scissor and the colour and depth masks limit what glClear writes.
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
        // Sent untransposed: m[i] becomes column i of the shader's matrix, which multiplies a
        // column vector.
        glUniformMatrix4fv(viewLocation, 1, GL_FALSE, &frame->view.m[0][0]);
        glUniformMatrix4fv(projectionLocation, 1, GL_FALSE, &frame->projection.m[0][0]);
        glUniform3f(globalAmbientLocation, Channel(frame->ambient, 16), Channel(frame->ambient, 8),
                    Channel(frame->ambient, 0));
        glActiveTexture(GL_TEXTURE0);
        glBindSampler(0, sampler);
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        // This also sets the general GL_UNIFORM_BUFFER binding, the one ApplyDraw uploads through.
        glBindBufferBase(GL_UNIFORM_BUFFER, LIGHT_BINDING, lightBuffer);
        glCullFace(GL_BACK);
        const RecordedDraw* previous = nullptr;
        for (const RecordedDraw& draw : frame->draws) {
            ApplyDraw(*frame, draw, previous);
            // Replaces the buffer's whole storage, so the driver need not wait for the draw before
            // to finish with it. The draw's vertices then start at 0, not at firstVertex.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Vertex) * draw.vertexCount),
                         frame->vertices.data() + draw.firstVertex, GL_STREAM_DRAW);
            // Rounds down to whole triangles: 10 vertices draw 9.
            glDrawArrays(GL_TRIANGLES, 0, draw.vertexCount - draw.vertexCount % 3);
            previous = &draw;
        }
    }
    Present();
}

}  // namespace bench
