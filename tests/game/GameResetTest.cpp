/*
 * Checks that ResetGame puts a used game back to its starting state from the level's data files.
 * The fixture writes a mini level with its own startup and obstacle data and loads the meshes
 * once; PlayedGame then dirties the state wherever a test needs old values to compare against. Two
 * tests cut a data file short, and the values found after the exception show how far the reset had
 * come.
 */
#include <gtest/gtest.h>

#include "GameplayLevel.h"
#include "game/LevelLoading.h"
#include "support/VectorExpectations.h"

namespace {

class GameResetTest : public ::testing::Test {
protected:
    GameTestEnvironment env;
    Game& game = *env.game;

    void SetUp() override {
        // Has to come first, as it writes a Startup.dat and a Collission.dat of its own, which the
        // next two writes replace.
        gameplaytest::WriteMiniLevel(env.directory);
        // Fifteen items: player position and view, pickup position and angles, bot position and
        // angles. The line breaks fall inside groups on purpose: the bot's 11.5, 0.3, 24 spans two
        // lines, so only the order of the items may count.
        gameplaytest::WriteStartup(env.directory, "11.5,0,9, 0.1,0.2\n8,1.2,9\n0,0.5,11.5\n0.3,24,0\n0.7\n");
        env.directory.Write("Data/Collission.dat", "2\n1,0,2\n3,0,4\n");
        LoadLevelObjects(game, true);
    }

    // What a finished game leaves behind.
    void PlayedGame() {
        game.round.Score = 42;
        game.round.WindowPassed = {true, true};
        game.round.MessageVisible = false;
        game.weapon.BulletCount = 3;
        game.weapon.State = WeaponState::Firing;
        game.bot.State = BotState::Dead;
        game.bot.HitTime = 0.4f;
        game.bot.Position = {40, 0, 40};
        game.level.Bounds = {1, 2, 3, 4};
        game.bot.Blood.EffectFileAdd({5, 0.1f, 5});
    }
};

TEST_F(GameResetTest, PlacesEverythingFromTheDataFiles) {
    PlayedGame();
    ResetGame(game);
    ExpectPosition(game.player.Position, {11.5f, 0, 9}, 1e-5f);
    ExpectPosition(game.player.Eye, {11.5f, 2.8f, 9}, 1e-5f);
    EXPECT_FLOAT_EQ(game.player.View.x, 0.1f);
    EXPECT_FLOAT_EQ(game.player.View.y, 0.2f);
    ExpectPosition(game.weapon.PickupPos, {8, 1.2f, 9}, 1e-5f);
    ExpectPosition(game.weapon.PickupMesh.GetPosition(), {8, 1.2f, 9}, 1e-5f);
    EXPECT_FLOAT_EQ(game.weapon.PickupAngles.y, 0.5f);
    ExpectPosition(game.bot.Position, {11.5f, 0.3f, 24}, 1e-5f);
    ExpectPosition(game.bot.Animation.GetKeyFrameObj(0)->GetPosition(), {11.5f, 0.3f, 24}, 1e-5f);
    EXPECT_FLOAT_EQ(game.bot.Angles.y, 0.7f);
    EXPECT_EQ(game.level.Bounds.maxX, 58.0f);
    EXPECT_EQ(game.level.Bounds.minZ, 6.0f);
    ASSERT_EQ(game.level.ObstacleCount, 2);
    ExpectPosition(game.level.Obstacles[1], {3, 0, 4}, 1e-5f);

    EXPECT_EQ(game.round.Score, 0.0f);
    EXPECT_FALSE(game.round.WindowPassed[0] || game.round.WindowPassed[1]);
    EXPECT_TRUE(game.round.MessageVisible);
    EXPECT_EQ(game.round.MessageText, "WELCOME TO TARVEX");
    EXPECT_EQ(game.weapon.PickupTimer, 20.0f);
    EXPECT_EQ(game.weapon.State, WeaponState::None);
    EXPECT_EQ(game.weapon.BulletCount, 0);
    EXPECT_EQ(game.bot.State, BotState::Standing);
    EXPECT_EQ(game.bot.HitTime, 0.0f);
    EXPECT_EQ(game.bot.Blood.EffectVcnt, 0);
    EXPECT_EQ(env.engine.BackBuffer->TextColor(), platform::COLOR_WHITE);
    EXPECT_EQ(env.engine.Primary->TextColor(), platform::COLOR_WHITE);
}

TEST_F(GameResetTest, ShortStartupFileLeavesTheRestAsItWas) {
    PlayedGame();
    // Ten of the fifteen items, so reading fails at the bot's position.
    gameplaytest::WriteStartup(env.directory, "11.5,0,9\n0.1,0.2\n8,1.2,9\n0,0.5\n");
    EXPECT_THROW(ResetGame(game), std::exception);
    ExpectPosition(game.player.Position, {11.5f, 0, 9}, 1e-5f);
    EXPECT_FLOAT_EQ(game.player.View.y, 0.2f);
    ExpectPosition(game.weapon.PickupPos, {8, 1.2f, 9}, 1e-5f);
    EXPECT_FLOAT_EQ(game.weapon.PickupAngles.y, 0.5f);
    // The bot, the score, the bounds and the weapon state still hold PlayedGame's values, so the
    // reset must not touch them before the startup items are read.
    ExpectPosition(game.bot.Position, {40, 0, 40}, 1e-5f);
    EXPECT_EQ(game.round.Score, 42.0f);
    EXPECT_EQ(game.level.Bounds.maxX, 2.0f);
    EXPECT_EQ(game.weapon.State, WeaponState::Firing);
}

TEST_F(GameResetTest, ObstacleCountZeroMeansNoObstacles) {
    // Loads the fixture's two obstacles first, so that the second reset has a list to empty.
    ResetGame(game);
    env.directory.Write("Data/Collission.dat", "0\n");
    ResetGame(game);
    EXPECT_EQ(game.level.ObstacleCount, 0);
    EXPECT_TRUE(game.level.Obstacles.empty());
}

TEST_F(GameResetTest, ShortObstacleFileKeepsTheListAndCountInStep) {
    // Announces three obstacles but holds one. The list must still get three elements, so that a
    // loop up to ObstacleCount stays within it.
    env.directory.Write("Data/Collission.dat", "3\n7,0,8\n");
    EXPECT_THROW(ResetGame(game), std::exception);
    ASSERT_EQ(game.level.ObstacleCount, 3);
    ASSERT_EQ(game.level.Obstacles.size(), 3u);
    ExpectPosition(game.level.Obstacles[0], {7, 0, 8}, 1e-5f);
}

}  // namespace
