/*
 * Plays one very short game through a scripted player and checks the order of what happens when it
 * ends. Calls to the fake platform arrive in a callback, which appends them to a list and adds a
 * marker as soon as the highscore file has changed. The test then cuts out the stretch around the
 * release of the mouse and compares it with the expected sequence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameplayLevel.h"
#include "game/Menu.h"
#include "tests/game/ScriptedPlayer.h"

namespace {

using testplatform::Keys;

// A missing file gives a text of its own, so creating the table counts as a change even if it
// starts out empty.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return "<missing>";
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Once a game is over the screen is cleared, the mouse let go and both
// sounds stopped, in that order, and only then is the score entered in the
// table.
TEST(AfterGameTest, MouseAndSoundsAreReleasedBeforeTheTableIsUpdated) {
    GameTestEnvironment env;
    gameplaytest::WriteMiniLevel(env.directory);
    env.directory.Write("Data/Background.bmp", "BM");
    testplatform::TestWorld& world = env.World();
    const std::filesystem::path table = env.directory.Path() / "Data" / "Highscore.dat";
    // A game, over after one frame, then out through "Exit game".
    world.clockStep = 100.0f;
    ScriptedPlayer player(*env.game, world);
    player.MenuPresses = {Keys({platform::KEY_RETURN}), Keys({platform::KEY_DOWN}),
                          Keys({platform::KEY_DOWN}),   Keys({platform::KEY_DOWN}),
                          Keys({platform::KEY_DOWN}),   Keys({platform::KEY_RETURN})};

    // Must be read before the callback is set, as it is the state that the first comparison starts
    // from.
    std::string tableBefore = FileText(table);
    std::vector<std::string> sequence;
    world.onCall = [&](const std::string& call) {
        // The file is compared before the call is recorded, so the marker stands between the last
        // call before the update and the first one after it.
        const std::string tableNow = FileText(table);
        if (tableNow != tableBefore) {
            sequence.push_back("<table updated>");
            tableBefore = tableNow;
        }
        sequence.push_back(call);
        if (call == "Mouse.Capture") {
            // Good enough for the empty table.
            env.game->round.Score = 500.0f;
        }
    };
    EXPECT_EQ(player.Run("Ann"), 0);
    // The callback refers to local variables that are destroyed before env, so it must be gone
    // before anything else calls the platform.
    world.onCall = nullptr;

    const auto release = std::find(sequence.begin(), sequence.end(), "Mouse.Release");
    ASSERT_NE(release, sequence.end());
    // These two checks keep the iterator arithmetic below inside the list: five entries of screen
    // clearing lie before the release, and nine follow from it on, the release itself, two sound
    // stops, the marker and five more of clearing.
    ASSERT_GE(release - sequence.begin(), 5);
    ASSERT_GE(sequence.end() - release, 9);
    const std::string clearScreen[] = {"Surface.CopyFrom(Primary<-Background.bmp)", "Renderer.BeginScene",
                                       "Renderer.Clear(1," + std::to_string(0xFFFFFFFFu) + ")",
                                       "Renderer.EndScene", "Surface.Flip(Primary)"};
    std::vector<std::string> expected(std::begin(clearScreen), std::end(clearScreen));
    expected.insert(expected.end(), {"Mouse.Release", "SoundEffect.Stop(Walk.wav)",
                                     "SoundEffect.Stop(Shoot.wav)", "<table updated>"});
    expected.insert(expected.end(), std::begin(clearScreen), std::end(clearScreen));
    EXPECT_EQ(std::vector<std::string>(release - 5, std::min(sequence.end(), release + 9)), expected);
    // The window above covers 14 entries; this makes sure that no second update happens outside
    // it.
    EXPECT_EQ(std::count(sequence.begin(), sequence.end(), "<table updated>"), 1);
}

}  // namespace
