/*
 * Checks that loading a mesh reads four linked files (object, lights, texture list, materials)
 * into records, sorts the faces and builds a table of contents with one row per run of faces of
 * equal texture, material and cull mode. Faces carry their id in x and the corner number in y, so
 * the order after sorting can be read back from the vertices. Further tests number the items of
 * light and material lines to show which field each one reaches. The remaining tests spoil one
 * file at a time, or cut the object file short, and expect CreateFromFile to return false.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "scene/Zi3vObject.h"
#include "tests/scene/SceneFiles.h"

namespace {

using scenetest::FaceSpec;
using scenetest::SceneTest;

// The face ids in the order the mesh keeps them; also checks that each
// face's six corners stayed together in file order.
std::vector<float> FaceIds(const Zi3vObject& mesh) {
    std::vector<float> ids;
    for (int32_t f = 0; f < mesh.VertexCount / 6; ++f) {
        for (int corner = 0; corner < 6; ++corner) {
            // EXPECT is needed here because the ASSERT macros work only in functions returning
            // void.
            EXPECT_EQ(mesh.GetVertex(6 * f + corner).y, static_cast<float>(corner)) << "face " << f;
        }
        ids.push_back(mesh.GetVertex(6 * f).x);
    }
    return ids;
}

// start and end are vertex indexes, both inclusive: a single face at the front is 0 to 5.
struct TocRow {
    int16_t start, end, texture, material;
    int32_t cull;
    bool operator==(const TocRow&) const = default;
};

// GoogleTest uses this to print rows when a comparison fails; without it the message would show
// raw bytes.
std::ostream& operator<<(std::ostream& out, const TocRow& r) {
    return out << r.start << "-" << r.end << " t" << r.texture << " m" << r.material << " c" << r.cull;
}

std::vector<TocRow> TocOf(const Zi3vObject& mesh) {
    std::vector<TocRow> rows;
    for (int16_t i = 0; i < mesh.VertexTOCCount; ++i) {
        rows.push_back(TocRow{mesh.GetTOCStart(i), mesh.GetTOCEnd(i), mesh.GetTOCTex(i), mesh.GetTOCMat(i),
                              mesh.GetTOCCull(i)});
    }
    return rows;
}

// One input mesh with the face order and table rows it must produce. The name becomes part of the
// test name, so it may hold only letters, digits and underscores and must be unique.
struct OrderCase {
    const char* name;
    std::vector<FaceSpec> faces;  // ids 1, 2, 3, ... stand for A, B, C, ...
    std::vector<float> order;
    std::vector<TocRow> toc;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the struct.
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class LoadOrderTest : public SceneTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(LoadOrderTest, FacesAndTableOfContents) {
    const OrderCase& c = GetParam();
    Zi3vObject mesh(engine);
    ASSERT_TRUE(mesh.CreateFromFile(WriteMesh("Mesh", c.faces), false));
    EXPECT_EQ(mesh.VertexCount, 6 * static_cast<int32_t>(c.faces.size()));
    EXPECT_EQ(FaceIds(mesh), c.order);
    EXPECT_EQ(TocOf(mesh), c.toc);
}

// Each face is texture, material, cull, id, and the sort compares the first three in that
// sequence. The order of equal faces is pinned as well: texture 1 keeps ids 2 and 4 in file order
// in TexturesThreeOneTwoOne, but TexturesOneOneZero swaps ids 1 and 2, so neither a stable sort
// nor a plain reversal would pass. Rows follow from the order: in TexturesOneOneZero id 3 fills 0
// to 5, and the two faces with texture 1 share 6 to 17.
INSTANTIATE_TEST_SUITE_P(
    Examples, LoadOrderTest,
    ::testing::Values(
        OrderCase{"NoFaces", {}, {}, {}}, OrderCase{"OneFace", {{2, 3, 2, 1}}, {1}, {{0, 5, 2, 3, 2}}},
        // Equal keys do not keep their file order: A, B, C -> C, B, A.
        OrderCase{"TexturesOneOneZero",
                  {{1, 0, 1, 1}, {1, 0, 1, 2}, {0, 0, 1, 3}},
                  {3, 2, 1},
                  {{0, 5, 0, 0, 1}, {6, 17, 1, 0, 1}}},
        OrderCase{"TexturesThreeOneTwoOne",
                  {{3, 0, 1, 1}, {1, 0, 1, 2}, {2, 0, 1, 3}, {1, 0, 1, 4}},
                  {2, 4, 3, 1},
                  {{0, 11, 1, 0, 1}, {12, 17, 2, 0, 1}, {18, 23, 3, 0, 1}}},
        OrderCase{"LastFaceRunsAlone",
                  {{0, 1, 1, 1}, {0, 0, 1, 2}, {1, 0, 1, 3}},
                  {2, 1, 3},
                  {{0, 5, 0, 0, 1}, {6, 11, 0, 1, 1}, {12, 17, 1, 0, 1}}},
        OrderCase{"CullSortedInsideTextureAndMaterial",
                  {{0, 0, 3, 1}, {0, 0, 1, 2}, {0, 0, 2, 3}},
                  {2, 3, 1},
                  {{0, 5, 0, 0, 1}, {6, 11, 0, 0, 2}, {12, 17, 0, 0, 3}}},
        OrderCase{"SixEqualFacesOneEntry",
                  {{1, 1, 2, 6}, {1, 1, 2, 5}, {1, 1, 2, 4}, {1, 1, 2, 3}, {1, 1, 2, 2}, {1, 1, 2, 1}},
                  {6, 5, 4, 3, 2, 1},
                  {{0, 35, 1, 1, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, LoadKeepsNamesAndPaths) {
    Zi3vObject mesh(engine);
    const std::string path = WriteMesh("Bot Stand", {{0, 0, 1, 1}});
    ASSERT_TRUE(mesh.CreateFromFile(path, false));
    EXPECT_EQ(mesh.VertexFile, path);
    // The object file names the texture list and the material file but no light file, so this path
    // follows from the object's own path with another extension.
    EXPECT_EQ(mesh.LightFile, PathOf("Objects/Bot Stand.lig"));
    EXPECT_EQ(mesh.TextureFile, PathOf("Textures/Bot Stand.txt"));
    EXPECT_EQ(mesh.MaterialFile, PathOf("Materials/Bot Stand.mat"));
    EXPECT_EQ(mesh.TextureCount, 4);
    EXPECT_EQ(mesh.MaterialCount, 4);
    EXPECT_EQ(mesh.LightCount, 0);
}

// Items 1 to 26 of a light with the values 1 to 26 (plus 100 for the
// second light) show where each item lands in the record.
std::string LightItems(float base) {
    std::string line;
    for (int item = 1; item <= 26; ++item) {
        // Base 0 gives type 1 and base 100 gives 1 + 100 / 100 = 2, both written as integers. The
        // other items come from a float and carry decimals, such as 16.000000.
        const std::string value = item == 15 ? std::to_string(1 + static_cast<int>(base) / 100)  // the type
                                             : std::to_string(base + item);
        line += (item > 1 ? "," : "") + value;
    }
    return line + "\n";
}

TEST_F(SceneTest, LightsMapAlphaFirstColoursAndGoToTheDeviceInFileOrder) {
    const std::string path = WriteMesh("Lamp", {{0, 0, 1, 1}});
    // Replaces the mesh's light file with two lights whose items are 1 to 26 and 101 to 126, apart
    // from the type.
    Write("Objects/Lamp.lig", "2\n" + LightItems(0) + LightItems(100));
    Zi3vObject mesh(engine);
    ASSERT_TRUE(mesh.CreateFromFile(path, true));
    ASSERT_EQ(mesh.LightCount, 2);

    // In the first light each item's value equals its place in the line, so an expected number
    // below is also the item number. Colours come as alpha, red, green, blue.
    const LightRecord light = mesh.GetLight(0);
    EXPECT_EQ(light.ambient.a, 1);
    EXPECT_EQ(light.ambient.r, 2);
    EXPECT_EQ(light.ambient.g, 3);
    EXPECT_EQ(light.ambient.b, 4);
    EXPECT_EQ(light.attenuation0, 5);
    EXPECT_EQ(light.attenuation1, 6);
    EXPECT_EQ(light.attenuation2, 7);
    EXPECT_EQ(light.diffuse.a, 8);
    EXPECT_EQ(light.diffuse.r, 9);
    EXPECT_EQ(light.diffuse.g, 10);
    EXPECT_EQ(light.diffuse.b, 11);
    EXPECT_EQ(light.direction.x, 12);
    EXPECT_EQ(light.direction.y, 13);
    EXPECT_EQ(light.direction.z, 14);
    EXPECT_EQ(light.type, LIGHT_POINT);
    EXPECT_EQ(light.falloff, 16);
    EXPECT_EQ(light.phi, 17);
    EXPECT_EQ(light.position.x, 18);
    EXPECT_EQ(light.position.y, 19);
    EXPECT_EQ(light.position.z, 20);
    EXPECT_EQ(light.range, 21);
    EXPECT_EQ(light.specular.a, 22);
    EXPECT_EQ(light.specular.r, 23);
    EXPECT_EQ(light.specular.g, 24);
    EXPECT_EQ(light.specular.b, 25);
    EXPECT_EQ(light.theta, 26);
    EXPECT_EQ(mesh.GetLight(1).type, LIGHT_SPOT);
    EXPECT_EQ(mesh.GetLight(1).theta, 126);

    // Fatal on failure because the next lines index the device's first two lights. Their ranges,
    // 21 and 121, tell the lights apart and so prove the order.
    ASSERT_EQ(engine.NextLightIndex, 2);
    EXPECT_EQ(platform.world.lights[0].light.range, 21);
    EXPECT_EQ(platform.world.lights[1].light.range, 121);
    EXPECT_TRUE(platform.world.lights[0].enabled && platform.world.lights[1].enabled);
}

TEST_F(SceneTest, LightsStayOutOfTheDeviceUnlessAsked) {
    const std::string path = WriteMesh("Lamp", {{0, 0, 1, 1}});
    Write("Objects/Lamp.lig", "1\n" + LightItems(0));
    Zi3vObject mesh(engine);
    ASSERT_TRUE(mesh.CreateFromFile(path, false));
    EXPECT_EQ(mesh.GetLight(0).range, 21);
    // The mesh keeps the light record, but no device index is used up and SetLight is not called.
    EXPECT_EQ(engine.NextLightIndex, 0);
    EXPECT_EQ(platform.world.CountCalls("Renderer.SetLight"), 0);
}

TEST_F(SceneTest, MaterialsMapAlphaFirstColours) {
    // The last two arguments are the numbers of textures and materials to write, here 1 and 2.
    const std::string path = WriteMesh("Mesh", {{0, 1, 1, 1}}, 1, 2);
    Write("Materials/Mesh.mat",
          "2\n0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17\n");
    Zi3vObject mesh(engine);
    ASSERT_TRUE(mesh.CreateFromFile(path, false));
    const MaterialRecord m = mesh.GetMaterial(1);
    // ColorValue lists red, green, blue, alpha, while the file puts alpha first: items 1, 2, 3, 4
    // become {2, 3, 4, 1}. Power is item 13, between emissive and specular, which is why specular
    // starts at 14.
    const ColorValue ambient{2, 3, 4, 1}, diffuse{6, 7, 8, 5}, emissive{10, 11, 12, 9},
        specular{15, 16, 17, 14};
    for (const auto& [actual, expected] :
         {std::pair{m.ambient, ambient}, std::pair{m.diffuse, diffuse}, std::pair{m.emissive, emissive},
          std::pair{m.specular, specular}}) {
        EXPECT_EQ(actual.r, expected.r);
        EXPECT_EQ(actual.g, expected.g);
        EXPECT_EQ(actual.b, expected.b);
        EXPECT_EQ(actual.a, expected.a);
    }
    EXPECT_EQ(m.power, 13);
}

TEST_F(SceneTest, TexturesAreLoadedFromTheListedBitmapsAfterTheTextureCheck) {
    const std::string path = WriteMesh("Mesh", {{1, 0, 1, 1}}, 2, 1);
    Zi3vObject mesh(engine);
    ASSERT_TRUE(mesh.CreateFromFile(path, false));

    // The support check is repeated before each bitmap, and Tex0 is loaded although the only face
    // uses texture 1.
    const std::vector<std::string> expectedCalls = {
        "Renderer.CheckTextureSupport", "Screen.LoadBitmap(Tex0.bmp,Texture)", "Renderer.CheckTextureSupport",
        "Screen.LoadBitmap(Tex1.bmp,Texture)"};
    EXPECT_EQ(platform.world.calls, expectedCalls);
    // Each texture is its own surface, found again by its list position.
    platform.world.calls.clear();
    // Binding a surface makes the fake device record its bitmap name, which shows that list
    // position 1 really holds Tex1.
    engine.Renderer->SetTexture(mesh.GetTexture(1));
    EXPECT_EQ(platform.world.currentTexture, "Tex1.bmp");
}

TEST_F(SceneTest, ReloadingReplacesTheMeshButKeepsItsPosition) {
    Zi3vObject mesh(engine);
    ASSERT_TRUE(mesh.CreateFromFile(WriteMesh("First", {{0, 0, 1, 1}, {1, 1, 1, 2}}), false));
    mesh.MoveTo({1, 2, 3});
    // This shift belongs to the old vertices. The reloaded face must come back with x = 7, not
    // 107, while the position from MoveTo survives.
    mesh.VertexMove({100, 0, 0});
    ASSERT_TRUE(mesh.CreateFromFile(WriteMesh("Second", {{0, 0, 2, 7}}, 1, 1), false));
    EXPECT_EQ(mesh.VertexCount, 6);
    EXPECT_EQ(FaceIds(mesh), std::vector<float>{7});
    EXPECT_EQ(TocOf(mesh), (std::vector<TocRow>{{0, 5, 0, 0, 2}}));
    EXPECT_EQ(mesh.TextureCount, 1);
    EXPECT_EQ(mesh.MaterialCount, 1);
    EXPECT_EQ(mesh.GetPosition().x, 1);
    EXPECT_EQ(mesh.GetPosition().z, 3);
}

// ---- Bad input: every malformed file makes the load false, never a crash.

namespace fs = std::filesystem;

struct BadInputCase {
    const char* name;
    // Spoils the valid two-face mesh "Mesh" (4 textures, 4 materials).
    std::function<void(const TemporaryDirectory&)> spoil;
};

void PrintTo(const BadInputCase& c, std::ostream* out) { *out << c.name; }

class BadInputTest : public SceneTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInputTest, LoadFails) {
    const std::string path = WriteMesh("Mesh", {{1, 2, 1, 1}, {3, 3, 2, 2}});
    // Spoiling has to follow WriteMesh, which would otherwise write the valid files over the
    // damage.
    GetParam().spoil(directory);
    Zi3vObject mesh(engine);
    EXPECT_FALSE(mesh.CreateFromFile(path, true));
}

// Captures the path by value because the lambda is stored in a test parameter and runs long after
// the argument is gone.
auto Remove(const std::string& relative) {
    return [relative](const TemporaryDirectory& d) { fs::remove(d.Path() / relative); };
}

auto Replace(const std::string& relative, const std::string& text) {
    return [relative, text](const TemporaryDirectory& d) { d.Write(relative, text); };
}

auto ObjectWithFace(const FaceSpec& face) {
    return Replace("Objects/Mesh.obj", scenetest::ObjectFileText({face}));
}

// Replaces one item of a valid face line. Items count from 1: cull, texture, material, then x, y,
// z, tu, tv for each of six corners, 33 in all. For item 2 the loop runs once and begin lands just
// after the first comma. The item must lie between 1 and 33, since beyond the last comma find
// returns npos and adding 1 wraps begin back to 0.
std::string FaceWithItem(int item, const std::string& value) {
    std::string line = scenetest::FaceItems({0, 0, 1, 1});
    size_t begin = 0;
    for (int i = 1; i < item; ++i) {
        begin = line.find(',', begin) + 1;
    }
    const size_t end = line.find_first_of(",\n", begin);
    return line.replace(begin, end - begin, value);
}

auto ObjectWithItem(int item, const std::string& value) {
    return Replace("Objects/Mesh.obj", "1\n\"Mesh.txt\"\n\"Mesh.mat\"\n" + FaceWithItem(item, value));
}

// Each case damages one thing so that the failure has one cause. With four textures and four
// materials the valid indexes are 0 to 3, so 4 and -1 probe both sides.
// UnterminatedTextureListName declares zero faces, so that only the missing quote can fail it, and
// FacesCutShort announces two faces but supplies one. FacesWithoutAnyTexture leaves the faces
// alone and empties the list they point into.
INSTANTIATE_TEST_SUITE_P(
    Files, BadInputTest,
    ::testing::Values(
        BadInputCase{"MissingObjectFile", Remove("Objects/Mesh.obj")},
        BadInputCase{"MissingLightFile", Remove("Objects/Mesh.lig")},
        BadInputCase{"MissingTextureList", Remove("Textures/Mesh.txt")},
        BadInputCase{"MissingMaterialFile", Remove("Materials/Mesh.mat")},
        BadInputCase{"MissingBitmap", Remove("Textures/Tex3.bmp")},
        BadInputCase{"BitmapNotLoadable", Replace("Textures/Tex1.bmp", "PNG")},
        BadInputCase{"NegativeFaceCount", Replace("Objects/Mesh.obj", "-1\n\"Mesh.txt\"\n\"Mesh.mat\"\n")},
        BadInputCase{"NegativeLightCount", Replace("Objects/Mesh.lig", "-1\n")},
        BadInputCase{"NegativeBitmapCount", Replace("Textures/Mesh.txt", "-2\n")},
        BadInputCase{"NegativeMaterialCount", Replace("Materials/Mesh.mat", "-3\n")},
        BadInputCase{"FaceCountBeyondInt16",
                     Replace("Objects/Mesh.obj", "40000\n\"Mesh.txt\"\n\"Mesh.mat\"\n")},
        BadInputCase{"FacesCutShort", Replace("Objects/Mesh.obj",
                                              scenetest::ObjectFileText({{0, 0, 1, 1}}).replace(0, 1, "2"))},
        BadInputCase{"LightCutShort", Replace("Objects/Mesh.lig", "1\n1,0,0,0,1,0,0\n")},
        BadInputCase{"BitmapNamesCutShort", Replace("Textures/Mesh.txt", "5\n\"Tex0.bmp\"\n")},
        BadInputCase{"MaterialsCutShort", Replace("Materials/Mesh.mat", "4\n1,0,0,0\n")},
        BadInputCase{"WordForCoordinate", ObjectWithItem(10, "left")},
        BadInputCase{"FractionForCull", ObjectWithItem(1, "1.5")},
        BadInputCase{"TextureIndexBeyondInt16", ObjectWithItem(2, "70000")},
        BadInputCase{"WordForLightCount", Replace("Objects/Mesh.lig", "none\n")},
        BadInputCase{"UnterminatedTextureListName",
                     Replace("Objects/Mesh.obj", "0\n\"Mesh.txt\n\"Mesh.mat\"\n")},
        BadInputCase{"UnterminatedBitmapName", Replace("Textures/Mesh.txt", "1\n\"Tex0.bmp\n")},
        BadInputCase{"TextureIndexPastTheList", ObjectWithFace({4, 0, 1, 1})},
        BadInputCase{"NegativeTextureIndex", ObjectWithFace({-1, 0, 1, 1})},
        BadInputCase{"MaterialIndexPastTheList", ObjectWithFace({0, 4, 1, 1})},
        BadInputCase{"NegativeMaterialIndex", ObjectWithFace({0, -1, 1, 1})},
        BadInputCase{"FacesWithoutAnyTexture", Replace("Textures/Mesh.txt", "0\n")}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever item the object file stops at, the load fails; only the whole
// file loads.
TEST_F(SceneTest, ObjectFileCutAfterAnyItemFails) {
    const std::string path = WriteMesh("Mesh", {{1, 2, 1, 1}});
    const std::string whole = scenetest::ObjectFileText({{1, 2, 1, 1}});
    int cuts = 0;
    for (size_t end = 0; end < whole.size(); ++end) {
        if (whole[end] != ',' && whole[end] != '\n') {
            continue;
        }
        // Keeps the text before the separator, so each cut ends on a complete item and the reader
        // has to notice that further items are absent.
        Write("Objects/Mesh.obj", whole.substr(0, end));
        Zi3vObject mesh(engine);
        // Cutting at the final newline removes no item, so that one load must succeed.
        EXPECT_EQ(mesh.CreateFromFile(path, false), end + 1 == whole.size()) << "cut at " << end;
        ++cuts;
    }
    // The count, two file names and 33 face items make 36 separators. The check guards against a
    // loop that silently tries fewer cuts.
    EXPECT_EQ(cuts, 36);
}

TEST_F(SceneTest, FaceLimitIsFiftyFourHundredSixtyOne) {
    std::vector<FaceSpec> faces;
    // One face over the limit. The remainders keep texture, material and cull within valid values,
    // so the count alone can make the load fail.
    for (int f = 0; f < MAX_FACES + 1; ++f) {
        faces.push_back(FaceSpec{static_cast<int16_t>(f % 4), static_cast<int16_t>(f % 3), 1 + f % 3,
                                 static_cast<float>(f)});
    }
    Zi3vObject mesh(engine);
    EXPECT_FALSE(mesh.CreateFromFile(WriteMesh("TooMany", faces), false));
    // Leaves 5461 faces, or 32766 vertices, whose last index 32765 still fits the int16_t table
    // fields. One more face would need index 32771, beyond the maximum of 32767.
    faces.pop_back();
    ASSERT_TRUE(mesh.CreateFromFile(WriteMesh("Largest", faces), false));
    EXPECT_EQ(mesh.VertexCount, 32766);
    EXPECT_EQ(mesh.GetTOCEnd(mesh.VertexTOCCount - 1), 32765);
}

}  // namespace
