#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "start/Settings.h"
#include "support/GameTestEnvironment.h"

namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() : platform(directory.Path().string()), engine(platform) {
        fs::create_directories(directory.Path() / "Data");
    }

    fs::path FilePath() const { return directory.Path() / "Data" / "Setting.dat"; }

    std::string FileText() const { return ReadWholeFile(FilePath()); }

    TemporaryDirectory directory;
    testplatform::TestPlatform platform;
    Zi3v engine;
};

TEST_F(SettingsTest, MissingFileGivesNoIndexAndNoName) {
    const StartSettings settings = ReadSettings(engine);
    EXPECT_EQ(settings.ResolutionIndex, -1);
    EXPECT_EQ(settings.PlayerName, "");
}

TEST_F(SettingsTest, ReadsWhatItCanAndKeepsTheRest) {
    struct FileCase {
        std::string contents;
        int16_t index;
        std::string name;
    };
    const std::vector<FileCase> cases = {
        {"3\r\n\"Bob\"\r\n", 3, "Bob"},
        {"-1\r\n\"Bob\"\r\n", -1, "Bob"},
        {"2,\"Al, Jr\"", 2, "Al, Jr"},
        {"1\r\n", 1, ""},
        {"", -1, ""},
        // An index out of the 16-bit range is lost, the name still read.
        {"70000\r\n\"Bob\"\r\n", -1, "Bob"},
        {"\"Bob\"\r\n", -1, ""},
    };
    for (const FileCase& c : cases) {
        std::ofstream(FilePath(), std::ios::binary) << c.contents;
        const StartSettings settings = ReadSettings(engine);
        EXPECT_EQ(settings.ResolutionIndex, c.index) << c.contents;
        EXPECT_EQ(settings.PlayerName, c.name) << c.contents;
    }
}

TEST_F(SettingsTest, WritesTwoLinesEndedByCarriageReturnAndLineFeed) {
    WriteSettings(engine, StartSettings{1, "Ann"});
    EXPECT_EQ(FileText(), "1\r\n\"Ann\"\r\n");
    WriteSettings(engine, StartSettings{12, "Bo"});
    EXPECT_EQ(FileText(), "12\r\n\"Bo\"\r\n");
}

TEST_F(SettingsTest, CleanNameHasNoOuterBlanksAndNoDoubleQuote) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  Ann  ", "Ann"},
        {"A  B", "A  B"},
        {"   ", ""},
        {"", ""},
        {" Jo\"e\" ",
         "Jo\xE2\x80\x9D"
         "e\xE2\x80\x9D"},
    };
    for (const auto& [typed, clean] : cases) {
        EXPECT_EQ(CleanPlayerName(typed), clean) << typed;
    }
}

TEST_F(SettingsTest, SavedNamesReadBackUnchanged) {
    for (const std::string typed : {"Ann", "Al, Jr", "Zo\xC3\xAB", "Say \"hi\"", "14 characters!"}) {
        const std::string name = CleanPlayerName(typed);
        WriteSettings(engine, StartSettings{0, name});
        EXPECT_EQ(ReadSettings(engine).PlayerName, name) << typed;
    }
}

TEST_F(SettingsTest, FileThatCannotBeWrittenIsAFailure) {
    fs::create_directory(FilePath());
    EXPECT_THROW(WriteSettings(engine, StartSettings{0, "Ann"}), platform::PlatformError);
}

}  // namespace
