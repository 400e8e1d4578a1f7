#include <gtest/gtest.h>

#include <string>

#include "GameplayLevel.h"
#include "game/Menu.h"
#include "game/PlayerMovement.h"

namespace {

// A key state byte with only its low bit set: down, as any byte other than
// zero is, for the menu and the movement alike (the text screens are
// tested with WaitForEscape).
platform::KeyboardState LowBit(int code) {
    platform::KeyboardState keys = {};
    keys[static_cast<size_t>(code)] = 0x01;
    return keys;
}

struct ScriptDone {};

TEST(KeyDownUsersTest, MenuMovesAndChoosesOnALowBit) {
    GameTestEnvironment env;
    env.directory.Write("Data/Background.bmp", "BM");
    testplatform::TestWorld& world = env.World();
    // Down, let go, then Return: the credits screen comes up.
    world.keyboardReads = {
        LowBit(platform::KEY_DOWN), {}, LowBit(platform::KEY_DOWN), {}, LowBit(platform::KEY_RETURN)};
    world.onCall = [&](const std::string&) {
        if (!world.texts.empty() && world.texts.back().text == "CREDITS") {
            throw ScriptDone{};
        }
    };
    // A menu that never sees the keys would run for ever.
    int passes = 0;
    world.onProcessEvents = [&] {
        if (++passes > 50) {
            ADD_FAILURE() << "the menu did not take the keys";
            throw ScriptDone{};
        }
    };
    EXPECT_THROW(MainMenu(*env.game, "Ann"), ScriptDone);
    world.onCall = nullptr;
}

TEST(KeyDownUsersTest, MovementWalksAndEndsOnALowBit) {
    GameTestEnvironment env;
    gameplaytest::LoadMiniLevel(env);
    Game& game = *env.game;
    game.round.FrameTime = 0.1f;
    game.player.Position = {20, 0, 20};
    game.player.Eye = {20, 2.8f, 20};
    game.player.LookDir = {0, 0, 1};

    env.World().keyboardReads = {LowBit(platform::KEY_UP)};
    EXPECT_FALSE(MovePlayer(game.player, game.round, {game.level, game.bot}, env.engine).escaped);
    EXPECT_GT(game.player.Position.z, 20.0f);

    env.World().keyboardReads = {LowBit(platform::KEY_ESCAPE), {}};
    EXPECT_TRUE(MovePlayer(game.player, game.round, {game.level, game.bot}, env.engine).escaped);
}

}  // namespace
