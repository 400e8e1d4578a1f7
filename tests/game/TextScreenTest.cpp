/*
 * Checks the helpers shared by the text screens: the colour of menu items, clearing the screen,
 * waiting for Escape and counting characters. Each test that needs a screen builds its own
 * environment and then looks at the surface or at the log of platform calls. That log also shows
 * the order of calls, which matters for clearing and for polling.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/Keyboard.h"
#include "game/TextScreen.h"
#include "support/GameTestEnvironment.h"

namespace {

using platform::COLOR_BLACK;
using platform::COLOR_RED;
using platform::COLOR_WHITE;
using testplatform::Keys;

struct ItemColorCase {
    int16_t selected;
    int16_t item;
    uint32_t before;
    uint32_t after;
};

// The colour is kept on the surface between calls, so the result depends on the one before. The
// selected item turns red, and another item turns black only if red was left over from the
// selected one.
TEST(TextScreen, MenuItemColorTurnsBlackOnlyAfterRed) {
    const std::vector<ItemColorCase> cases = {
        {2, 2, COLOR_BLACK, COLOR_RED},
        {2, 2, COLOR_WHITE, COLOR_RED},
        {2, 3, COLOR_RED, COLOR_BLACK},
        {2, 3, COLOR_BLACK, COLOR_BLACK},
        // Any colour other than red is left as it is.
        {2, 3, COLOR_WHITE, COLOR_WHITE},
    };
    for (const ItemColorCase& c : cases) {
        GameTestEnvironment env;
        env.engine.Primary->SetTextColor(c.before);
        SetMenuItemColor(env.engine, c.selected, c.item);
        EXPECT_EQ(env.engine.Primary->TextColor(), c.after)
            << "selected " << c.selected << ", item " << c.item << ", colour before " << c.before;
    }
}

TEST(TextScreen, ClearScreenShowsTheBackgroundThenFlipsToWhite) {
    GameTestEnvironment env;
    env.directory.Write("Data/Background.bmp", "BM");
    auto background = env.engine.Screen->LoadBitmap(env.engine.ProgramPath("\\Data\\Background.bmp"),
                                                    platform::BitmapUse::Picture);
    // The whole log is compared below, so entries from the setup have to go first.
    env.World().calls.clear();

    ClearScreen(env.engine, background);

    // The background is copied to the primary surface before the back buffer is cleared and
    // flipped. 4294967295 is 0xFFFFFFFF, opaque white.
    const std::vector<std::string> expected = {
        "Surface.CopyFrom(Primary<-Background.bmp)",
        "Renderer.BeginScene",
        "Renderer.Clear(1,4294967295)",
        "Renderer.EndScene",
        "Surface.Flip(Primary)",
    };
    EXPECT_EQ(env.World().calls, expected);
}

TEST(TextScreen, ClearScreenWithoutBackgroundFailsBeforeTouchingTheScreen) {
    GameTestEnvironment env;
    EXPECT_THROW(ClearScreen(env.engine, nullptr), platform::PlatformError);
    EXPECT_EQ(env.World().CountCalls("Renderer."), 0);
    EXPECT_EQ(env.World().flips, 0);
}

// Return is ignored, and the fourth reading stays unused because the wait ends at the third.
// Events are processed before each reading, starting with the first.
TEST(TextScreen, WaitForEscapePollsUntilEscapeIsDown) {
    GameTestEnvironment env;
    env.World().keyboardReads = {Keys({}), Keys({platform::KEY_RETURN}), Keys({platform::KEY_ESCAPE}),
                                 Keys({})};
    WaitForEscape(env.engine);
    EXPECT_EQ(env.World().CountCalls("Keyboard.Read"), 3);
    EXPECT_EQ(env.World().CountCalls("Windows.ProcessEvents"), 3);
    EXPECT_EQ(env.World().calls.front(), "Windows.ProcessEvents");
}

TEST(TextScreen, WaitForEscapeReturnsAfterOnePollWhenEscapeIsHeld) {
    GameTestEnvironment env;
    env.World().heldKeys = Keys({platform::KEY_ESCAPE});
    WaitForEscape(env.engine);
    EXPECT_EQ(env.World().CountCalls("Keyboard.Read"), 1);
}

// The menu, the text screens and the movement share one test of a key:
// any state byte other than zero is a key down, not only the high bit.
TEST(KeyDownTest, AnyNonZeroStateByteIsDown) {
    platform::KeyboardState keys = {};
    EXPECT_FALSE(KeyDown(keys, platform::KEY_ESCAPE));
    keys[platform::KEY_ESCAPE] = 0x01;
    EXPECT_TRUE(KeyDown(keys, platform::KEY_ESCAPE));
    keys[platform::KEY_ESCAPE] = 0x80;
    EXPECT_TRUE(KeyDown(keys, platform::KEY_ESCAPE));
    EXPECT_FALSE(KeyDown(keys, platform::KEY_RETURN));
}

TEST(TextScreen, WaitForEscapeTakesAnyNonZeroByteAsDown) {
    GameTestEnvironment env;
    // The high bit is clear here, so a wait that tested only 0x80 would not end.
    env.World().heldKeys[platform::KEY_ESCAPE] = 0x01;
    WaitForEscape(env.engine);
    EXPECT_EQ(env.World().CountCalls("Keyboard.Read"), 1);
}

TEST(TextScreen, TextLengthCountsCharactersNotBytes) {
    EXPECT_EQ(TextLength(""), 0);
    EXPECT_EQ(TextLength("ESC to continue"), 15);
    // The string has 8 bytes but 5 characters, as ë takes two bytes in UTF-8 and € three. Counting
    // bytes would push such text off centre.
    EXPECT_EQ(TextLength("Zo\xC3\xAB \xE2\x82\xAC"), 5);  // "Zoë €"
}

}  // namespace
