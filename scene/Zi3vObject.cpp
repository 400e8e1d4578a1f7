/*
 * Turns an object file and the light, texture and material files that go with it into a mesh the
 * renderer can draw run by run. Loading goes in a fixed order: the faces give the paths of the
 * other files and the table of contents, and once the lists are read the table is checked against
 * them. The vertices stay in the mesh's own coordinates, while a separate position is added only
 * when world copies are made. Edits therefore either rewrite the vertices or change just the
 * position.
 */
#include "scene/Zi3vObject.h"

#include <algorithm>
#include <exception>

#include "engine/Math.h"
#include "engine/Zi3v.h"
#include "scene/Centring.h"
#include "scene/FaceOrder.h"
#include "scene/ObjectFiles.h"

namespace {

template <typename Element>
bool InRange(const std::vector<Element>& list, int32_t index) {
    // The negative test comes first because callers cast the index to size_t, where -1 would
    // become a huge number. An empty list refuses any index.
    return index >= 0 && index < static_cast<int32_t>(list.size());
}

// The element at index, or a default one for an index outside the list.
template <typename Element>
Element ElementAt(const std::vector<Element>& list, int32_t index) {
    // For the texture list the default element is a null pointer.
    return InRange(list, index) ? list[static_cast<size_t>(index)] : Element{};
}

// Works on a copy and changes only x, y and z, so the stored vertex stays as it was.
Vertex Shifted(const Vertex& v, const Vector3& delta) {
    Vertex moved = v;
    moved.x += delta.x;
    moved.y += delta.y;
    moved.z += delta.z;
    return moved;
}

}  // namespace

Zi3vObject::Zi3vObject(Zi3v& engine) : engine(engine) {}

