/*
 * Draws lit triangle lists into a ColorSurface with OpenGL and clears parts of it. Viewport, cull
 * mode, texture and lights are only stored when set, and reach OpenGL at the next draw; material,
 * ambient light and matrices go straight to the lighting program. DrawTriangles first applies the
 * whole state, which binds the target and sends changed lights, then refills the vertex buffer and
 * draws. Construction, drawing and destruction all issue OpenGL calls, so they need a current
 * context.
 */
#include "engine/platform/sdl/GlRenderer.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/platform/sdl/ColorSurface.h"
#include "engine/platform/sdl/PackedColor.h"
#include "engine/platform/sdl/Session.h"

using namespace platform;

namespace sdlplatform {

GlRenderer::GlRenderer(std::shared_ptr<Session> session, std::shared_ptr<ColorSurface> target)
    : session(std::move(session)), target(std::move(target)) {
    // The parameter has been moved from by now, so the size must come from the member. Until
    // SetViewport is called the viewport covers the whole target with the full depth range.
    viewport = Viewport{0, 0, this->target->Width(), this->target->Height(), 0.0f, 1.0f};

    glGenVertexArrays(1, &vertexArray);
    // The vertex array records the attribute setup below, and each glVertexAttribPointer also
    // records the buffer bound at that moment. Both must therefore be bound first; ApplyDrawState
    // later restores the whole layout by binding the vertex array alone.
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

    // Point sampling until the engine asks for linear filtering.
    glGenSamplers(1, &sampler);
    // A new sampler's minifying filter expects mipmaps, and a texture without them would count as
    // incomplete, so the filter is set explicitly.
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// The body runs before the members are released, so the session and target are still held while
// these names are deleted.
GlRenderer::~GlRenderer() {
    glDeleteSamplers(1, &sampler);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

// Stores the viewport for BindTarget to apply. It may touch the target's edge but not cross it: on
// a target 640 wide, x 600 with width 40 passes and width 41 throws. A rejected viewport leaves
// the former one in place.
void GlRenderer::SetViewport(const Viewport& newViewport) {
    if (newViewport.width <= 0 || newViewport.height <= 0 || newViewport.x < 0 || newViewport.y < 0 ||
        newViewport.x + newViewport.width > target->Width() ||
        newViewport.y + newViewport.height > target->Height()) {
        throw PlatformError("the viewport lies outside the render target");
    }
    viewport = newViewport;
}

// Changes the one sampler shared by all draws, so it holds for whichever texture is set, now or
// later. Nothing here switches back to point sampling.
void GlRenderer::SetLinearFiltering() {
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

void GlRenderer::SetAmbientLight(uint32_t color) { program.SetAmbient(color); }

void GlRenderer::SetCullMode(uint32_t mode) {
    if (mode < CULL_NONE || mode > CULL_COUNTERCLOCKWISE) {
        throw PlatformError("unknown cull mode " + std::to_string(mode));
    }
    cullMode = mode;
}

// Whatever is not View becomes the projection, so a further kind would need a branch of its own.
void GlRenderer::SetTransform(TransformKind kind, const Matrix& matrix) {
    if (kind == TransformKind::View) {
        program.SetView(matrix);
    } else {
        program.SetProjection(matrix);
    }
}

// Finds a slot for writing and creates it if needed: asking for slot 5 when two exist makes six.
// Growing can move the records and leave the pointers in enabledLights dangling, so each caller
// sets lightsChanged, which has the list rebuilt before the next draw uses it.
GlRenderer::LightSlot& GlRenderer::Slot(int32_t slot) {
    if (slot < 0) {
        throw PlatformError("negative light slot");
    }
    if (static_cast<size_t>(slot) >= lights.size()) {
        lights.resize(static_cast<size_t>(slot) + 1);
    }
    return lights[static_cast<size_t>(slot)];
}

// Finds a slot for reading and never grows the vector. A slot skipped over by a higher one still
// passes: after SetLight(5), IsLightEnabled(2) answers false, while GetLight(2) throws because
// nothing was set there.
const GlRenderer::LightSlot& GlRenderer::UsedSlot(int32_t slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= lights.size()) {
        throw PlatformError("the light slot has never been used");
    }
    return lights[static_cast<size_t>(slot)];
}

void GlRenderer::SetLight(int32_t slot, const LightRecord& light) {
    LightSlot& entry = Slot(slot);
    entry.light = light;
    entry.isSet = true;
    lightsChanged = true;
}

LightRecord GlRenderer::GetLight(int32_t slot) {
    const LightSlot& entry = UsedSlot(slot);
    if (!entry.isSet) {
        throw PlatformError("the light slot has never been set");
    }
    return entry.light;
}

// The switch is kept apart from the light record, so replacing the light with SetLight leaves the
// slot on or off as it was.
void GlRenderer::EnableLight(int32_t slot, bool on) {
    Slot(slot).enabled = on;
    lightsChanged = true;
}

bool GlRenderer::IsLightEnabled(int32_t slot) { return UsedSlot(slot).enabled; }

// Pinning gives priority only; a pinned slot must also be enabled to be shaded.
void GlRenderer::PinLight(int32_t slot, bool pinned) {
    Slot(slot).pinned = pinned;
    lightsChanged = true;
}

bool GlRenderer::IsLightPinned(int32_t slot) { return UsedSlot(slot).pinned; }

void GlRenderer::SetMaterial(const MaterialRecord& material) { program.SetMaterial(material); }

// Null means drawing untextured. A surface of the wrong kind throws before the member changes, so
// the former texture stays set. The shared hold keeps the picture alive until it is replaced.
void GlRenderer::SetTexture(const std::shared_ptr<Surface>& newTexture) {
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

// Every OpenGL 3.3 context samples RGBA textures.
void GlRenderer::CheckTextureSupport() {}

// The flag only enforces that begin and end alternate; Clear and DrawTriangles do not consult it.
void GlRenderer::BeginScene() {
    if (inScene) {
        throw PlatformError("the scene has already begun");
    }
    inScene = true;
}

void GlRenderer::EndScene() {
    if (!inScene) {
        throw PlatformError("no scene has begun");
    }
    inScene = false;
}

// Runs before each clear and draw, not once, because a flip changes which picture the target draws
// into.
void GlRenderer::BindTarget() {
    target->BindForDrawing();
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glDepthRange(viewport.minZ, viewport.maxZ);
}

// Clears only the rectangle, and only what the flags name. The depth buffer check comes before any
// OpenGL call, so a refused clear changes nothing.
void GlRenderer::Clear(const Rect& rect, uint32_t flags, uint32_t color, float depth) {
    if ((flags & CLEAR_DEPTH) && !target->HasDepthBuffer()) {
        throw PlatformError("there is no depth buffer to clear");
    }
    BindTarget();
    GLbitfield mask = 0;
    if (flags & CLEAR_TARGET) {
        mask |= GL_COLOR_BUFFER_BIT;
        // The color is packed with alpha in the top byte, then red, green and blue: 0xFF0000FF is
        // opaque blue.
        glClearColor(ColorChannel(color, 16), ColorChannel(color, 8), ColorChannel(color, 0),
                     ColorChannel(color, 24));
        // glClear obeys the write masks, so color writes, and depth writes below, must be on or
        // the clear would have no effect.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    if (flags & CLEAR_DEPTH) {
        mask |= GL_DEPTH_BUFFER_BIT;
        glClearDepth(depth);
        glDepthMask(GL_TRUE);
    }
    // Surfaces keep their top row first, so rectangle rows are framebuffer
    // rows as they stand.
    glEnable(GL_SCISSOR_TEST);
    // x2 and y2 are exclusive and glScissor wants a size: from (10, 20) to (50, 60) clears 40 by
    // 40 pixels. The corners must be in order, since OpenGL rejects a negative size. The scissor
    // is needed because glClear ignores the viewport.
    glScissor(rect.x1, rect.y1, rect.x2 - rect.x1, rect.y2 - rect.y1);
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
}

// Pinned slots first, the lowest numbers first; then the others, newest
// first: slots are handed out in order, so the highest numbers are the most
// recently registered lights, and when more are enabled than the program
// shades, those are the ones kept (the current game's flash among them).
void GlRenderer::AddShadingLights(bool pinned) {
    // The size limit holds across both passes, so unpinned lights get only the places that pinned
    // ones leave. With room for three and slots 0 to 4 enabled, slot 1 pinned, the list is 1, 4,
    // 3.
    const auto take = [&](const LightSlot& slot) {
        if (slot.enabled && slot.pinned == pinned && enabledLights.size() < LightingProgram::MAX_LIGHTS) {
            enabledLights.push_back(&slot.light);
        }
    };
    if (pinned) {
        std::for_each(lights.begin(), lights.end(), take);
    } else {
        std::for_each(lights.rbegin(), lights.rend(), take);
    }
}

// Rebuilds the list from scratch, pinned pass first. The flag starts out true, so the first draw
// sends a list even if it is empty, and it is cleared last, so an exception on the way leaves the
// work due again.
void GlRenderer::UploadLightsIfChanged() {
    if (!lightsChanged) {
        return;
    }
    enabledLights.clear();
    AddShadingLights(true);
    AddShadingLights(false);
    program.SetLights(enabledLights);
    lightsChanged = false;
}

// The pictures are stored top row first, which mirrors the screen in
// OpenGL's window space: a triangle clockwise on the screen is counter-
// clockwise there.
void GlRenderer::ApplyDrawState() {
    // Sets all the state a draw relies on each time, so no draw depends on what other OpenGL code
    // left behind.
    BindTarget();
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a later triangle at exactly the same depth replace the earlier one.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    if (cullMode == CULL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The cull mode names the screen winding to drop. For CULL_CLOCKWISE, a triangle clockwise
        // on the screen arrives counter-clockwise; with GL_CW as the front it is a back face and
        // is culled.
        glFrontFace(cullMode == CULL_CLOCKWISE ? GL_CW : GL_CCW);
    }
    program.Use();
    UploadLightsIfChanged();
    program.SetTextured(texture != nullptr);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->Picture().Texture() : 0);
    // A bound sampler overrides the texture's own filter and wrap settings on unit 0.
    glBindSampler(0, sampler);
    glBindVertexArray(vertexArray);
}

// One buffer serves every draw: orphaned and refilled, grown only when a
// draw is larger than any before.
void GlRenderer::Upload(const Vertex* vertices, int32_t count) {
    const auto size = static_cast<GLsizeiptr>(sizeof(Vertex) * static_cast<size_t>(count));
    // The vertex array does not restore the GL_ARRAY_BUFFER binding, so the buffer is bound by
    // name before it is filled.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    if (size > vertexCapacity) {
        vertexCapacity = size;
    }
    // Fresh storage lets earlier draws finish with the old contents without a wait. Draws of 300,
    // 900 and 600 vertices allocate room for 300, 900 and again 900. The buffer name stays the
    // same, so the recorded attributes remain valid.
    glBufferData(GL_ARRAY_BUFFER, vertexCapacity, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, size, vertices);
}

// The count is tested first, so a null pointer with fewer than three vertices is a harmless no-op.
// This also keeps negative counts away from the unsigned size computed in Upload.
void GlRenderer::DrawTriangles(const Vertex* vertices, int32_t count) {
    if (count < 3) {
        return;
    }
    if (!vertices) {
        throw PlatformError("no vertices to draw");
    }
    ApplyDrawState();
    Upload(vertices, count);
    // Leftover vertices that make no full triangle are dropped: 7 vertices draw 6.
    glDrawArrays(GL_TRIANGLES, 0, count - count % 3);
}

}  // namespace sdlplatform
