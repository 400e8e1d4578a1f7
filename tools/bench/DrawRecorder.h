#pragma once
// A renderer that passes every call on to the real one and, while asked
// to, writes down what a frame submitted: the camera, the lights, the
// texture, material and cull mode of each draw and a copy of its vertices.
// The raw replay draws exactly that again without the engine in between.
#include <cstdint>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "engine/platform/Platform.h"

namespace bench {

struct RecordedDraw {
    GLuint texture = 0;
    MaterialRecord material;
    uint32_t cullMode = platform::CULL_COUNTERCLOCKWISE;
    // Index into RecordedFrame::lightSets.
    size_t lightSet = 0;
    size_t firstVertex = 0;
    int32_t vertexCount = 0;
};

struct RecordedFrame {
    Matrix view;
    Matrix projection;
    uint32_t ambient = 0;
    uint32_t clearColor = 0;
    // The enabled lights in slot order, one set for each change.
    std::vector<std::vector<LightRecord>> lightSets;
    std::vector<Vertex> vertices;
    std::vector<RecordedDraw> draws;
};

// What the renderer was told, kept whether or not a frame is being recorded.
struct RendererState {
    Matrix view;
    Matrix projection;
    uint32_t ambient = 0;
    bool linearFiltering = false;
    GLuint texture = 0;
    MaterialRecord material;
    uint32_t cullMode = platform::CULL_COUNTERCLOCKWISE;
    std::vector<LightRecord> lights;
    std::vector<bool> lightEnabled;
    bool lightsChanged = true;
};

class DrawRecorder : public platform::Renderer {
public:
    explicit DrawRecorder(std::shared_ptr<platform::Renderer> real) : real(std::move(real)) {}

    // Frames recorded from now on go to `frames`, one per BeginScene.
    void Record(std::vector<RecordedFrame>* frames) { recording = frames; }
    const RendererState& State() const { return state; }

    void SetViewport(const platform::Viewport& viewport) override { real->SetViewport(viewport); }
    void SetLinearFiltering() override;
    void SetAmbientLight(uint32_t color) override;
    void SetCullMode(uint32_t mode) override;
    void SetTransform(platform::TransformKind kind, const Matrix& matrix) override;
    void SetLight(int32_t slot, const LightRecord& light) override;
    LightRecord GetLight(int32_t slot) override { return real->GetLight(slot); }
    void EnableLight(int32_t slot, bool on) override;
    bool IsLightEnabled(int32_t slot) override { return real->IsLightEnabled(slot); }
    void PinLight(int32_t slot, bool pinned) override { real->PinLight(slot, pinned); }
    bool IsLightPinned(int32_t slot) override { return real->IsLightPinned(slot); }
    void SetMaterial(const MaterialRecord& material) override;
    void SetTexture(const std::shared_ptr<platform::Surface>& texture) override;
    void CheckTextureSupport() override { real->CheckTextureSupport(); }
    void BeginScene() override;
    void Clear(const platform::Rect& rect, uint32_t flags, uint32_t color, float depth) override;
    void DrawTriangles(const Vertex* vertices, int32_t count) override;
    void EndScene() override { real->EndScene(); }

private:
    void GrowLightSlots(int32_t slot);
    RecordedFrame* Current();

    std::shared_ptr<platform::Renderer> real;
    RendererState state;
    std::vector<RecordedFrame>* recording = nullptr;
};

}  // namespace bench
