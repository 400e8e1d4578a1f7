// "ENTER" in a copy marked as installed: the write-protection notice shows
// only when the per-user folder cannot take the settings, whatever the
// program folder allows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/SaveLocation.h"
#include "start/StartScreen.h"
#include "support/FakeStartView.h"
#include "support/GameTestEnvironment.h"
#include "tests/game/ScriptedPlayer.h"

namespace {

namespace fs = std::filesystem;
using testplatform::Keys;

class InstalledCopyNoticeTest : public ::testing::Test {
protected:
    InstalledCopyNoticeTest() : program(root.Path() / "program"), user(root.Path() / "user" / "tarvex") {
        fs::create_directories(program / "Data");
        fs::create_directories(program / "Sounds");
        std::ofstream(program / "Sounds" / "Shoot.wav") << "RIFF";
        std::ofstream(program / "Sounds" / "Walk.wav") << "RIFF";
        std::ofstream(program / "Data" / "Background.bmp") << "BM";
        // The program folder refuses the settings file: something else
        // holds its name (a read-only folder does not stop root).
        fs::create_directories(program / "Data" / "Setting.dat");
        std::ofstream(program / INSTALLED_MARKER_NAME) << "installed\n";
    }

    // Starts, types a name, clicks "ENTER" and leaves through "Exit game".
    // Returns the message boxes shown.
    std::vector<testplatform::MessageBoxCall> EnterAndExit() {
        testplatform::TestPlatform platform(program.string());
        platform.userDataDirectory = user.string();
        Zi3v engine(platform);
        Game game(engine);
        FakeStartView view;
        LoadStartScreen(engine, view);
        view.name = "Ann";
        ScriptedPlayer player(game, platform.world);
        player.MenuPresses = {Keys({platform::KEY_DOWN}), Keys({platform::KEY_DOWN}),
                              Keys({platform::KEY_DOWN}), Keys({platform::KEY_DOWN}),
                              Keys({platform::KEY_RETURN})};
        EXPECT_EQ(player.RunFrom([&] { EnterGame(game, view); }), 0);
        return platform.world.messageBoxes;
    }

    TemporaryDirectory root;
    fs::path program;
    fs::path user;
};

TEST_F(InstalledCopyNoticeTest, WritableUserFolderGivesNoNoticeAndKeepsTheSettings) {
    EXPECT_TRUE(EnterAndExit().empty());
    // Index 1: the last resolution stays selected.
    EXPECT_EQ(ReadWholeFile(user / "Data" / "Setting.dat"), "1\r\n\"Ann\"\r\n");
}

TEST_F(InstalledCopyNoticeTest, UnwritableUserFolderGivesTheNotice) {
    fs::create_directories(user.parent_path());
    std::ofstream(user) << "a file where the folder should be";
    const auto boxes = EnterAndExit();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("write-protected"), std::string::npos);
}

}  // namespace
