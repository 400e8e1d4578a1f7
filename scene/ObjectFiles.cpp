/*
 * Reads object, light and material records item by item through an ItemReader. The order of the
 * read calls is the file format, so a swapped or dropped read would shift the items after it.
 * ReadObjectFile opens its own reader and takes the face count, two names and then the faces; the
 * record readers continue from wherever the caller's reader stands.
 */
#include "scene/ObjectFiles.h"

namespace {

// Separate statements fix the order of the reads, which the arguments of a function call would
// not.
ColorValue ReadColorAlphaFirst(ItemReader& reader) {
    ColorValue color;
    color.a = reader.ReadSingle();
    color.r = reader.ReadSingle();
    color.g = reader.ReadSingle();
    color.b = reader.ReadSingle();
    return color;
}

Vertex ReadCorner(ItemReader& reader) {
    Vertex corner;
    corner.x = reader.ReadSingle();
    corner.y = reader.ReadSingle();
    corner.z = reader.ReadSingle();
    corner.tu = reader.ReadSingle();
    corner.tv = reader.ReadSingle();
    return corner;
}

}  // namespace

void ReadPoint(ItemReader& reader, Vector3& point) {
    point.x = reader.ReadSingle();
    point.y = reader.ReadSingle();
    point.z = reader.ReadSingle();
}

int16_t ReadCount(ItemReader& reader) {
    const int16_t count = reader.ReadInt16();
    // Rejected here because a caller that casts the count to size_t would turn -1 into an enormous
    // size.
    if (count < 0) {
        throw ItemReadError("negative count " + std::to_string(count));
    }
    return count;
}

ObjectFileContents ReadObjectFile(const std::string& path) {
    ItemReader reader(path);
    const int16_t faceCount = ReadCount(reader);
    // Checked before any face is reserved or read: 5462 faces would have 32772 vertices, past the
    // 32767 a 16-bit count can hold.
    if (faceCount > MAX_FACES) {
        throw ItemReadError(path + ": " + std::to_string(faceCount) + " faces, more than a mesh can number");
    }
    ObjectFileContents contents;
    contents.textureListName = reader.ReadString();
    contents.materialFileName = reader.ReadString();
    contents.faces.reserve(static_cast<size_t>(faceCount));
    for (int16_t f = 0; f < faceCount; ++f) {
        contents.faces.push_back(ReadFace(reader));
    }
    return contents;
}

Face ReadFace(ItemReader& reader) {
    Face face;
    // Cull comes first in the file, although Face declares it after texture and material.
    face.cull = reader.ReadInt32();
    face.texture = reader.ReadInt16();
    face.material = reader.ReadInt16();
    for (Vertex& corner : face.corners) {
        corner = ReadCorner(reader);
    }
    return face;
}

LightRecord ReadLight(ItemReader& reader) {
    LightRecord light;
    light.ambient = ReadColorAlphaFirst(reader);
    light.attenuation0 = reader.ReadSingle();
    light.attenuation1 = reader.ReadSingle();
    light.attenuation2 = reader.ReadSingle();
    light.diffuse = ReadColorAlphaFirst(reader);
    ReadPoint(reader, light.direction);
    light.type = reader.ReadInt32();
    light.falloff = reader.ReadSingle();
    light.phi = reader.ReadSingle();
    ReadPoint(reader, light.position);
    light.range = reader.ReadSingle();
    light.specular = ReadColorAlphaFirst(reader);
    light.theta = reader.ReadSingle();
    return light;
}

MaterialRecord ReadMaterial(ItemReader& reader) {
    MaterialRecord material;
    material.ambient = ReadColorAlphaFirst(reader);
    material.diffuse = ReadColorAlphaFirst(reader);
    material.emissive = ReadColorAlphaFirst(reader);
    material.power = reader.ReadSingle();
    material.specular = ReadColorAlphaFirst(reader);
    return material;
}

std::string LightFilePath(const std::string& objectPath) {
    // The dot stays, as only three characters go: lamp.obj gives lamp.lig. A path shorter than
    // three characters becomes just "lig".
    const size_t kept = objectPath.size() >= 3 ? objectPath.size() - 3 : 0;
    return objectPath.substr(0, kept) + "lig";
}
