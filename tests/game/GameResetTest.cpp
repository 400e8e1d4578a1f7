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
        gameplaytest::WriteMiniLevel(env.directory);
        gameplaytest::WriteStartup(env.directory, "11.5,0,9, 0.1,0.2\n8,1.2,9\n0,0.5,11.5\n0.3,24,0\n0.7\n");
        env.directory.Write("Data/Collission.dat", "2\n1,0,2\n3,0,4\n");
        LoadLevelObjects(game, true);
    }

    // What a finished game leaves behind.
    void PlayedGame() {
        game.Score = 42;
        game.WindowPassed = {true, true};
        game.MessageVisible = false;
        game.BulletCount = 3;
        game.WeaponState = WEAPON_FIRING;
        game.BotState = BOT_DEAD;
        game.BotHitTime = 0.4f;
        game.BotPos = {40, 0, 40};
        game.LevelBounds = {1, 2, 3, 4};
        game.BloodEffect.EffectFileAdd({5, 0.1f, 5});
    }
};

TEST_F(GameResetTest, PlacesEverythingFromTheDataFiles) {
    PlayedGame();
    ResetGame(game);
    ExpectPosition(game.PlayerPos, {11.5f, 0, 9}, 1e-5f);
    ExpectPosition(game.EyePos, {11.5f, 2.8f, 9}, 1e-5f);
    EXPECT_FLOAT_EQ(game.ViewAngles.x, 0.1f);
    EXPECT_FLOAT_EQ(game.ViewAngles.y, 0.2f);
    ExpectPosition(game.PickupPos, {8, 1.2f, 9}, 1e-5f);
    ExpectPosition(game.WeaponPickup.GetPosition(), {8, 1.2f, 9}, 1e-5f);
    EXPECT_FLOAT_EQ(game.PickupAngles.y, 0.5f);
    ExpectPosition(game.BotPos, {11.5f, 0.3f, 24}, 1e-5f);
    ExpectPosition(game.BotAnimation.GetKeyFrameObj(0)->GetPosition(), {11.5f, 0.3f, 24}, 1e-5f);
    EXPECT_FLOAT_EQ(game.BotAngles.y, 0.7f);
    EXPECT_EQ(game.LevelBounds.maxX, 58.0f);
    EXPECT_EQ(game.LevelBounds.minZ, 6.0f);
    ASSERT_EQ(game.ObstacleCount, 2);
    ExpectPosition(game.Obstacles[1], {3, 0, 4}, 1e-5f);

    EXPECT_EQ(game.Score, 0.0f);
    EXPECT_FALSE(game.WindowPassed[0] || game.WindowPassed[1]);
    EXPECT_TRUE(game.MessageVisible);
    EXPECT_EQ(game.MessageText, "WELCOME TO TARVEX");
    EXPECT_EQ(game.PickupTimer, 20.0f);
    EXPECT_EQ(game.WeaponState, WEAPON_NONE);
    EXPECT_EQ(game.BulletCount, 0);
    EXPECT_EQ(game.BotState, BOT_STANDING);
    EXPECT_EQ(game.BotHitTime, 0.0f);
    EXPECT_EQ(game.BloodEffect.EffectVcnt, 0);
    EXPECT_EQ(env.engine.BackBuffer->GetForeColor(), platform::COLOR_WHITE);
    EXPECT_EQ(env.engine.Primary->GetForeColor(), platform::COLOR_WHITE);
}

TEST_F(GameResetTest, ShortStartupFileLeavesTheRestAsItWas) {
    PlayedGame();
    gameplaytest::WriteStartup(env.directory, "11.5,0,9\n0.1,0.2\n8,1.2,9\n0,0.5\n");
    EXPECT_THROW(ResetGame(game), std::exception);
    ExpectPosition(game.PlayerPos, {11.5f, 0, 9}, 1e-5f);
    EXPECT_FLOAT_EQ(game.ViewAngles.y, 0.2f);
    ExpectPosition(game.PickupPos, {8, 1.2f, 9}, 1e-5f);
    EXPECT_FLOAT_EQ(game.PickupAngles.y, 0.5f);
    ExpectPosition(game.BotPos, {40, 0, 40}, 1e-5f);
    EXPECT_EQ(game.Score, 42.0f);
    EXPECT_EQ(game.LevelBounds.maxX, 2.0f);
    EXPECT_EQ(game.WeaponState, WEAPON_FIRING);
}

TEST_F(GameResetTest, ObstacleCountZeroMeansNoObstacles) {
    ResetGame(game);
    env.directory.Write("Data/Collission.dat", "0\n");
    ResetGame(game);
    EXPECT_EQ(game.ObstacleCount, 0);
    EXPECT_TRUE(game.Obstacles.empty());
}

TEST_F(GameResetTest, ShortObstacleFileKeepsTheListAndCountInStep) {
    env.directory.Write("Data/Collission.dat", "3\n7,0,8\n");
    EXPECT_THROW(ResetGame(game), std::exception);
    ASSERT_EQ(game.ObstacleCount, 3);
    ASSERT_EQ(game.Obstacles.size(), 3u);
    ExpectPosition(game.Obstacles[0], {7, 0, 8}, 1e-5f);
}

}  // namespace
