/*
 * Loads the objects of a small level written to disk and checks the light slots, meshes, key
 * frames and blood pool that result, or the message with which a failed load ends the program.
 * Each test starts from a complete level and a fresh environment, then damages files where it
 * needs to before calling LoadLevelObjects. The flag passed to that call separates a first game
 * from a later one, which keeps some of what the first set up. The damage cases share one test
 * body, fed from a table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "GameplayLevel.h"
#include "game/LevelLoading.h"

namespace {

using gameplaytest::FlatFace;
using gameplaytest::WriteMesh;

class LevelLoadingTest : public ::testing::Test {
protected:
    GameTestEnvironment env;
    // Bound to what env holds, so env must stay declared above it: members are initialised in
    // order of declaration.
    Game& game = *env.game;

    void SetUp() override { gameplaytest::WriteMiniLevel(env.directory); }

    // Removing a file that does not exist returns false, so a mistyped path fails the test instead
    // of leaving the level undamaged.
    void Remove(const std::string& relativePath) {
        ASSERT_TRUE(std::filesystem::remove(env.directory.Path() / relativePath));
    }

    // The end of the program arrives as a ProgramEnded exception. A failed ASSERT leaves only this
    // helper, so the caller's later checks still run.
    void ExpectFatal(bool firstGame, const std::string& message) {
        EXPECT_THROW(LoadLevelObjects(game, firstGame), ProgramEnded);
        ASSERT_EQ(env.World().messageBoxes.size(), 1u);
        EXPECT_EQ(env.World().messageBoxes[0].text, message);
        EXPECT_EQ(env.World().messageBoxes[0].icon, platform::MessageIcon::Error);
        EXPECT_EQ(env.World().messageBoxes[0].title, "Tarvex");
        // The display is given back before the program ends.
        EXPECT_EQ(env.World().CountCalls("Screen.LeaveFullScreen"), 1);
    }
};

TEST_F(LevelLoadingTest, FirstGameRegistersLandscapeLightsThenTheFlash) {
    LoadLevelObjects(game, true);
    EXPECT_TRUE(env.World().messageBoxes.empty());
    // The flash takes slot 2, after slots 0 and 1, which leaves 3 as the next index.
    EXPECT_EQ(env.engine.NextLightIndex, 3);
    EXPECT_EQ(game.weapon.FlashLight, 2);
    EXPECT_TRUE(env.World().lights[0].enabled);
    EXPECT_TRUE(env.World().lights[2].enabled);
    EXPECT_EQ(env.World().lights[2].light.range, gameplaytest::WeaponLight().range);
    EXPECT_EQ(game.bot.Blood.EffectVmax, 5400);
    EXPECT_EQ(game.bot.Blood.FileVcnt, 6);
    EXPECT_EQ(game.bot.Animation.ObjCount, 4);
    for (const Zi3vObject& bullet : game.weapon.BulletMeshes) {
        EXPECT_EQ(bullet.VertexCount, 6);
    }
}

TEST_F(LevelLoadingTest, KeyFramesAreCentredInXAndZOnly) {
    LoadLevelObjects(game, true);
    const auto stand = game.bot.Animation.GetKeyFrameObj(0);
    const Vertex corner = stand->GetVertex(0);
    // Modelled from (2, 0, 3) to (3, 0, 4).
    EXPECT_FLOAT_EQ(corner.x, -0.5f);
    // The middle in z is 3.5, so 3 becomes -0.5, just as x goes from 2 to 2 - 2.5.
    EXPECT_FLOAT_EQ(corner.z, -0.5f);
    EXPECT_EQ(game.bot.Animation.GetKeyFrameObj(3)->GetVertex(0).y, gameplaytest::KEY_FRAME_HEIGHTS[3]);
}

TEST_F(LevelLoadingTest, SecondGameReusesLightsAndPoolButTakesANewFlashSlot) {
    LoadLevelObjects(game, true);
    ResetGame(game);
    // Holding the old frame keeps its address from being reused, so the pointer comparison at the
    // end cannot match by chance.
    const std::shared_ptr<Zi3vObject> firstStand = game.bot.Animation.GetKeyFrameObj(0);
    // Gives the pool something to lose, so that the zero count below tells of the second load and
    // reset.
    game.bot.Blood.EffectFileAdd({5, 0.1f, 5});
    // Neither the decal shape nor its material is read again.
    Remove("Objects/Blood.obj");
    Remove("Materials/Global.mat");
    // From here the log covers the second load alone, whose single SetLight is the new flash in
    // slot 3.
    env.World().calls.clear();

    LoadLevelObjects(game, false);
    ResetGame(game);
    EXPECT_TRUE(env.World().messageBoxes.empty());
    EXPECT_EQ(env.World().CountCalls("Renderer.SetLight"), 1);
    EXPECT_EQ(game.weapon.FlashLight, 3);
    EXPECT_EQ(env.engine.NextLightIndex, 4);
    EXPECT_EQ(game.bot.Blood.EffectVmax, 5400);
    EXPECT_EQ(game.bot.Blood.EffectVcnt, 0);
    EXPECT_NE(game.bot.Animation.GetKeyFrameObj(0), firstStand);
}

// Damage that ends the program with one of the two loading messages.
const char* const OBJECTS_MESSAGE = "There was an error while loading the 3d-objects.";
const char* const COORDINATES_MESSAGE = "There was an error while loading the 3d-coordinates.";

struct DamageCase {
    const char* name;
    // The file removed; nullptr for a weapon mesh without a light.
    const char* removed;
    bool firstGame;
    const char* message;
    // What else the loading did or left undone before the message.
    std::function<void(const Game&)> alsoExpect;
};

// The base fixture is already a Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LevelDamageTest : public LevelLoadingTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(LevelDamageTest, EndsWithTheMessage) {
    const DamageCase& c = GetParam();
    if (c.removed != nullptr) {
        Remove(c.removed);
    } else {
        WriteMesh(env.directory, "Weapon", FlatFace(0, 0, 0.4f, 1.2f, 0.2f), 0);
    }
    ExpectFatal(c.firstGame, c.message);
    // Rows with nullptr here hold an empty function, and calling that would throw.
    if (c.alsoExpect) {
        c.alsoExpect(game);
    }
}

// The row's name ends the test's name, as in Files/LevelDamageTest.EndsWithTheMessage/MissingMesh,
// so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Files, LevelDamageTest,
    ::testing::Values(
        // A missing mesh is reported after every load was tried.
        DamageCase{"MissingMesh", "Objects/Bullet.obj", true, OBJECTS_MESSAGE,
                   [](const Game& game) {
                       EXPECT_EQ(game.bot.Animation.ObjCount, 4);
                       EXPECT_EQ(game.bot.Blood.EffectVmax, 5400);
                   }},
        DamageCase{"MissingKeyFrame", "Objects/Bot StepLeft.lig", false, OBJECTS_MESSAGE, nullptr},
        // The weapon's light becomes the flash: without it loading stops
        // there, before the bullets.
        DamageCase{"WeaponWithoutALight", nullptr, true, COORDINATES_MESSAGE,
                   [](const Game& game) { EXPECT_EQ(game.weapon.BulletMeshes[0].VertexCount, 0); }},
        DamageCase{"MissingBloodDecalInTheFirstGame", "Objects/Blood.obj", true, COORDINATES_MESSAGE,
                   nullptr}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// Unlike the decal's shape, whose absence ends a first game, a missing texture just leaves the
// pointer null.
TEST_F(LevelLoadingTest, MissingBloodTextureIsNoError) {
    Remove("Textures/Blood.bmp");
    LoadLevelObjects(game, true);
    EXPECT_TRUE(env.World().messageBoxes.empty());
    EXPECT_EQ(game.bot.Blood.EffectTex, nullptr);
}

}  // namespace
