#pragma once
// A 3D device that passes every call on to the real one and, while asked
// to, writes down what a frame submitted: the camera, the lights, the
// texture, material and cull mode of each draw and a copy of its vertices.
// The raw replay draws exactly that again without the engine in between.
#include <cstdint>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "engine/platform/LightSelection.h"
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

// Every light slot as the device held it for a draw: the lights and their
// switches, indexed by slot number.
struct RecordedLights {
    std::vector<LightRecord> lights;
    std::vector<platform::LightSlotState> states;
};

struct RecordedFrame {
    Matrix view;
    Matrix projection;
    uint32_t ambient = 0;
    uint32_t clearColor = 0;
    // One set for each change of the lights.
    std::vector<RecordedLights> lightSets;
    std::vector<Vertex> vertices;
    std::vector<RecordedDraw> draws;
};

// What the device was told, kept whether or not a frame is being recorded.
struct DeviceState {
    Matrix view;
    Matrix projection;
    uint32_t ambient = 0;
    bool linearMagnification = false;
    bool linearMinification = false;
    GLuint texture = 0;
    MaterialRecord material;
    uint32_t cullMode = platform::CULL_COUNTERCLOCKWISE;
    RecordedLights lights;
    bool lightsChanged = true;
};

class DrawRecorder : public platform::Device {
public:
    explicit DrawRecorder(std::shared_ptr<platform::Device> real) : real(std::move(real)) {}

    // Frames recorded from now on go to `frames`, one per BeginScene.
    void Record(std::vector<RecordedFrame>* frames) { recording = frames; }
    const DeviceState& State() const { return state; }

    void SetViewport(const platform::Viewport& viewport) override { real->SetViewport(viewport); }
    void SetTextureStageState(int32_t stage, int32_t type, int32_t value) override;
    void SetRenderState(int32_t type, uint32_t value) override;
    void SetTransform(int32_t type, const Matrix& matrix) override;
    void SetLight(int32_t index, const LightRecord& light) override;
    LightRecord GetLight(int32_t index) override { return real->GetLight(index); }
    void LightEnable(int32_t index, bool on) override;
    bool GetLightEnable(int32_t index) override { return real->GetLightEnable(index); }
    void SetMaterial(const MaterialRecord& material) override;
    void SetTexture(int32_t stage, const std::shared_ptr<platform::Surface>& texture) override;
    std::vector<platform::PixelFormat> GetTextureFormatsEnum() override {
        return real->GetTextureFormatsEnum();
    }
    void BeginScene() override;
    void Clear(const std::vector<platform::Rect>& rects, uint32_t flags, uint32_t color, float z,
               uint32_t stencil) override;
    void DrawPrimitive(int32_t primitiveType, uint32_t vertexFormat, const Vertex* vertices,
                       int32_t count) override;
    void EndScene() override { real->EndScene(); }

private:
    void GrowLightSlots(int32_t index);
    RecordedFrame* Current();

    std::shared_ptr<platform::Device> real;
    DeviceState state;
    std::vector<RecordedFrame>* recording = nullptr;
};

}  // namespace bench
