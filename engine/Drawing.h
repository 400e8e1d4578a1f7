#pragma once
// The renderer's contract: what a scene object hands over to be drawn.
//
// The engine draws whatever describes itself in these terms
// (EngineRenderer::RenderObject, EngineRenderer::RenderEffectObject) and
// knows nothing else of the objects it draws; the scene's meshes and decal
// pools implement it.
// This header is the only place where the engine and the scene meet, and it
// points downward only: the scene includes it, the engine never includes
// the scene.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Types.h"
#include "engine/platform/Platform.h"

// One run of consecutive vertices drawn with one texture, material and cull
// mode; end is included in the run. Texture and material are indices into
// the mesh's own lists.
struct DrawRun {
    int16_t start = 0;
    int16_t end = 0;
    int16_t texture = 0;
    int16_t material = 0;
    int32_t cull = 0;
};

// A mesh: vertices in world space, drawn run by run.
class DrawableMesh {
public:
    // Fills a caller-owned buffer with the vertices in world space; the
    // renderer reuses one buffer so that drawing allocates nothing per frame.
    virtual void CopyRenderVertexWorld(std::vector<Vertex>& out) const = 0;
    // How many runs are drawn; Run reads a default run outside its list.
    virtual int16_t RunCount() const = 0;
    virtual DrawRun Run(int32_t index) const = 0;
    // Null, or a default record, when the index is outside the list.
    virtual std::shared_ptr<platform::Surface> GetTexture(int32_t index) const = 0;
    virtual MaterialRecord GetMaterial(int32_t index) const = 0;

protected:
    ~DrawableMesh() = default;
};

// A pool of loose triangles in world space sharing one texture and one
// material; the first UsedVertexCount vertices of the pool are drawn.
class DrawableDecals {
public:
    virtual const std::shared_ptr<platform::Surface>& DecalTexture() const = 0;
    virtual MaterialRecord MaterialGet() const = 0;
    virtual const std::vector<Vertex>& EffectVertices() const = 0;
    virtual int32_t UsedVertexCount() const = 0;

protected:
    ~DrawableDecals() = default;
};
