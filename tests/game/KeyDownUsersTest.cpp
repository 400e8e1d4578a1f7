#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GameplayLevel.h"
#include "game/Keyboard.h"
#include "game/Menu.h"
#include "game/PlayerMovement.h"
#include "game/TextScreen.h"

namespace {

// Thrown from the window system once a user has had its chance.
struct PassesSpent {};

// The keyboard state with one key's byte set.
platform::KeyboardState With(int code, uint8_t byte) {
    platform::KeyboardState keys = {};
    keys[static_cast<size_t>(code)] = byte;
    return keys;
}

// Stops a loop that waits for a key after a few passes, once.
void LimitPasses(testplatform::TestWorld& world, int passes) {
    world.onProcessEvents = [passes, count = 0]() mutable {
        if (++count == passes + 1) {
            throw PassesSpent{};
        }
    };
}

struct KeyUser {
    const char* name;
    // Whether the user took the key given with that state byte.
    std::function<bool(uint8_t byte)> takes;
};

// The menu, the text screens, the walk and the end of a game share one
// test of a key: any state byte other than zero is a key down, not only
// one with the high bit, and a zero byte is a key up.
TEST(KeyDownUsersTest, AnyNonZeroStateByteIsDown) {
    const std::vector<KeyUser> users = {
        {"KeyDown",
         [](uint8_t byte) { return KeyDown(With(platform::KEY_ESCAPE, byte), platform::KEY_ESCAPE); }},
        {"the menu's arrows and Return",
         [](uint8_t byte) {
             GameTestEnvironment env;
             env.directory.Write("Data/Background.bmp", "BM");
             testplatform::TestWorld& world = env.World();
             // Down, let go, Down, let go, Return: the credits come up.
             world.keyboardReads = {With(platform::KEY_DOWN, byte),
                                    {},
                                    With(platform::KEY_DOWN, byte),
                                    {},
                                    With(platform::KEY_RETURN, byte)};
             LimitPasses(world, 20);
             try {
                 MainMenu(*env.game, "Ann");
             } catch (const PassesSpent&) {
             }
             for (const auto& text : world.texts) {
                 if (text.text == "CREDITS") {
                     return true;
                 }
             }
             return false;
         }},
        {"a text screen's Escape",
         [](uint8_t byte) {
             GameTestEnvironment env;
             env.World().heldKeys = With(platform::KEY_ESCAPE, byte);
             LimitPasses(env.World(), 20);
             try {
                 WaitForEscape(env.engine);
                 return true;
             } catch (const PassesSpent&) {
                 return false;
             }
         }},
        {"walking",
         [](uint8_t byte) {
             GameTestEnvironment env;
             gameplaytest::LoadMiniLevel(env);
             Game& game = *env.game;
             game.round.FrameTime = 0.1f;
             game.player.Position = {20, 0, 20};
             game.player.Eye = {20, 2.8f, 20};
             env.World().keyboardReads = {With(platform::KEY_UP, byte)};
             MovePlayer(game.player, game.round, {game.level, game.bot}, env.engine);
             return game.player.Position.z > 20.0f;
         }},
        {"Escape in a game",
         [](uint8_t byte) {
             GameTestEnvironment env;
             gameplaytest::LoadMiniLevel(env);
             Game& game = *env.game;
             game.player.Position = {20, 0, 20};
             env.World().keyboardReads = {With(platform::KEY_ESCAPE, byte), {}};
             return MovePlayer(game.player, game.round, {game.level, game.bot}, env.engine).escaped;
         }},
    };
    for (const KeyUser& user : users) {
        for (const uint8_t byte : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}}) {
            EXPECT_TRUE(user.takes(byte)) << user.name << " missed a key with the byte " << int{byte};
        }
        EXPECT_FALSE(user.takes(0)) << user.name << " took a key whose byte is 0";
    }
}

}  // namespace
