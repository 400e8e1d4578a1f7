/*
 * Carries out the engine's 3D device calls with OpenGL on one target surface. Most setters only
 * store state or hand it to the lighting program, and DrawPrimitive applies it through
 * ApplyDrawState, uploads the vertices and draws. Target, viewport and switches are set again for
 * each draw, because the flat canvas changes them in between. Lights are sent only after one has
 * changed.
 */
#include "engine/platform/sdl/GlDevice.h"

#include <cstddef>

#include "engine/platform/sdl/ColorSurface.h"
#include "engine/platform/sdl/PackedColor.h"
#include "engine/platform/sdl/Session.h"

using namespace platform;

namespace sdlplatform {

namespace {

constexpr uint32_t PIXEL_FORMAT_RGB_ALPHA = 0x41;

// Any value other than linear falls back to nearest.
GLint Filter(int32_t value) { return value == TEXTUREFILTER_LINEAR ? GL_LINEAR : GL_NEAREST; }

}  // namespace

// Needs a current GL context. The vertex array ties the attribute layout to vertexBuffer, which
// gets its storage only at the first Upload.
GlDevice::GlDevice(std::shared_ptr<Session> session, std::shared_ptr<ColorSurface> target)
    : session(std::move(session)), target(std::move(target)) {
    // Starts as the whole target with the full depth range. The member is read because the
    // parameter has been moved from.
    viewport = Viewport{0, 0, this->target->Width(), this->target->Height(), 0.0f, 1.0f};

    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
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

    // Point sampling until the engine asks for linear, as on the old device.
    glGenSamplers(1, &sampler);
    // A sampler object overrides the settings stored in a texture, so one set of filters serves
    // whichever texture is bound.
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

GlDevice::~GlDevice() {
    glDeleteSamplers(1, &sampler);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

// The far edges may touch the target's but not pass them: on a target 640 wide, x = 600 with width
// 40 is accepted and width 41 refused. A refused viewport leaves the old one in force.
void GlDevice::SetViewport(const Viewport& newViewport) {
    if (newViewport.width <= 0 || newViewport.height <= 0 || newViewport.x < 0 || newViewport.y < 0 ||
        newViewport.x + newViewport.width > target->Width() ||
        newViewport.y + newViewport.height > target->Height()) {
        throw PlatformError("the viewport lies outside the render target");
    }
    viewport = newViewport;
}

void GlDevice::SetTextureStageState(int32_t stage, int32_t state, int32_t value) {
    if (stage != 0) {
        throw PlatformError("only texture stage 0 exists");
    }
    // States other than the two filters are ignored without an error.
    if (state == TEXTURESTAGE_MAGFILTER) {
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, Filter(value));
    } else if (state == TEXTURESTAGE_MINFILTER) {
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, Filter(value));
    }
}

void GlDevice::SetRenderState(int32_t state, uint32_t value) {
    if (state == RENDERSTATE_CULLMODE) {
        // Refused here, since ApplyDrawState treats whatever is neither none nor clockwise as
        // counterclockwise.
        if (value < CULL_NONE || value > CULL_COUNTERCLOCKWISE) {
            throw PlatformError("unknown cull mode");
        }
        cullMode = value;
    } else if (state == RENDERSTATE_AMBIENT) {
        program.SetAmbient(value);
    }
}

void GlDevice::SetTransform(int32_t type, const Matrix& matrix) {
    if (type == TRANSFORM_VIEW) {
        program.SetView(matrix);
    } else if (type == TRANSFORM_PROJECTION) {
        program.SetProjection(matrix);
    } else {
        throw PlatformError("only the view and projection transforms are used");
    }
}

// Grows the list to reach the index: asking for slot 5 when two exist makes six. Growing may move
// the slots, so references and pointers taken earlier must not be kept.
GlDevice::LightSlot& GlDevice::Slot(int32_t index) {
    if (index < 0) {
        throw PlatformError("negative light slot");
    }
    if (static_cast<size_t>(index) >= lights.size()) {
        lights.resize(static_cast<size_t>(index) + 1);
    }
    return lights[static_cast<size_t>(index)];
}

void GlDevice::SetLight(int32_t index, const LightRecord& light) {
    LightSlot& slot = Slot(index);
    slot.light = light;
    slot.isSet = true;
    // The upload waits for the next draw, so several changes in a row cost one.
    lightsChanged = true;
}

LightRecord GlDevice::GetLight(int32_t index) {
    // Does not go through Slot, because a query must not grow the list. A slot that was only
    // enabled exists but holds no light yet, hence the isSet test.
    if (index < 0 || static_cast<size_t>(index) >= lights.size() ||
        !lights[static_cast<size_t>(index)].isSet) {
        throw PlatformError("the light slot has never been set");
    }
    return lights[static_cast<size_t>(index)].light;
}

void GlDevice::LightEnable(int32_t index, bool on) {
    Slot(index).enabled = on;
    lightsChanged = true;
}

bool GlDevice::GetLightEnable(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= lights.size()) {
        throw PlatformError("the light slot has never been used");
    }
    return lights[static_cast<size_t>(index)].enabled;
}

