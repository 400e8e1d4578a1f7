#pragma once
// Mesh files for scene tests, written into a temporary program directory
// at test time, and an engine brought up on the in-memory platform so that
// textures and lights can be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Zi3v.h"
#include "engine/platform/test/TestPlatform.h"
#include "support/GameTestEnvironment.h"

namespace scenetest {

// A face of a test object file. Every corner's x is the face's id and its y
// the corner's number 0 to 5, so a test can tell where each face and corner
// ended up after loading.
struct FaceSpec {
    int16_t texture = 0;
    int16_t material = 0;
    int32_t cull = 1;
    float id = 0.0f;
};

// One face as the 33 items of an object file, on one line.
inline std::string FaceItems(const FaceSpec& face) {
    std::string line =
        std::to_string(face.cull) + "," + std::to_string(face.texture) + "," + std::to_string(face.material);
    for (int corner = 0; corner < 6; ++corner) {
        line += "," + std::to_string(face.id) + "," + std::to_string(corner) + ",0.5," +
                std::to_string(corner % 2) + "," + std::to_string(corner / 3);
    }
    return line + "\n";
}

inline std::string ObjectFileText(const std::vector<FaceSpec>& faces,
                                  const std::string& textureList = "Mesh.txt",
                                  const std::string& materialFile = "Mesh.mat") {
    std::string text = std::to_string(faces.size()) + "\n\"" + textureList + "\"\n\"" + materialFile + "\"\n";
    for (const FaceSpec& face : faces) {
        text += FaceItems(face);
    }
    return text;
}

inline std::string TextureListText(int count) {
    std::string text = std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i) {
        text += "\"Tex" + std::to_string(i) + ".bmp\"\n";
    }
    return text;
}

// Material i has power i + 1, which identifies it.
inline std::string MaterialFileText(int count) {
    std::string text = std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i) {
        text += "1,0.2,0.2,0.2, 1,0.8,0.8,0.8, 1,0,0,0, " + std::to_string(i + 1) + ", 1,0.5,0.5,0.5\n";
    }
    return text;
}

class SceneTest : public ::testing::Test {
protected:
    SceneTest() : platform(directory.Path().string()), engine(platform) {}

    void SetUp() override {
        engine.ScreenSize = {640, 480};
        ASSERT_TRUE(engine.ProbeScreen() && engine.OpenScreen(TestHudFont()) && engine.CreateRenderer());
        platform.world.calls.clear();
    }

    std::string PathOf(const std::string& relative) const { return (directory.Path() / relative).string(); }
    void Write(const std::string& relative, const std::string& text) const {
        directory.Write(relative, text);
    }

    // Writes Objects/<name>.obj with its light file (no lights), the texture
    // list Textures/<name>.txt with its bitmaps and the material file
    // Materials/<name>.mat; returns the object file's path.
    std::string WriteMesh(const std::string& name, const std::vector<FaceSpec>& faces, int textures = 4,
                          int materials = 4) const {
        Write("Objects/" + name + ".obj", ObjectFileText(faces, name + ".txt", name + ".mat"));
        Write("Objects/" + name + ".lig", "0\n");
        Write("Textures/" + name + ".txt", TextureListText(textures));
        for (int i = 0; i < textures; ++i) {
            Write("Textures/Tex" + std::to_string(i) + ".bmp", "BM");
        }
        Write("Materials/" + name + ".mat", MaterialFileText(materials));
        return PathOf("Objects/" + name + ".obj");
    }

    TemporaryDirectory directory;
    testplatform::TestPlatform platform;
    Zi3v engine;
};

}  // namespace scenetest
