#include <gtest/gtest.h>

#include "game/Collision.h"
#include "support/GameTestEnvironment.h"

namespace {

class FreeSpotTest : public ::testing::Test {
protected:
    GameTestEnvironment env;
    Game& game = *env.game;

    void SetUp() override { game.LevelBounds = {0, 58, 6, 64}; }
};

TEST_F(FreeSpotTest, RandomBetweenScalesTheGeneratorsNumber) {
    env.World().randomValues = {0.0f, 0.5f, 0.999f};
    EXPECT_FLOAT_EQ(RandomBetween(game, 4, 54), 4);
    EXPECT_FLOAT_EQ(RandomBetween(game, -1.57075f, 1.57075f), 0);
    EXPECT_FLOAT_EQ(RandomBetween(game, 10, 60), 59.95f);
}

TEST_F(FreeSpotTest, DrawsAgainUntilClearOfPlayerAndObstacles) {
    game.PlayerPos = {29, 0, 35};
    game.Obstacles = {{10, 0, 20}};
    game.ObstacleCount = 1;
    // The bot does not count: it may stand on the spot found.
    game.BotPos = {49, 0, 55};
    env.World().randomValues = {0.5f, 0.5f, 0.12f, 0.2f, 0.9f, 0.9f, 0.3f};
    const Vector3 spot = FindFreeSpot(game);
    EXPECT_FLOAT_EQ(spot.x, 49);
    EXPECT_EQ(spot.y, 0.0f);
    EXPECT_FLOAT_EQ(spot.z, 55);
    EXPECT_EQ(env.World().randomValues.size(), 1u);
}

TEST_F(FreeSpotTest, SpotsKeepTwoUnitsFromPlayerObstaclesAndBounds) {
    game.LevelBounds = {0, 40, 6, 40};
    game.PlayerPos = {20, 0, 20};
    game.Obstacles = {{10, 0, 30}, {30, 0, 15}};
    game.ObstacleCount = 2;
    for (int search = 0; search < 200; ++search) {
        const Vector3 spot = FindFreeSpot(game);
        EXPECT_FALSE(InSquare(spot, game.PlayerPos, 2));
        EXPECT_FALSE(InSquare(spot, game.Obstacles[0], 2));
        EXPECT_FALSE(InSquare(spot, game.Obstacles[1], 2));
        EXPECT_LE(spot.x, 38);
        EXPECT_LE(spot.z, 38);
    }
}

TEST_F(FreeSpotTest, LevelWithoutRoomFallsBackToTheMiddleOfTheSearch) {
    // The whole search rectangle lies outside these bounds.
    game.LevelBounds = {0, 3, 0, 3};
    const Vector3 spot = FindFreeSpot(game);
    EXPECT_EQ(spot.x, FREE_SPOT_FALLBACK.x);
    EXPECT_EQ(spot.y, 0.0f);
    EXPECT_EQ(spot.z, FREE_SPOT_FALLBACK.z);
    EXPECT_EQ(spot.x, 29.0f);
    EXPECT_EQ(spot.z, 35.0f);
}

}  // namespace
