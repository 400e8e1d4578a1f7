/*
 * Checks that text is centred by its character count and by its block of lines, with halves
 * rounded to even.
 */
#include <gtest/gtest.h>

#include "game/TextLayout.h"
#include "support/GameTestEnvironment.h"

namespace {

TEST(TextLayout, CentresOnTheScreenWithTwentyPixelsACharacter) {
    GameTestEnvironment env;
    // 16 characters take 320 pixels, and 320 - 160 = 160.
    EXPECT_EQ(TextCenterX(env.engine, 16), 160);
    EXPECT_EQ(TextLineY(env.engine, 0, 4, 40), 160);
    EXPECT_EQ(TextLineY(env.engine, 3, 4, 40), 280);
    EXPECT_EQ(TextLineY(env.engine, 0, 1, 40), 220);
}

TEST(TextLayout, HalvesRoundToEven) {
    GameTestEnvironment env;
    ASSERT_TRUE(env.engine.OpenScreen(ScreenSetup{{641, 481}, TestHudFont()}));
    // 320.5 - 0 and 240.5 - 0: halves go to the even neighbour.
    EXPECT_EQ(TextCenterX(env.engine, 0), 320);
    EXPECT_EQ(TextLineY(env.engine, 1, 2, 40), 240);
    ASSERT_TRUE(env.engine.OpenScreen(ScreenSetup{{643, 483}, TestHudFont()}));
    // 321.5 goes up where 320.5 went down.
    EXPECT_EQ(TextCenterX(env.engine, 0), 322);
    EXPECT_EQ(RoundToScreen(2.5f), 2);
    EXPECT_EQ(RoundToScreen(3.5f), 4);
}

}  // namespace
