#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameplayLevel.h"
#include "game/Menu.h"

namespace {

using testplatform::Keys;

// Thrown from the call log to stop the menu, which never returns.
struct ScriptDone {};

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
    // Return on the first pass starts a game, which is over after one frame.
    world.keyboardReads = {Keys({platform::KEY_RETURN}), Keys({})};
    world.clockStep = 100.0f;

    std::string tableBefore = FileText(table);
    bool soundsStopped = false;
    std::vector<std::string> sequence;
    world.onCall = [&](const std::string& call) {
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
        soundsStopped = soundsStopped || call == "SoundEffect.Stop(Shoot.wav)";
        // The highscore screen's first line: the test has seen enough.
        if (soundsStopped && call == "Surface.DrawText(Primary)") {
            throw ScriptDone{};
        }
    };
    EXPECT_THROW(MainMenu(*env.game, "Ann"), ScriptDone);
    world.onCall = nullptr;

    const auto release = std::find(sequence.begin(), sequence.end(), "Mouse.Release");
    ASSERT_NE(release, sequence.end());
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
    EXPECT_EQ(std::count(sequence.begin(), sequence.end(), "<table updated>"), 1);
}

}  // namespace
