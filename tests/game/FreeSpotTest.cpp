#include <gtest/gtest.h>

#include <algorithm>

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
    EXPECT_FLOAT_EQ(RandomBetween(env.engine.Platform().Random(), 4, 54), 4);
    EXPECT_FLOAT_EQ(RandomBetween(env.engine.Platform().Random(), -1.57075f, 1.57075f), 0);
    EXPECT_FLOAT_EQ(RandomBetween(env.engine.Platform().Random(), 10, 60), 59.95f);
}

TEST_F(FreeSpotTest, DrawsAgainUntilClearOfPlayerAndObstacles) {
    game.player.Position = {29, 0, 35};
    game.level.Obstacles = {{10, 0, 20}};
    game.level.ObstacleCount = 1;
    // The bot does not count: it may stand on the spot found.
    game.bot.Position = {49, 0, 55};
    env.World().randomValues = {0.5f, 0.5f, 0.12f, 0.2f, 0.9f, 0.9f, 0.3f};
    const Vector3 spot = FindFreeSpot(game.level, game.player, env.engine.Platform().Random());
    EXPECT_FLOAT_EQ(spot.x, 49);
    EXPECT_EQ(spot.y, 0.0f);
    EXPECT_FLOAT_EQ(spot.z, 55);
    EXPECT_EQ(env.World().randomValues.size(), 1u);
}

// Bounds that cut into the search rectangle on all four sides, so that
// both the lower and the upper edges have to be kept.
TEST_F(FreeSpotTest, SpotsKeepTwoUnitsFromPlayerObstaclesAndEveryEdgeOfTheBounds) {
    game.level.Bounds = {20, 40, 25, 45};
    game.player.Position = {35, 0, 40};
    game.level.Obstacles = {{25, 0, 30}, {35, 0, 30}};
    game.level.ObstacleCount = 2;
    float lowestX = 100;
    float highestX = -100;
    float lowestZ = 100;
    float highestZ = -100;
    for (int search = 0; search < 200; ++search) {
        const Vector3 spot = FindFreeSpot(game.level, game.player, env.engine.Platform().Random());
        EXPECT_EQ(spot.y, 0.0f);
        EXPECT_FALSE(InSquare(spot, game.player.Position, 2)) << spot.x << ", " << spot.z;
        EXPECT_FALSE(InSquare(spot, game.level.Obstacles[0], 2)) << spot.x << ", " << spot.z;
        EXPECT_FALSE(InSquare(spot, game.level.Obstacles[1], 2)) << spot.x << ", " << spot.z;
        EXPECT_GE(spot.x, 22);
        EXPECT_LE(spot.x, 38);
        EXPECT_GE(spot.z, 27);
        EXPECT_LE(spot.z, 43);
        lowestX = std::min(lowestX, spot.x);
        highestX = std::max(highestX, spot.x);
        lowestZ = std::min(lowestZ, spot.z);
        highestZ = std::max(highestZ, spot.z);
    }
    // Drawn over the whole free area, not parked on one spot.
    EXPECT_LT(lowestX, 25);
    EXPECT_GT(highestX, 35);
    EXPECT_LT(lowestZ, 30);
    EXPECT_GT(highestZ, 40);
}

TEST_F(FreeSpotTest, LevelWithoutRoomFallsBackToTheMiddleOfTheSearch) {
    // The whole search rectangle, x 4 to 54 and z 10 to 60, lies outside
    // these bounds: the spot is the rectangle's middle, on the floor.
    game.level.Bounds = {0, 3, 0, 3};
    const Vector3 spot = FindFreeSpot(game.level, game.player, env.engine.Platform().Random());
    EXPECT_EQ(spot.x, (4.0f + 54.0f) / 2);
    EXPECT_EQ(spot.y, 0.0f);
    EXPECT_EQ(spot.z, (10.0f + 60.0f) / 2);
}

}  // namespace
