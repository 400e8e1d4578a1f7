/*
 * Writes a small level to disk in the game's own text formats and can load it into a test game.
 * FlatFace supplies the corners that WriteMesh turns into an object file and a light file, and
 * WriteMiniLevel adds textures, materials and level data around those meshes. LoadMiniLevel runs
 * the whole chain; a test that wants other data calls WriteMiniLevel itself and overwrites single
 * files before it loads or resets.
 */
#include "GameplayLevel.h"

#include <sstream>

#include "game/GameReset.h"
#include "game/LevelLoading.h"

namespace gameplaytest {

namespace {

std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// The 26 light items: ambient argb, attenuation 0..2, diffuse argb,
// direction, type, falloff, phi, position, range, specular argb, theta.
std::string LightItems(const LightRecord& light) {
    // The array order is the order in the file, so items can't be regrouped. The type is cast to
    // float to fit in and still prints as a whole number.
    const float items[] = {light.ambient.a,    light.ambient.r,    light.ambient.g,
                           light.ambient.b,    light.attenuation0, light.attenuation1,
                           light.attenuation2, light.diffuse.a,    light.diffuse.r,
                           light.diffuse.g,    light.diffuse.b,    light.direction.x,
                           light.direction.y,  light.direction.z,  static_cast<float>(light.type),
                           light.falloff,      light.phi,          light.position.x,
                           light.position.y,   light.position.z,   light.range,
                           light.specular.a,   light.specular.r,   light.specular.g,
                           light.specular.b,   light.theta};
    std::string text;
    for (const float item : items) {
        text += Number(item) + "\n";
    }
    return text;
}

}  // namespace

LightRecord WeaponLight() {
    LightRecord light;
    light.type = LIGHT_POINT;
    light.diffuse = {1.0f, 0.9f, 0.5f, 1.0f};
    light.position = {0.5f, 0.25f, 1.5f};
    light.range = 8.0f;
    light.attenuation0 = 1.0f;
    return light;
}

void WriteMesh(const TemporaryDirectory& directory, const std::string& name,
               const std::vector<Vector3>& corners, int lights) {
    // The header is the same whatever the corner list, so callers pass the six corners of one
    // face. Its two names match files that WriteMiniLevel writes.
    std::string object = "1,\"Plain.txt\",\"Plain.mat\"\n1,0,0\n";
    for (size_t corner = 0; corner < corners.size(); ++corner) {
        // The fourth item alternates with the corner's index: corner 1 of the landscape becomes
        // "58,0,6,1,0".
        const Vector3& p = corners[corner];
        object +=
            Number(p.x) + "," + Number(p.y) + "," + Number(p.z) + "," + (corner % 2 ? "1" : "0") + ",0\n";
    }
    directory.Write("Objects/" + name + ".obj", object);
    std::string lightFile = std::to_string(lights) + "\n";
    for (int light = 0; light < lights; ++light) {
        lightFile += LightItems(WeaponLight());
    }
    directory.Write("Objects/" + name + ".lig", lightFile);
}

std::vector<Vector3> FlatFace(float x0, float z0, float x1, float z1, float y) {
    // Two triangles, corners 0 to 2 and 3 to 5. The ends of their shared diagonal, (x0, z0) and
    // (x1, z1), are written twice.
    return {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x1, y, z1}, {x0, y, z1}, {x0, y, z0}};
}

void WriteStartup(const TemporaryDirectory& directory, const std::string& items) {
    directory.Write("Data/Startup.dat", items);
}

void WriteMiniLevel(const TemporaryDirectory& directory) {
    directory.Write("Textures/Plain.txt", "1\n\"Plain.bmp\"\n");
    directory.Write("Textures/Plain.bmp", "BM fake bitmap");
    directory.Write("Materials/Plain.mat", "1\n1,0.2,0.2,0.2,1,0.8,0.8,0.8,0,0,0,0,0,0,0,0,0\n");
    directory.Write("Materials/Global.mat", "1\n1,0.3,0.3,0.3,1,0.7,0,0,0,0,0,0,0,0,0,0,0\n");
    directory.Write("Textures/Blood.bmp", "BM fake bitmap");
    WriteMesh(directory, "Landscape", FlatFace(0, 6, 58, 64, 0), 2);
    WriteMesh(directory, "Weapon", FlatFace(0, 0, 0.4f, 1.2f, 0.2f), 1);
    WriteMesh(directory, "Bullet", FlatFace(0, 0, 0.05f, 0.1f, 0), 0);
    const char* keyFrames[] = {"Bot Stand", "Bot StepRight", "Bot StepLeft", "Bot Died"};
    for (int frame = 0; frame < 4; ++frame) {
        // Modelled off centre in x and z; the loader centres both.
        WriteMesh(directory, keyFrames[frame], FlatFace(2, 3, 3, 4, KEY_FRAME_HEIGHTS[frame]), 0);
    }
    WriteMesh(directory, "Blood", FlatFace(-0.5f, -0.5f, 0.5f, 0.5f, 0), 0);
    // Same item order as any startup file: player position and view, pickup position and angles,
    // bot position and angles.
    WriteStartup(directory, "11.5,0,9\n0,0\n8,1.2,9\n0,0\n11.5,0,24\n0,0\n");
    directory.Write("Data/Size.dat", "0,58,6,64\n");
    directory.Write("Data/Collission.dat", "0\n");
}

void LoadMiniLevel(GameTestEnvironment& env) {
    // The files must exist before loading, and loading must precede the reset, which moves the
    // loaded meshes into place.
    WriteMiniLevel(env.directory);
    LoadLevelObjects(*env.game, true);
    ResetGame(*env.game);
    // Drops the calls recorded while loading, so that a test counts only its own.
    env.World().calls.clear();
}

}  // namespace gameplaytest
