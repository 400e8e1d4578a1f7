#pragma once
// Everything that belongs to one mesh beside its faces: its lights, the
// bitmaps of its texture list and its materials, and the writing of the
// object file, light file, texture-list file and material file.
#include <string>
#include <vector>

#include "Image.h"
#include "Mesh.h"
#include "OutputFolder.h"

namespace assetgen {

// A point light. With zero vertex normals only the ambient colour reaches a
// surface, so diffuse is written equal to it and specular stays black.
struct PointLight {
    Vec3 Position;
    Color Ambient;
    double Range = 10.0;
    double Attenuation0 = 1.0;
    double Attenuation1 = 0.0;
    double Attenuation2 = 0.0;
};

struct Material {
    Color Ambient;
    Color Diffuse;
    Color Emissive;
};

struct NamedBitmap {
    std::string FileName;
    Image Picture;
};

std::string FormatLightFile(const std::vector<PointLight>& lights);
std::string FormatMaterialFile(const std::vector<Material>& materials);
std::string FormatTextureList(const std::vector<NamedBitmap>& bitmaps);

// Writes Objects/<name>.obj and Objects/<name>.lig.
void WriteObject(const OutputFolder& out, const std::string& name, const Mesh& mesh,
                 const std::vector<PointLight>& lights);

// Writes Textures/<listName> and every bitmap on it.
void WriteTextureList(const OutputFolder& out, const std::string& listName,
                      const std::vector<NamedBitmap>& bitmaps);

// Writes Materials/<fileName>.
void WriteMaterials(const OutputFolder& out, const std::string& fileName,
                    const std::vector<Material>& materials);

}  // namespace assetgen
