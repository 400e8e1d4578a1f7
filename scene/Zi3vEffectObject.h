#pragma once
// A fixed pool of loose triangles in world coordinates sharing one texture
// and one material: the decals. Decals are appended as copies of a template
// mesh or as flat squares; nothing ever grows or moves the pool.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Drawing.h"
#include "engine/Types.h"
#include "engine/platform/Platform.h"
#include "scene/Records.h"

class Zi3v;

// Drawn by the engine through the renderer's contract (engine/Drawing.h).
class Zi3vEffectObject final : public DrawableDecals {
public:
    explicit Zi3vEffectObject(Zi3v& engine);

    void Initsialize(int32_t MaxVertex);
    void EffectFileLoad(const std::string& FileName);
    void EffectFileCentral(bool CenX, bool CenY, bool CenZ);
    void TextureSet(const std::string& TexturePath);
    void MaterialSet(const std::string& MaterialPath, int16_t MatIndex);
    MaterialRecord MaterialGet() const override;
    std::vector<Vertex> GetEffectVertex() const;
    // The pool itself, for drawing without a copy.
    const std::vector<Vertex>& EffectVertices() const override { return pool; }
    const std::shared_ptr<platform::Surface>& DecalTexture() const override { return EffectTex; }
    int32_t UsedVertexCount() const override { return EffectVcnt; }
    void EffectFileAdd(const Vector3& MP);
    void EffectFloorAdd(const Vector3& MP, float r);
    void EffectVertexAdd(const Vertex& EffectVertex);
    void EffectVertexSet(int32_t Index, const Vertex& EffectVertex);
    void EffectVertexDelete(int32_t Index);
    // Empties the pool: no decal is drawn until the next is added.
    void ClearDecals();

    // The pool's size, and the vertices of one decal of the template mesh.
    int32_t EffectVmax() const { return static_cast<int32_t>(pool.size()); }
    int16_t FileVcnt() const { return Count16(templateVertices); }

    int32_t EffectVcnt = 0;
    std::shared_ptr<platform::Surface> EffectTex;

private:
    // Slots free after the used ones; none while EffectVcnt, which the game
    // also writes, stands outside the pool.
    int32_t FreeSlots() const;

    Zi3v& engine;
    std::vector<Vertex> pool;
    std::vector<Vertex> templateVertices;
    MaterialRecord material;
};
