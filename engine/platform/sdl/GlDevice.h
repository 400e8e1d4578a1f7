/*
 * Declares a platform::Device that draws vertices through OpenGL. GlDisplay::CreateDevice makes
 * one after checking the device name, and gives it the session and a shared hold on the
 * ColorSurface it draws into. Viewport, cull mode, texture and lights are kept as members between
 * calls, beside one vertex array, one vertex buffer and one sampler.
 */
#pragma once
// The 3D device on OpenGL. It draws into its render target's current
// picture, so after a flip it draws into the new back buffer. Light slots
// grow on demand: the game takes a new one every game.
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/LightingProgram.h"

namespace sdlplatform {

class ColorSurface;
class Session;

class GlDevice : public platform::Device {
public:
    GlDevice(std::shared_ptr<Session> session, std::shared_ptr<ColorSurface> target);
    ~GlDevice() override;

    void SetViewport(const platform::Viewport& viewport) override;
    void SetTextureStageState(int32_t stage, int32_t state, int32_t value) override;
    void SetRenderState(int32_t state, uint32_t value) override;
    void SetTransform(int32_t type, const Matrix& matrix) override;
    void SetLight(int32_t index, const LightRecord& light) override;
    LightRecord GetLight(int32_t index) override;
    void LightEnable(int32_t index, bool on) override;
    bool GetLightEnable(int32_t index) override;
    void SetMaterial(const MaterialRecord& material) override;
    void SetTexture(int32_t stage, const std::shared_ptr<platform::Surface>& texture) override;
    std::vector<platform::PixelFormat> GetTextureFormatsEnum() override;
    void BeginScene() override;
    void Clear(const std::vector<platform::Rect>& rects, uint32_t flags, uint32_t color, float z,
               uint32_t stencil) override;
    void DrawPrimitive(int32_t primitiveType, uint32_t vertexFormat, const Vertex* vertices,
                       int32_t count) override;
    void EndScene() override;

private:
    // A new slot is neither set nor enabled, so a slot that exists only because the vector grew
    // past it can be told from one that was given a light.
    struct LightSlot {
        LightRecord light;
        bool isSet = false;
        bool enabled = false;
    };

    LightSlot& Slot(int32_t index);
    void BindTarget();
    void ApplyDrawState();
    void UploadLightsIfChanged();
    void Upload(const Vertex* vertices, int32_t count);

    // Members are built in this order and destroyed in reverse, so the session is held before the
    // lighting program is built and until after it is gone.
    std::shared_ptr<Session> session;
    std::shared_ptr<ColorSurface> target;
    LightingProgram program;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLsizeiptr vertexCapacity = 0;
    GLuint sampler = 0;
    platform::Viewport viewport;
    uint32_t cullMode = platform::CULL_COUNTERCLOCKWISE;
    std::shared_ptr<ColorSurface> texture;
    std::vector<LightSlot> lights;
    // Plain pointers that own nothing. Growing a std::vector can move its elements, so a pointer
    // into lights does not outlive a resize.
    std::vector<const LightRecord*> enabledLights;
    bool lightsChanged = true;
    bool inScene = false;
};

}  // namespace sdlplatform
