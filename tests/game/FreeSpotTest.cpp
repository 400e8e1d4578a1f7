#include <gtest/gtest.h>

#include "game/Collision.h"
#include "support/GameTestEnvironment.h"

namespace {

class FreeSpotTest : public ::testing::Test {
protected:
    GameTestEnvironment env;
    Game& game = *env.game;

    void SetUp() override { game.level.Bounds = {0, 58, 6, 64}; }
};

TEST_F(FreeSpotTest, RandomBetweenScalesTheGeneratorsNumber) {
    env.World().randomValues = {0.0f, 0.5f, 0.999f};
    EXPECT_FLOAT_EQ(RandomBetween(env.engine.DX().Random(), 4, 54), 4);
    EXPECT_FLOAT_EQ(RandomBetween(env.engine.DX().Random(), -1.57075f, 1.57075f), 0);
    EXPECT_FLOAT_EQ(RandomBetween(env.engine.DX().Random(), 10, 60), 59.95f);
}

TEST_F(FreeSpotTest, DrawsAgainUntilClearOfPlayerAndObstacles) {
    game.player.Position = {29, 0, 35};
    game.level.Obstacles = {{10, 0, 20}};
    game.level.ObstacleCount = 1;
    // The bot does not count: it may stand on the spot found.
    game.bot.Position = {49, 0, 55};
    env.World().randomValues = {0.5f, 0.5f, 0.12f, 0.2f, 0.9f, 0.9f, 0.3f};
    const Vector3 spot = FindFreeSpot(game.level, game.player, env.engine.DX().Random());
    EXPECT_FLOAT_EQ(spot.x, 49);
    EXPECT_EQ(spot.y, 0.0f);
    EXPECT_FLOAT_EQ(spot.z, 55);
    EXPECT_EQ(env.World().randomValues.size(), 1u);
}

TEST_F(FreeSpotTest, SpotsKeepTwoUnitsFromPlayerObstaclesAndBounds) {
    game.level.Bounds = {0, 40, 6, 40};
    game.player.Position = {20, 0, 20};
    game.level.Obstacles = {{10, 0, 30}, {30, 0, 15}};
    game.level.ObstacleCount = 2;
    for (int search = 0; search < 200; ++search) {
        const Vector3 spot = FindFreeSpot(game.level, game.player, env.engine.DX().Random());
        EXPECT_FALSE(InSquare(spot, game.player.Position, 2));
        EXPECT_FALSE(InSquare(spot, game.level.Obstacles[0], 2));
        EXPECT_FALSE(InSquare(spot, game.level.Obstacles[1], 2));
        EXPECT_LE(spot.x, 38);
        EXPECT_LE(spot.z, 38);
    }
}

TEST_F(FreeSpotTest, LevelWithoutRoomFallsBackToTheMiddleOfTheSearch) {
    // The whole search rectangle lies outside these bounds.
    game.level.Bounds = {0, 3, 0, 3};
    const Vector3 spot = FindFreeSpot(game.level, game.player, env.engine.DX().Random());
    EXPECT_EQ(spot.x, FREE_SPOT_FALLBACK.x);
    EXPECT_EQ(spot.y, 0.0f);
    EXPECT_EQ(spot.z, FREE_SPOT_FALLBACK.z);
    EXPECT_EQ(spot.x, 29.0f);
    EXPECT_EQ(spot.z, 35.0f);
}

}  // namespace
