#pragma once
// A textured mesh loaded from an object file with its light, texture-list
// and material files. Faces are sorted so that faces drawn with the same
// texture, material and cull mode lie together, and a table of contents
// lists one run per combination for the renderer.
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
class Zi3vObject final : public DrawableMesh {
public:
    explicit Zi3vObject(Zi3v& engine);

    bool CreateFromFile(const std::string& FileName, bool LightEnable);

    void MoveTo(const Vector3& Position);
    void Move(const Vector3& MoveDelta);
    Vector3 GetPosition() const;
    void VertexMove(const Vector3& MoveDelta);
    void Central(bool CenX, bool CenY, bool CenZ);
    void Rotate(const EulerAngles& RotAngle);

    // Accessors given an index outside their array read a default record and
    // write nothing.
    Vertex GetVertex(int32_t Index) const;
    void PutVertex(int32_t Index, const Vertex& WrVertex);
    void PutVector(int32_t Index, const Vector3& WrVector);
    Vertex GetVertexWorld(int32_t Index) const;
    std::vector<Vertex> GetRenderVertex() const;
    std::vector<Vertex> GetRenderVertexWorld() const;
    // Fills a caller-owned buffer with the world copies; the renderer reuses
    // one buffer so that drawing allocates nothing per frame.
    void CopyRenderVertexWorld(std::vector<Vertex>& out) const override;

    LightRecord GetLight(int32_t Index) const;
    void PutLight(int32_t Index, const LightRecord& WrLight);
    // Null when the index is outside the texture list.
    std::shared_ptr<platform::Surface> GetTexture(int32_t Index) const override;
    MaterialRecord GetMaterial(int32_t Index) const override;

    int16_t GetTOCStart(int32_t Index) const;
    int16_t GetTOCEnd(int32_t Index) const;
    int16_t GetTOCTex(int32_t Index) const;
    int16_t GetTOCMat(int32_t Index) const;
    int32_t GetTOCCull(int32_t Index) const;
    // The table of contents as the renderer reads it: VertexTOCCount runs.
    int16_t RunCount() const override { return VertexTOCCount(); }
    DrawRun Run(int32_t Index) const override;

    // The lengths of the mesh's lists: six vertices a face, the runs of the
    // table of contents, and what the light, texture-list and material
    // files hold.
    int32_t VertexCount() const { return static_cast<int32_t>(vertices.size()); }
    int16_t VertexTOCCount() const { return Count16(toc); }
    int16_t LightCount() const { return Count16(lights); }
    int16_t TextureCount() const { return Count16(textures); }
    int16_t MaterialCount() const { return Count16(materials); }

    std::string VertexFile;
    std::string LightFile;
    std::string TextureFile;
    std::string MaterialFile;

private:
    // The steps of CreateFromFile after the faces; each throws on failure.
    void LoadFaces(const std::string& FileName);
    void LoadLights(bool LightEnable);
    void LoadTextures();
    void LoadMaterials();
    // Drawing looks up every run's texture and material by index.
    bool TocFitsLists() const;

    Zi3v& engine;
    std::vector<Vertex> vertices;
    std::vector<TocEntry> toc;
    std::vector<LightRecord> lights;
    std::vector<std::shared_ptr<platform::Surface>> textures;
    std::vector<MaterialRecord> materials;
    Vector3 position;
};