void GlDevice::SetMaterial(const MaterialRecord& material) { program.SetMaterial(material); }

// An empty pointer turns texturing off. Otherwise the device shares ownership, so the surface
// lives at least until another texture is set.
void GlDevice::SetTexture(int32_t stage, const std::shared_ptr<Surface>& newTexture) {
    if (stage != 0) {
        throw PlatformError("only texture stage 0 exists");
    }
    if (!newTexture) {
        texture.reset();
        return;
    }
    auto picture = std::dynamic_pointer_cast<ColorSurface>(newTexture);
    if (!picture) {
        throw PlatformError("a texture must be a surface with a picture");
    }
    texture = std::move(picture);
}

std::vector<PixelFormat> GlDevice::GetTextureFormatsEnum() {
    return {PixelFormat{PIXEL_FORMAT_RGB_ALPHA, 0, 0}};
}

// The flag only keeps BeginScene and EndScene in turn; Clear and DrawPrimitive do not consult it.
void GlDevice::BeginScene() {
    if (inScene) {
        throw PlatformError("the scene has already begun");
    }
    inScene = true;
}

void GlDevice::EndScene() {
    if (!inScene) {
        throw PlatformError("no scene has begun");
    }
    inScene = false;
}

// Goes through the surface, which attaches its depth buffer and reports the change if it is
// visible. The viewport follows because the canvas sets its own.
void GlDevice::BindTarget() {
    target->BindForDrawing();
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glDepthRange(viewport.minZ, viewport.maxZ);
}

