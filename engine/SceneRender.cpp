// The camera and the drawing of meshes and decal pools. Meshes are drawn
// from world-space copies of their vertices; the world transform is never
// used.
#include <algorithm>

#include "engine/Math.h"
#include "engine/Zi3v.h"

using namespace platform;

namespace {

constexpr float FIELD_OF_VIEW = 1.570795f;

}  // namespace

void Zi3v::SetProjection(float nearPlane, float farPlane) {
    Matrix projection;
    IdentityMatrix(projection);
    ProjectionMatrix(projection, nearPlane, farPlane, FIELD_OF_VIEW);
    Required(Renderer).SetTransform(TransformKind::Projection, projection);
}

void Zi3v::SetCamera(const Vector3& eye, const Vector3& target) {
    Matrix view;
    IdentityMatrix(view);
    const Vector3 up = MakeVector(0.0f, 1.0f, 0.0f);
    ViewMatrix(view, eye, target, up, 0.0f);
    Required(Renderer).SetTransform(TransformKind::View, view);
}

void Zi3v::RenderObject(const DrawableMesh& object) {
    platform::Renderer& renderer = Required(Renderer);
    object.CopyRenderVertexWorld(worldVertices);
    // State is compared by index and value only; every call sets all three
    // for its first entry so no draw depends on what an earlier one left.
    int16_t lastTexture = 0;
    int16_t lastMaterial = 0;
    int32_t lastCull = 0;
    const int16_t runCount = object.RunCount();
    for (int16_t entry = 0; entry < runCount; ++entry) {
        const DrawRun run = object.Run(entry);
        if (entry == 0 || run.texture != lastTexture) {
            renderer.SetTexture(object.GetTexture(run.texture));
            lastTexture = run.texture;
        }
        if (entry == 0 || run.material != lastMaterial) {
            renderer.SetMaterial(object.GetMaterial(run.material));
            lastMaterial = run.material;
        }
        if (entry == 0 || run.cull != lastCull) {
            renderer.SetCullMode(static_cast<uint32_t>(run.cull));
            lastCull = run.cull;
        }
        const int32_t start = run.start;
        const int32_t count = run.end - start + 1;
        if (start < 0 || count <= 0 || start + count > static_cast<int32_t>(worldVertices.size())) {
            continue;
        }
        renderer.DrawTriangles(worldVertices.data() + start, count);
    }
}

void Zi3v::RenderEffectObject(const DrawableDecals& effect) {
    platform::Renderer& renderer = Required(Renderer);
    renderer.SetTexture(effect.DecalTexture());
    renderer.SetMaterial(effect.MaterialGet());
    renderer.SetCullMode(CULL_NONE);
    const std::vector<Vertex>& pool = effect.EffectVertices();
    const int32_t count = std::min<int32_t>(effect.UsedVertexCount(), static_cast<int32_t>(pool.size()));
    if (count > 0) {
        renderer.DrawTriangles(pool.data(), count);
    }
}
