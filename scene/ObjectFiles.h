#pragma once
// The item order of the object, light, texture-list and material files.
// Colours in light and material files stand alpha first; the records keep
// them as r, g, b, a.
#include <string>
#include <vector>

#include "engine/Types.h"
#include "files/ItemReader.h"
#include "scene/Records.h"

struct ObjectFileContents {
    std::string textureListName;
    std::string materialFileName;
    // In file order, normals zero.
    std::vector<Face> faces;
};

// Reads a point (or direction) as three singles x, y, z, each stored as
// soon as it is read: the object files and the level data both use it.
void ReadPoint(ItemReader& reader, Vector3& point);

// Reads a list count; a negative count makes the file unreadable.
int16_t ReadCount(ItemReader& reader);

// Reads a whole object file; a face count above MAX_FACES fails the read.
ObjectFileContents ReadObjectFile(const std::string& path);

Face ReadFace(ItemReader& reader);
LightRecord ReadLight(ItemReader& reader);
MaterialRecord ReadMaterial(ItemReader& reader);

// The light file lies beside the object file: its name with the last three
// characters replaced by "lig".
std::string LightFilePath(const std::string& objectPath);