void GlDevice::Clear(const std::vector<Rect>& rects, uint32_t flags, uint32_t color, float z, uint32_t) {
    if ((flags & CLEAR_ZBUFFER) && !target->HasZBuffer()) {
        throw PlatformError("there is no z-buffer to clear");
    }
    BindTarget();
    GLbitfield mask = 0;
    if (flags & CLEAR_TARGET) {
        mask |= GL_COLOR_BUFFER_BIT;
        // Red sits in bits 16 to 23 here and blue in the lowest byte, the reverse of the canvas's
        // text colours: 0x00FF0000 is red.
        glClearColor(ColorChannel(color, 16), ColorChannel(color, 8), ColorChannel(color, 0),
                     ColorChannel(color, 24));
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    if (flags & CLEAR_ZBUFFER) {
        mask |= GL_DEPTH_BUFFER_BIT;
        glClearDepth(z);
        // Clearing obeys the write masks, so depth writing must be on or the clear would have no
        // effect.
        glDepthMask(GL_TRUE);
    }
    // Surfaces keep their top row first, so rectangle rows are framebuffer
    // rows as they stand.
    glEnable(GL_SCISSOR_TEST);
    // An empty list clears nothing. The viewport does not limit glClear, so the rectangles alone
    // decide the area.
    for (const Rect& rect : rects) {
        // The second corner is exclusive: x1 = 10 and x2 = 110 clear 100 columns, 10 to 109.
        glScissor(rect.x1, rect.y1, rect.x2 - rect.x1, rect.y2 - rect.y1);
        glClear(mask);
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlDevice::UploadLightsIfChanged() {
    if (!lightsChanged) {
        return;
    }
    // Slots are handed out in order, so the highest numbers are the most
    // recently registered lights: when more are enabled than the program
    // shades, those are the ones kept (the current game's flash among them).
    enabledLights.clear();
    // Walks from the highest slot down. If slots 0 to 4 were enabled and there were room for
    // three, 4, 3 and 2 would be taken.
    for (auto slot = lights.rbegin(); slot != lights.rend(); ++slot) {
        if (enabledLights.size() == LightingProgram::MAX_LIGHTS) {
            break;
        }
        if (slot->enabled) {
            // Points into lights, which may move when Slot grows it, so the list is rebuilt for
            // each upload.
            enabledLights.push_back(&slot->light);
        }
    }
    program.SetLights(enabledLights);
    lightsChanged = false;
}

// The pictures are stored top row first, which mirrors the screen in
// OpenGL's window space: a triangle clockwise on the screen is counter-
// clockwise there.
void GlDevice::ApplyDrawState() {
    BindTarget();
    glEnable(GL_DEPTH_TEST);
    // At equal depth the later draw wins, so a surface drawn again in the same place still shows.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    if (cullMode == CULL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // To cull clockwise, GL_CW is named the front: a triangle clockwise on the screen is
        // counterclockwise to OpenGL, so it counts as a back face and is dropped.
        glFrontFace(cullMode == CULL_CLOCKWISE ? GL_CW : GL_CCW);
    }
    program.Use();
    UploadLightsIfChanged();
    program.SetTextured(texture != nullptr);
    glActiveTexture(GL_TEXTURE0);
    // The picture is looked up at each draw, since a flip may have given the surface another one.
    glBindTexture(GL_TEXTURE_2D, texture ? texture->Picture().Texture() : 0);
    // Bound for each draw because the canvas takes the sampler off this unit.
    glBindSampler(0, sampler);
    glBindVertexArray(vertexArray);
}

// One buffer serves every draw: orphaned and refilled, grown only when a
// draw is larger than any before.
void GlDevice::Upload(const Vertex* vertices, int32_t count) {
    const auto size = static_cast<GLsizeiptr>(sizeof(Vertex) * static_cast<size_t>(count));
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Capacity is in bytes and never shrinks: draws of 300, 30 and 600 vertices leave room for
    // 300, 300 and 600.
    if (size > vertexCapacity) {
        vertexCapacity = size;
    }
    // Fresh storage lets the driver finish earlier draws from the old contents without making this
    // one wait.
    glBufferData(GL_ARRAY_BUFFER, vertexCapacity, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, size, vertices);
}

void GlDevice::DrawPrimitive(int32_t primitiveType, uint32_t vertexFormat, const Vertex* vertices,
                             int32_t count) {
    // The attribute layout set in the constructor fits only this vertex format.
    if (primitiveType != PRIMITIVE_TRIANGLELIST || vertexFormat != VERTEX_FORMAT_POSITION_NORMAL_TEX1) {
        throw PlatformError("only triangle lists of position, normal and one texture coordinate are drawn");
    }
    // Too few for a triangle. This comes before the pointer test, so a null pointer with a count
    // of 0 is accepted.
    if (count < 3) {
        return;
    }
    if (!vertices) {
        throw PlatformError("no vertices to draw");
    }
    ApplyDrawState();
    Upload(vertices, count);
    // Leaves out an unfinished last triangle: of 8 vertices, 6 are drawn as two triangles.
    glDrawArrays(GL_TRIANGLES, 0, count - count % 3);
}

}  // namespace sdlplatform