// Loading stops at the first step that fails. Whatever the earlier steps
// set stays, and lights already handed to the renderer stay on: nothing is
// undone, the game ends with a message anyway.
bool Zi3vObject::CreateFromFile(const std::string& FileName, bool LightEnable) {
    // LoadFaces must run first, since it sets the paths that the later steps open.
    try {
        LoadFaces(FileName);
        LoadLights(LightEnable);
        LoadTextures();
        LoadMaterials();
        // A run whose texture or material is not in its list would make
        // every draw of the mesh look up something that is not there; such
        // a mesh is refused here rather than drawn wrongly.
        if (!TocFitsLists()) {
            platform::NoteFailure(FileName + ": a face uses a texture or material that " + TextureFile +
                                  " or " + MaterialFile + " does not list");
            return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Zi3vObject::LoadFaces(const std::string& FileName) {
    const ObjectFileContents contents = ReadObjectFile(FileName);
    // Set only after the file has been read, so a read that throws leaves the previous paths,
    // vertices and table in place.
    VertexFile = FileName;
    TextureFile = engine.ProgramPath("\\Textures\\" + contents.textureListName);
    MaterialFile = engine.ProgramPath("\\Materials\\" + contents.materialFileName);

    // Holds face indices in drawing order. With the order 2, 0, 1, face 2 fills vertices 0 to 5
    // and face 0 fills 6 to 11.
    const std::vector<int16_t> order = SortedFaceOrder(contents.faces);
    VertexCount = 6 * static_cast<int32_t>(order.size());
    vertices.clear();
    vertices.reserve(static_cast<size_t>(VertexCount));
    for (const int16_t position : order) {
        const Face& face = contents.faces[position];
        vertices.insert(vertices.end(), face.corners.begin(), face.corners.end());
    }
    // Must get the same order as the vertices above, or the runs would point at the wrong faces.
    toc = BuildToc(contents.faces, order);
    VertexTOCCount = static_cast<int16_t>(toc.size());
}

// Lights go to the renderer as soon as each is read, so that its
// slots are taken in file order.
void Zi3vObject::LoadLights(bool LightEnable) {
    LightFile = LightFilePath(VertexFile);
    ItemReader reader(LightFile);
    const int16_t count = ReadCount(reader);
    std::vector<LightRecord> read;
    read.reserve(static_cast<size_t>(count));
    for (int16_t i = 0; i < count; ++i) {
        read.push_back(ReadLight(reader));
        if (LightEnable) {
            // With LightEnable off the records are still read and kept for GetLight, but none
            // reaches the renderer.
            engine.AddLight(read.back());
        }
    }
    // Replaced only once the whole list is read, so a throw halfway keeps the old lights. Textures
    // and materials are handled the same way.
    lights = std::move(read);
    LightCount = count;
}

void Zi3vObject::LoadTextures() {
    ItemReader reader(TextureFile);
    const int16_t count = ReadCount(reader);
    std::vector<std::shared_ptr<platform::Surface>> made;
    made.reserve(static_cast<size_t>(count));
    for (int16_t i = 0; i < count; ++i) {
        const std::string bitmapPath = engine.ProgramPath("\\Textures\\" + reader.ReadString());
        Required(engine.Renderer).CheckTextureSupport();
        // One entry is stored per listed name, even a repeated one, because the runs refer to
        // textures by their place in the list.
        made.push_back(Required(engine.Screen).LoadBitmap(bitmapPath, platform::BitmapUse::Texture));
    }
    textures = std::move(made);
    TextureCount = count;
}

void Zi3vObject::LoadMaterials() {
    ItemReader reader(MaterialFile);
    const int16_t count = ReadCount(reader);
    std::vector<MaterialRecord> read;
    read.reserve(static_cast<size_t>(count));
    for (int16_t i = 0; i < count; ++i) {
        read.push_back(ReadMaterial(reader));
    }
    materials = std::move(read);
    MaterialCount = count;
}

bool Zi3vObject::TocFitsLists() const {
    // With two textures, a run may name 0 or 1, while 2 or -1 refuses the mesh. An empty table
    // passes.
    return std::all_of(toc.begin(), toc.end(), [&](const TocEntry& entry) {
        return InRange(textures, entry.texture) && InRange(materials, entry.material);
    });
}

void Zi3vObject::MoveTo(const Vector3& Position) { position = Position; }

void Zi3vObject::Move(const Vector3& MoveDelta) { VectorAdd(position, position, MoveDelta); }

Vector3 Zi3vObject::GetPosition() const { return position; }

// Changes the vertices themselves and leaves the position alone, so GetPosition does not show this
// move and a later Rotate turns the shifted vertices.
void Zi3vObject::VertexMove(const Vector3& MoveDelta) {
    for (Vertex& v : vertices) {
        v = Shifted(v, MoveDelta);
    }
}

void Zi3vObject::Central(bool CenX, bool CenY, bool CenZ) { CentreBoundingBox(vertices, CenX, CenY, CenZ); }

// One rotation matrix for the whole mesh; applying it to a point is the
// same arithmetic as RotateVector, which builds the matrix per point.
void Zi3vObject::Rotate(const EulerAngles& RotAngle) {
    const Matrix rotation = RotationMatrix(RotAngle);
    // Overwrites the vertices, so calls add up: a second call turns the already turned mesh, and
    // rounding errors build up with it. The position plays no part.
    for (Vertex& v : vertices) {
        v = SetVertexPosition(TransformPoint(VertexPosition(v), rotation), v);
    }
}

Vertex Zi3vObject::GetVertex(int32_t Index) const { return ElementAt(vertices, Index); }

// Expects the mesh's own coordinates. Writing back a result of GetVertexWorld would count the
// position twice: with position x 10, a vertex at x 1 reads as 11 and, once stored, reads as 21.
void Zi3vObject::PutVertex(int32_t Index, const Vertex& WrVertex) {
    if (InRange(vertices, Index)) {
        vertices[static_cast<size_t>(Index)] = WrVertex;
    }
}

void Zi3vObject::PutVector(int32_t Index, const Vector3& WrVector) {
    if (InRange(vertices, Index)) {
        Vertex& v = vertices[static_cast<size_t>(Index)];
        v = SetVertexPosition(WrVector, v);
    }
}

Vertex Zi3vObject::GetVertexWorld(int32_t Index) const {
    // The range is tested before shifting, so a bad index gives a default vertex and not one moved
    // to the mesh's position.
    return InRange(vertices, Index) ? Shifted(vertices[static_cast<size_t>(Index)], position) : Vertex{};
}

std::vector<Vertex> Zi3vObject::GetRenderVertex() const { return vertices; }

std::vector<Vertex> Zi3vObject::GetRenderVertexWorld() const {
    std::vector<Vertex> world;
    CopyRenderVertexWorld(world);
    return world;
}

void Zi3vObject::CopyRenderVertexWorld(std::vector<Vertex>& out) const {
    // The transform writes through out.begin() and adds no elements, so the buffer needs its full
    // length first. A buffer that already has the capacity keeps its storage.
    out.resize(vertices.size());
    std::transform(vertices.begin(), vertices.end(), out.begin(),
                   [&](const Vertex& v) { return Shifted(v, position); });
}

LightRecord Zi3vObject::GetLight(int32_t Index) const { return ElementAt(lights, Index); }

// Changes only the stored record; unlike LoadLights, it does not pass the light to the engine.
void Zi3vObject::PutLight(int32_t Index, const LightRecord& WrLight) {
    if (InRange(lights, Index)) {
        lights[static_cast<size_t>(Index)] = WrLight;
    }
}

// The caller shares ownership, so a surface it holds outlives a reload of the mesh.
std::shared_ptr<platform::Surface> Zi3vObject::GetTexture(int32_t Index) const {
    return ElementAt(textures, Index);
}

MaterialRecord Zi3vObject::GetMaterial(int32_t Index) const { return ElementAt(materials, Index); }

int16_t Zi3vObject::GetTOCStart(int32_t Index) const { return ElementAt(toc, Index).start; }

int16_t Zi3vObject::GetTOCEnd(int32_t Index) const { return ElementAt(toc, Index).end; }

int16_t Zi3vObject::GetTOCTex(int32_t Index) const { return ElementAt(toc, Index).texture; }

int16_t Zi3vObject::GetTOCMat(int32_t Index) const { return ElementAt(toc, Index).material; }

int32_t Zi3vObject::GetTOCCull(int32_t Index) const { return ElementAt(toc, Index).cull; }

// An index past the last run gives a default run, not an error, so callers should stay below
// RunCount.
DrawRun Zi3vObject::Run(int32_t Index) const { return ElementAt(toc, Index); }
