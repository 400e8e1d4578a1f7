// The camera and the drawing of meshes and decal pools. Meshes are drawn
// from world-space copies of their vertices; the world transform is never
// used.
#include <algorithm>

#include "engine/FieldOfView.h"
#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"

using namespace platform;

// Both view angles are worked out from the stored field-of-view setting and the current screen
// size. The two planes are kept so that SetFieldOfView can rebuild the projection later.
void EngineRenderer::SetProjection(float nearPlane, float farPlane) {
    const ScreenSizeValue size = screen.Size();
    const FieldOfView view = FieldOfViewFor(fieldOfView, size.width, size.height);
    Matrix projection;
    IdentityMatrix(projection);
    ProjectionMatrix(projection, nearPlane, farPlane, view.horizontal, view.vertical);
    Backend().SetTransform(TransformKind::Projection, projection);
    planes = {nearPlane, farPlane};
}

void EngineRenderer::SetFieldOfView(std::optional<float> degreesFor4By3) {
    fieldOfView = degreesFor4By3;
    // Before the first SetProjection, or without a renderer, the setting is only stored; the next
    // SetProjection picks it up.
    if (planes && renderer) {
        SetProjection(planes->first, planes->second);
    }
}

void EngineRenderer::SetCamera(const Vector3& eye, const Vector3& target) {
    Matrix view;
    IdentityMatrix(view);
    const Vector3 up = MakeVector(0.0f, 1.0f, 0.0f);
    ViewMatrix(view, eye, target, up, 0.0f);
    Backend().SetTransform(TransformKind::View, view);
}

void EngineRenderer::RenderObject(const DrawableMesh& object) {
    platform::Renderer& backend = Backend();
    // The start and end of the runs index this copy, so it has to be filled before the loop.
    object.CopyRenderVertexWorld(worldVertices);
    // State is compared by index and value only; every call sets all three
    // for its first entry so no draw depends on what an earlier one left.
    int16_t lastTexture = 0;
    int16_t lastMaterial = 0;
    int32_t lastCull = 0;
    const int16_t runCount = object.RunCount();
    for (int16_t entry = 0; entry < runCount; ++entry) {
        const DrawRun run = object.Run(entry);
        // With textures 3, 3, 5 the first and third entries set a texture and the second keeps the
        // one in place.
        if (entry == 0 || run.texture != lastTexture) {
            backend.SetTexture(object.GetTexture(run.texture));
            lastTexture = run.texture;
        }
        if (entry == 0 || run.material != lastMaterial) {
            backend.SetMaterial(object.GetMaterial(run.material));
            lastMaterial = run.material;
        }
        if (entry == 0 || run.cull != lastCull) {
            backend.SetCullMode(static_cast<uint32_t>(run.cull));
            lastCull = run.cull;
        }
        const int32_t start = run.start;
        // The end index is inclusive: start 6 and end 11 give 11 - 6 + 1 = 6 vertices.
        const int32_t count = run.end - start + 1;
        // An empty run, or one reaching outside the copy, is not drawn. With 12 vertices, start 6
        // and count 6 just fits. The state set above still matches the last values, so later
        // entries compare correctly.
        if (start < 0 || count <= 0 || start + count > static_cast<int32_t>(worldVertices.size())) {
            continue;
        }
        backend.DrawTriangles(worldVertices.data() + start, count);
    }
}

void EngineRenderer::RenderEffectObject(const DrawableDecals& effect) {
    platform::Renderer& backend = Backend();
    backend.SetTexture(effect.DecalTexture());
    backend.SetMaterial(effect.MaterialGet());
    // All three states are set here, so decals do not depend on what the last mesh left; without
    // culling they show from both sides.
    backend.SetCullMode(CULL_NONE);
    const std::vector<Vertex>& pool = effect.EffectVertices();
    // The count is held to the pool's size so the draw cannot read past its end: 40 used vertices
    // in a pool of 36 draw 36.
    const int32_t count = std::min<int32_t>(effect.UsedVertexCount(), static_cast<int32_t>(pool.size()));
    if (count > 0) {
        backend.DrawTriangles(pool.data(), count);
    }
}
