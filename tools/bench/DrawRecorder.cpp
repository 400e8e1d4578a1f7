#include "DrawRecorder.h"

#include "engine/platform/sdl/ColorSurface.h"

using namespace platform;

namespace bench {

void DrawRecorder::SetTextureStageState(int32_t stage, int32_t type, int32_t value) {
    real->SetTextureStageState(stage, type, value);
    if (type == TEXTURESTAGE_MAGFILTER) {
        state.linearMagnification = value == TEXTUREFILTER_LINEAR;
    } else if (type == TEXTURESTAGE_MINFILTER) {
        state.linearMinification = value == TEXTUREFILTER_LINEAR;
    }
}

void DrawRecorder::SetRenderState(int32_t type, uint32_t value) {
    real->SetRenderState(type, value);
    if (type == RENDERSTATE_CULLMODE) {
        state.cullMode = value;
    } else if (type == RENDERSTATE_AMBIENT) {
        state.ambient = value;
    }
}

void DrawRecorder::SetTransform(int32_t type, const Matrix& matrix) {
    real->SetTransform(type, matrix);
    (type == TRANSFORM_VIEW ? state.view : state.projection) = matrix;
}

void DrawRecorder::GrowLightSlots(int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) >= state.lights.lights.size()) {
        state.lights.lights.resize(static_cast<size_t>(index) + 1);
        state.lights.states.resize(static_cast<size_t>(index) + 1);
    }
}

void DrawRecorder::SetLight(int32_t index, const LightRecord& light) {
    real->SetLight(index, light);
    GrowLightSlots(index);
    state.lights.lights[static_cast<size_t>(index)] = light;
    state.lightsChanged = true;
}

void DrawRecorder::LightEnable(int32_t index, bool on) {
    real->LightEnable(index, on);
    GrowLightSlots(index);
    state.lights.states[static_cast<size_t>(index)].enabled = on;
    state.lightsChanged = true;
}

void DrawRecorder::SetMaterial(const MaterialRecord& material) {
    real->SetMaterial(material);
    state.material = material;
}

void DrawRecorder::SetTexture(int32_t stage, const std::shared_ptr<Surface>& texture) {
    real->SetTexture(stage, texture);
    const auto* picture = dynamic_cast<const sdlplatform::ColorSurface*>(texture.get());
    state.texture = picture ? picture->Picture().Texture() : 0;
}

RecordedFrame* DrawRecorder::Current() {
    return recording && !recording->empty() ? &recording->back() : nullptr;
}

void DrawRecorder::BeginScene() {
    real->BeginScene();
    if (recording) {
        RecordedFrame& frame = recording->emplace_back();
        frame.view = state.view;
        frame.projection = state.projection;
        frame.ambient = state.ambient;
        state.lightsChanged = true;
    }
}

void DrawRecorder::Clear(const std::vector<Rect>& rects, uint32_t flags, uint32_t color, float z,
                         uint32_t stencil) {
    real->Clear(rects, flags, color, z, stencil);
    if (RecordedFrame* frame = Current(); frame && (flags & CLEAR_TARGET)) {
        frame->clearColor = color;
    }
}

void DrawRecorder::DrawPrimitive(int32_t primitiveType, uint32_t vertexFormat, const Vertex* vertices,
                                 int32_t count) {
    real->DrawPrimitive(primitiveType, vertexFormat, vertices, count);
    RecordedFrame* frame = Current();
    if (!frame || count < 3) {
        return;
    }
    if (state.lightsChanged || frame->lightSets.empty()) {
        frame->lightSets.push_back(state.lights);
        state.lightsChanged = false;
    }
    RecordedDraw draw;
    draw.texture = state.texture;
    draw.material = state.material;
    draw.cullMode = state.cullMode;
    draw.lightSet = frame->lightSets.size() - 1;
    draw.firstVertex = frame->vertices.size();
    draw.vertexCount = count;
    frame->vertices.insert(frame->vertices.end(), vertices, vertices + count);
    frame->draws.push_back(draw);
}

}  // namespace bench
