/*
 * Declares a platform::Renderer that keeps drawing state between calls and applies it when
 * triangles are drawn. GlScreen::CreateRenderer makes one for a ColorSurface, which the renderer
 * then keeps alive by a shared hold. Callers set state in any order; the private methods turn it
 * into OpenGL state, pick the lights to shade and fill the vertex buffer.
 */
#pragma once
// The renderer on OpenGL. It draws into its render target's current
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

class GlRenderer : public platform::Renderer {
public:
    GlRenderer(std::shared_ptr<Session> session, std::shared_ptr<ColorSurface> target);
    ~GlRenderer() override;

    void SetViewport(const platform::Viewport& viewport) override;
    void SetLinearFiltering() override;
    void SetAmbientLight(uint32_t color) override;
    void SetCullMode(uint32_t mode) override;
    void SetTransform(platform::TransformKind kind, const Matrix& matrix) override;
    void SetLight(int32_t slot, const LightRecord& light) override;
    LightRecord GetLight(int32_t slot) override;
    void EnableLight(int32_t slot, bool on) override;
    bool IsLightEnabled(int32_t slot) override;
    void PinLight(int32_t slot, bool pinned) override;
    bool IsLightPinned(int32_t slot) override;
    void SetMaterial(const MaterialRecord& material) override;
    void SetTexture(const std::shared_ptr<platform::Surface>& texture) override;
    void CheckTextureSupport() override;
    void BeginScene() override;
    void Clear(const platform::Rect& rect, uint32_t flags, uint32_t color, float depth) override;
    void DrawTriangles(const Vertex* vertices, int32_t count) override;
    void EndScene() override;

private:
    // The three flags are independent: isSet lets GetLight answer, enabled lets the light be
    // shaded, and pinned puts it ahead when there are more lights than the program takes.
    struct LightSlot {
        LightRecord light;
        bool isSet = false;
        bool enabled = false;
        bool pinned = false;
    };

    // Writers go through Slot, which grows the vector; readers go through UsedSlot, which throws
    // instead.
    LightSlot& Slot(int32_t slot);
    const LightSlot& UsedSlot(int32_t slot) const;
    void AddShadingLights(bool pinned);
    void BindTarget();
    void ApplyDrawState();
    void UploadLightsIfChanged();
    void Upload(const Vertex* vertices, int32_t count);

    std::shared_ptr<Session> session;
    std::shared_ptr<ColorSurface> target;
    LightingProgram program;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    // Size in bytes, not vertices, of the largest upload so far; it never shrinks.
    GLsizeiptr vertexCapacity = 0;
    GLuint sampler = 0;
    platform::Viewport viewport;
    uint32_t cullMode = platform::CULL_COUNTERCLOCKWISE;
    std::shared_ptr<ColorSurface> texture;
    std::vector<LightSlot> lights;
    // Points into lights and owns nothing, so it is valid only until lights grows. Kept as a
    // member so that its storage is reused from one rebuild to the next.
    std::vector<const LightRecord*> enabledLights;
    // Must be set by whatever changes a slot, or draws go on using the lights sent before.
    bool lightsChanged = true;
    bool inScene = false;
};

}  // namespace sdlplatform
