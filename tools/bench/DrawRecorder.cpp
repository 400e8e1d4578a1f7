/*
 * Passes each call on to the real device and keeps a copy of the state it sets. While a recording
 * is attached, BeginScene opens a frame and each DrawTriangles adds its vertices and current state
 * to it. State is tracked even without a recording, so one that starts later begins with the right
 * values.
 */
#include "DrawRecorder.h"

#include "engine/platform/sdl/ColorSurface.h"

using namespace platform;

namespace bench {

void DrawRecorder::SetLinearFiltering() {
    real->SetLinearFiltering();
    state.linearFiltering = true;
}

void DrawRecorder::SetAmbientLight(uint32_t color) {
    real->SetAmbientLight(color);
    state.ambient = color;
}

void DrawRecorder::SetCullMode(uint32_t mode) {
    real->SetCullMode(mode);
    state.cullMode = mode;
}

void DrawRecorder::SetTransform(TransformKind kind, const Matrix& matrix) {
    real->SetTransform(kind, matrix);
    (kind == TransformKind::View ? state.view : state.projection) = matrix;
}

void DrawRecorder::GrowLightSlots(int32_t slot) {
    // Both lists grow together and so share their indexes; a light may be enabled before it is
    // set.
    if (slot >= 0 && static_cast<size_t>(slot) >= state.lights.size()) {
        state.lights.resize(static_cast<size_t>(slot) + 1);
        state.lightEnabled.resize(static_cast<size_t>(slot) + 1);
    }
}

void DrawRecorder::SetLight(int32_t slot, const LightRecord& light) {
    real->SetLight(slot, light);
    GrowLightSlots(slot);
    state.lights[static_cast<size_t>(slot)] = light;
    state.lightsChanged = true;
}

void DrawRecorder::EnableLight(int32_t slot, bool on) {
    real->EnableLight(slot, on);
    GrowLightSlots(slot);
    state.lightEnabled[static_cast<size_t>(slot)] = on;
    state.lightsChanged = true;
}

void DrawRecorder::SetMaterial(const MaterialRecord& material) {
    real->SetMaterial(material);
    state.material = material;
}

void DrawRecorder::SetTexture(const std::shared_ptr<Surface>& texture) {
    real->SetTexture(texture);
    const auto* picture = dynamic_cast<const sdlplatform::ColorSurface*>(texture.get());
    // A null texture, or one of another surface type, is recorded as 0.
    state.texture = picture ? picture->Picture().Texture() : 0;
}

RecordedFrame* DrawRecorder::Current() {
    // Points into the recording, so it holds only until the next frame is added.
    return recording && !recording->empty() ? &recording->back() : nullptr;
}

void DrawRecorder::BeginScene() {
    real->BeginScene();
    if (recording) {
        RecordedFrame& frame = recording->emplace_back();
        // View, projection and ambient light are copied once here; changes later in the scene do
        // not reach this frame.
        frame.view = state.view;
        frame.projection = state.projection;
        frame.ambient = state.ambient;
        // Light sets belong to their frame, so the first draw has to store one even if no light
        // changed.
        state.lightsChanged = true;
    }
}

void DrawRecorder::Clear(const Rect& rect, uint32_t flags, uint32_t color, float depth) {
    real->Clear(rect, flags, color, depth);
    if (RecordedFrame* frame = Current(); frame && (flags & CLEAR_TARGET)) {
        frame->clearColor = color;
    }
}

void DrawRecorder::DrawTriangles(const Vertex* vertices, int32_t count) {
    real->DrawTriangles(vertices, count);
    RecordedFrame* frame = Current();
    if (!frame || count < 3) {
        return;
    }
    // Draws share a light set until a light changes: with a change before the third of three
    // draws, they refer to sets 0, 0 and 1.
    if (state.lightsChanged || frame->lightSets.empty()) {
        std::vector<LightRecord>& enabled = frame->lightSets.emplace_back();
        for (size_t slot = 0; slot < state.lights.size(); ++slot) {
            // Disabled lights are left out, so a position in the set is not the slot number.
            if (state.lightEnabled[slot]) {
                enabled.push_back(state.lights[slot]);
            }
        }
        state.lightsChanged = false;
    }
    RecordedDraw draw;
    draw.texture = state.texture;
    draw.material = state.material;
    draw.cullMode = state.cullMode;
    draw.lightSet = frame->lightSets.size() - 1;
    // Must be read before the insertion below, while the size still marks where this draw's
    // vertices begin.
    draw.firstVertex = frame->vertices.size();
    draw.vertexCount = count;
    frame->vertices.insert(frame->vertices.end(), vertices, vertices + count);
    frame->draws.push_back(draw);
}

}  // namespace bench
