#include "scene/Zi3vEffectObject.h"

#include <algorithm>

#include "engine/Failure.h"
#include "engine/Zi3v.h"
#include "scene/Centring.h"
#include "scene/ObjectFiles.h"

Zi3vEffectObject::Zi3vEffectObject(Zi3v& engine) : engine(engine) {}

// A size below one makes a pool without slots. A count in use beyond the
// new size is cut down to it, so drawing never runs past the pool.
void Zi3vEffectObject::Initsialize(int32_t MaxVertex) {
    EffectVmax = std::max(MaxVertex, 0);
    pool.assign(static_cast<size_t>(EffectVmax), Vertex{});
    EffectVcnt = std::min(EffectVcnt, EffectVmax);
}

int32_t Zi3vEffectObject::FreeSlots() const {
    const int32_t size = std::min(EffectVmax, static_cast<int32_t>(pool.size()));
    if (EffectVcnt < 0 || EffectVcnt > size) {
        return 0;
    }
    return size - EffectVcnt;
}

// The faces are taken in file order and never sorted: a decal is drawn with
// one texture and one material whatever its faces say.
void Zi3vEffectObject::EffectFileLoad(const std::string& FileName) {
    const ObjectFileContents contents = ReadObjectFile(FileName);
    templateVertices.clear();
    templateVertices.reserve(contents.faces.size() * 6);
    for (const Face& face : contents.faces) {
        templateVertices.insert(templateVertices.end(), face.corners.begin(), face.corners.end());
    }
    FileVcnt = static_cast<int16_t>(templateVertices.size());
    EffectFileCentral(true, true, true);
}

void Zi3vEffectObject::EffectFileCentral(bool CenX, bool CenY, bool CenZ) {
    CentreBoundingBox(templateVertices, CenX, CenY, CenZ);
}

// Never fails: a step that is refused is left out, and without a new
// surface the old texture stays.
void Zi3vEffectObject::TextureSet(const std::string& TexturePath) {
    SkipOnFailure([&] { Required(engine.Renderer).CheckTextureSupport(); });
    SkipOnFailure(
        [&] { EffectTex = Required(engine.Screen).LoadBitmap(TexturePath, platform::BitmapUse::Texture); });
}

// Reads up to material MatIndex and keeps the last one read: the file's last
// material when MatIndex is negative or past the end, a zero material when
// the file lists none.
void Zi3vEffectObject::MaterialSet(const std::string& MaterialPath, int16_t MatIndex) {
    ItemReader reader(MaterialPath);
    const int16_t count = reader.ReadInt16();
    MaterialRecord read;
    for (int16_t i = 0; i < count; ++i) {
        read = ReadMaterial(reader);
        if (i == MatIndex) {
            break;
        }
    }
    material = read;
}

MaterialRecord Zi3vEffectObject::MaterialGet() const { return material; }

std::vector<Vertex> Zi3vEffectObject::GetEffectVertex() const { return pool; }

void Zi3vEffectObject::EffectFileAdd(const Vector3& MP) {
    const int32_t count = static_cast<int32_t>(templateVertices.size());
    if (count > FreeSlots()) {
        return;
    }
    std::transform(templateVertices.begin(), templateVertices.end(), pool.begin() + EffectVcnt,
                   [&](Vertex v) {
                       v.x += MP.x;
                       v.y += MP.y;
                       v.z += MP.z;
                       return v;
                   });
    EffectVcnt += count;
}

// A flat square at height MP.y with the texture stretched once over it.
void Zi3vEffectObject::EffectFloorAdd(const Vector3& MP, float r) {
    if (FreeSlots() < 6) {
        return;
    }
    const auto corner = [&](float dx, float dz, float tu, float tv) {
        Vertex v;
        v.x = MP.x + dx;
        v.y = MP.y;
        v.z = MP.z + dz;
        v.tu = tu;
        v.tv = tv;
        return v;
    };
    const Vertex square[6] = {corner(-r, r, 0, 0), corner(r, r, 1, 0),   corner(r, -r, 1, 1),
                              corner(r, -r, 1, 1), corner(-r, -r, 0, 1), corner(-r, r, 0, 0)};
    std::copy(std::begin(square), std::end(square), pool.begin() + EffectVcnt);
    EffectVcnt += 6;
}

void Zi3vEffectObject::EffectVertexAdd(const Vertex& EffectVertex) {
    if (FreeSlots() < 1) {
        return;
    }
    pool[static_cast<size_t>(EffectVcnt)] = EffectVertex;
    ++EffectVcnt;
}

// Stores into any slot of the pool but counts like an append, so the count
// in use can only grow while a slot is free.
void Zi3vEffectObject::EffectVertexSet(int32_t Index, const Vertex& EffectVertex) {
    if (Index < 0 || Index >= static_cast<int32_t>(pool.size()) || Index >= EffectVmax || FreeSlots() < 1) {
        return;
    }
    pool[static_cast<size_t>(Index)] = EffectVertex;
    ++EffectVcnt;
}

void Zi3vEffectObject::EffectVertexDelete(int32_t Index) {
    if (Index < 0 || Index >= EffectVcnt || EffectVcnt > static_cast<int32_t>(pool.size())) {
        return;
    }
    std::copy(pool.begin() + Index + 1, pool.begin() + EffectVcnt, pool.begin() + Index);
    --EffectVcnt;
}
