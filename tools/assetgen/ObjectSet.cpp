/*
 * Turns lights, materials and bitmap names into text files and writes them beside the mesh. Each
 * Format function starts with a count line and adds one line per entry, so an empty list gives
 * just "0". The Write functions choose the subfolder and pass the text or encoded bitmap to
 * OutputFolder. The items carry no labels, so a value's meaning rests on its position alone and
 * the order of the append calls is the file format.
 */
#include "ObjectSet.h"

namespace assetgen {

// Colours in these files stand alpha first, then red, green, blue.
static void AppendColor(std::vector<std::string>& items, const Color& color, double alpha = 1.0) {
    items.push_back(FormatNumber(alpha));
    items.push_back(FormatNumber(color.R));
    items.push_back(FormatNumber(color.G));
    items.push_back(FormatNumber(color.B));
}

// Appends in the order given, with four decimals. Integer items must bypass this helper, or a 1
// would come out as "1.0000".
static void AppendNumbers(std::vector<std::string>& items, std::initializer_list<double> values) {
    for (const double value : values) {
        items.push_back(FormatNumber(value));
    }
}

std::string FormatLightFile(const std::vector<PointLight>& lights) {
    constexpr int pointLightType = 1;
    std::string text = std::to_string(lights.size()) + "\n";
    for (const PointLight& light : lights) {
        // The appends below add up to 26 items per light; adding, dropping or swapping one shifts
        // the meaning of those after it.
        std::vector<std::string> items;
        AppendColor(items, light.Ambient);
        AppendNumbers(items, {light.Attenuation0, light.Attenuation1, light.Attenuation2});
        // This second copy stands in the diffuse position.
        AppendColor(items, light.Ambient);
        AppendNumbers(items, {0.0, -1.0, 0.0});  // direction: unused by point lights
        items.push_back(std::to_string(pointLightType));
        AppendNumbers(items, {1.0, 0.0});  // falloff, phi
        AppendNumbers(items, {light.Position.X, light.Position.Y, light.Position.Z, light.Range});
        AppendColor(items, {}, 0.0);  // specular: no highlights
        AppendNumbers(items, {0.0});  // theta
        text += JoinItems(items) + "\n";
    }
    return text;
}

std::string FormatMaterialFile(const std::vector<Material>& materials) {
    std::string text = std::to_string(materials.size()) + "\n";
    for (const Material& material : materials) {
        // A material takes 17 items: four colours of four numbers each, plus the power.
        std::vector<std::string> items;
        AppendColor(items, material.Ambient);
        AppendColor(items, material.Diffuse);
        AppendColor(items, material.Emissive);
        AppendNumbers(items, {0.0});  // power
        AppendColor(items, {}, 0.0);  // specular
        text += JoinItems(items) + "\n";
    }
    return text;
}

std::string FormatTextureList(const std::vector<NamedBitmap>& bitmaps) {
    std::string text = std::to_string(bitmaps.size()) + "\n";
    for (const NamedBitmap& bitmap : bitmaps) {
        text += Quoted(bitmap.FileName) + "\n";
    }
    return text;
}

// The list and material names inside the object file come from the mesh, while WriteTextureList
// and WriteMaterials take theirs as arguments. Nothing here compares them, so the caller has to
// keep them equal.
void WriteObject(const OutputFolder& out, const std::string& name, const Mesh& mesh,
                 const std::vector<PointLight>& lights) {
    out.WriteText("Objects/" + name + ".obj", FormatObjectFile(mesh));
    out.WriteText("Objects/" + name + ".lig", FormatLightFile(lights));
}

void WriteTextureList(const OutputFolder& out, const std::string& listName,
                      const std::vector<NamedBitmap>& bitmaps) {
    out.WriteText("Textures/" + listName, FormatTextureList(bitmaps));
    for (const NamedBitmap& bitmap : bitmaps) {
        // The list holds bare file names; the folder is added just for writing. Two entries with
        // the same name would leave the later picture on disk.
        out.WriteBytes("Textures/" + bitmap.FileName, EncodeBitmap(bitmap.Picture));
    }
}

void WriteMaterials(const OutputFolder& out, const std::string& fileName,
                    const std::vector<Material>& materials) {
    out.WriteText("Materials/" + fileName, FormatMaterialFile(materials));
}

}  // namespace assetgen
