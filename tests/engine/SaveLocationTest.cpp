// Where the save files are kept: the program folder of a copy laid out by
// the build, the per-user data folder of a copy marked as installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/SaveLocation.h"
#include "engine/Zi3v.h"
#include "engine/platform/UserDataDirectory.h"
#include "game/HighscoreTable.h"
#include "start/Settings.h"
#include "support/GameTestEnvironment.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh program folder and the path of a per-user folder. Only the program side
// is created, so a test can tell from the mere existence of user whether the code under test made
// it.
class SaveLocationTest : public ::testing::Test {
protected:
    SaveLocationTest()
        : program(root.Path() / "lib" / "games" / "tarvex"), user(root.Path() / "home" / "tarvex") {
        fs::create_directories(program / "Data");
    }
    // The stream is a temporary that closes at the end of the statement, so the marker is on disk
    // before the caller goes on.
    void MarkInstalled() const { std::ofstream(program / INSTALLED_MARKER_NAME) << "installed\n"; }

    // Must stay declared before program and user: members are initialised in declaration order,
    // and both paths are built from root.Path().
    TemporaryDirectory root;
    fs::path program;
    fs::path user;
};

// An empty variable counts as unset, so "" for the first argument falls through to the home
// folder. With neither usable the answer is an empty path, which ChooseSaveDirectory takes as no
// user folder.
TEST(PerUserDataDirectory, FollowsXdgDataHomeThenHome) {
    EXPECT_EQ(PerUserDataDirectory("/x/data", "/home/ann"), "/x/data/tarvex");
    EXPECT_EQ(PerUserDataDirectory(nullptr, "/home/ann"), "/home/ann/.local/share/tarvex");
    EXPECT_EQ(PerUserDataDirectory("", "/home/ann"), "/home/ann/.local/share/tarvex");
    EXPECT_EQ(PerUserDataDirectory("/x/data", nullptr), "/x/data/tarvex");
    EXPECT_EQ(PerUserDataDirectory(nullptr, nullptr), "");
    EXPECT_EQ(PerUserDataDirectory("", ""), "");
}

TEST_F(SaveLocationTest, UnmarkedFolderKeepsItsOwnSavesAndNothingIsCreated) {
    EXPECT_FALSE(IsInstalledCopy(program.string()));
    EXPECT_EQ(ChooseSaveDirectory(program.string(), user.string()), program.string());
    EXPECT_FALSE(fs::exists(user));
}

// Choosing the user folder also creates it together with its Data subfolder, which the save paths
// go through.
TEST_F(SaveLocationTest, MarkedFolderKeepsSavesPerUserAndCreatesTheDataFolder) {
    MarkInstalled();
    EXPECT_TRUE(IsInstalledCopy(program.string()));
    EXPECT_EQ(ChooseSaveDirectory(program.string(), user.string()), user.string());
    EXPECT_TRUE(fs::is_directory(user / "Data"));
}

TEST_F(SaveLocationTest, MarkerMustBeAFile) {
    fs::create_directories(program / INSTALLED_MARKER_NAME);
    EXPECT_FALSE(IsInstalledCopy(program.string()));
    EXPECT_EQ(ChooseSaveDirectory(program.string(), user.string()), program.string());
}

TEST_F(SaveLocationTest, MarkedFolderWithoutAnyUserFolderFallsBackToItself) {
    MarkInstalled();
    EXPECT_EQ(ChooseSaveDirectory(program.string(), ""), program.string());
}

// The failed creation neither throws nor switches the choice back to the program folder.
TEST_F(SaveLocationTest, UnusableUserFolderIsStillChosenSoThatWritesReportIt) {
    MarkInstalled();
    // A file where the per-user folder should be: nothing can go below it.
    fs::create_directories(user.parent_path());
    std::ofstream(user) << "not a folder";
    EXPECT_EQ(ChooseSaveDirectory(program.string(), user.string()), user.string());
    EXPECT_FALSE(fs::is_directory(user / "Data"));
}

TEST_F(SaveLocationTest, EngineDecidesOnceFromThePlatform) {
    testplatform::TestPlatform platform(program.string());
    platform.userDataDirectory = user.string();
    {
        // This engine is gone before the marker is written; a second one on the same platform then
        // picks the user folder.
        Zi3v engine(platform);
        EXPECT_EQ(engine.SaveDirectory(), program.string());
        // Callers pass paths with backslashes and a leading one; the result has forward slashes
        // below the chosen folder.
        EXPECT_EQ(engine.SavePath("\\Data\\Setting.dat"), program.string() + "/Data/Setting.dat");
    }
    MarkInstalled();
    Zi3v engine(platform);
    EXPECT_EQ(engine.SaveDirectory(), user.string());
    EXPECT_EQ(engine.SavePath("\\Data\\Highscore.dat"), user.string() + "/Data/Highscore.dat");
    // Content is still read from the program folder.
    EXPECT_EQ(engine.ProgramPath("\\Data\\Startup.dat"), program.string() + "/Data/Startup.dat");
}

TEST_F(SaveLocationTest, InstalledCopyWritesSettingsAndHighscoresPerUserWithTheSameBytes) {
    MarkInstalled();
    testplatform::TestPlatform platform(program.string());
    platform.userDataDirectory = user.string();
    Zi3v engine(platform);

    WriteSettings(engine, StartSettings{1, "Ann"});
    HighscoreTable table;
    // The result is the place reached in the table: 0 is the top, which the read-back of
    // HighscoreNames[0] confirms.
    EXPECT_EQ(UpdateHighscore(engine, table, "Ann", 120), 0);

    EXPECT_EQ(ReadWholeFile(user / "Data" / "Setting.dat"), "1\r\n\"Ann\"\r\n");
    EXPECT_EQ(fs::file_size(user / "Data" / "Highscore.dat"), 160u);
    EXPECT_EQ(ReadHighscoreTable(engine).HighscoreNames[0], "Ann");
    EXPECT_EQ(ReadSettings(engine).PlayerName, "Ann");
    // The program's Data folder exists and could take these files, so a write to the wrong place
    // would succeed silently; hence the explicit checks.
    EXPECT_FALSE(fs::exists(program / "Data" / "Setting.dat"));
    EXPECT_FALSE(fs::exists(program / "Data" / "Highscore.dat"));
}

// The platform does offer a user folder here, so the missing marker alone keeps the saves beside
// the program.
TEST_F(SaveLocationTest, UnmarkedCopyIgnoresTheUserFolder) {
    testplatform::TestPlatform platform(program.string());
    platform.userDataDirectory = user.string();
    Zi3v engine(platform);

    WriteSettings(engine, StartSettings{0, "Bob"});
    EXPECT_EQ(ReadWholeFile(program / "Data" / "Setting.dat"), "0\r\n\"Bob\"\r\n");
    EXPECT_FALSE(fs::exists(user));
}

}  // namespace
