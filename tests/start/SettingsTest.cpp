#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "game/HighscoreTable.h"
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

// A settings file saved in Windows-1252, the code page of the highscore
// table, is not valid UTF-8 and is read in that code page; valid UTF-8
// reads as it is. The name reaches the table with its own letters and is
// saved again as UTF-8.
TEST_F(SettingsTest, NameThatIsNotUtf8IsReadAsWindows1252) {
    struct NameCase {
        std::string inFile;
        std::string name;            // UTF-8
        std::string highscoreBytes;  // Windows-1252
    };
    const std::vector<NameCase> cases = {
        {"J\xF6rg", "J\xC3\xB6rg", "J\xF6rg"},
        {"J\xC3\xB6rg", "J\xC3\xB6rg", "J\xF6rg"},
        {"\x80 5 \x9C", "\xE2\x82\xAC 5 \xC5\x93", "\x80 5 \x9C"},
        // A lead byte whose sequence stops short, an overlong '/' and a
        // surrogate: none is UTF-8, each byte a letter of its own.
        {"Zo\xC3", "Zo\xC3\x83", "Zo\xC3"},
        {"\xC0\xAF", "\xC3\x80\xC2\xAF", "\xC0\xAF"},
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC", "\xED\xA0\x80"},
        {"Ann", "Ann", "Ann"},
    };
    for (const NameCase& c : cases) {
        std::ofstream(FilePath(), std::ios::binary) << "0\r\n\"" << c.inFile << "\"\r\n";
        const StartSettings settings = ReadSettings(engine);
        EXPECT_EQ(settings.PlayerName, c.name) << c.inFile;

        fs::remove(directory.Path() / "Data" / "Highscore.dat");
        HighscoreTable working;
        EXPECT_EQ(UpdateHighscore(engine, working, settings.PlayerName, 10), 0);
        const std::string table = ReadWholeFile(directory.Path() / "Data" / "Highscore.dat");
        EXPECT_EQ(table.substr(2, c.highscoreBytes.size()), c.highscoreBytes) << c.inFile;

        WriteSettings(engine, settings);
        EXPECT_EQ(FileText(), "0\r\n\"" + c.name + "\"\r\n");
    }
}

TEST_F(SettingsTest, FileThatCannotBeWrittenIsAFailure) {
    fs::create_directory(FilePath());
    EXPECT_THROW(WriteSettings(engine, StartSettings{0, "Ann"}), platform::PlatformError);
}

}  // namespace
