/*
 * Covers the way options travel between an INI file and an Options object: where the file lies,
 * what ReadOptions makes of good, bad and clashing lines, and what SaveOptions writes back. The
 * fixture offers a private folder and a string stream that collects the messages, and most
 * expectations pair the resulting options with the exact text of that stream. Reading must leave
 * usable options whatever the file holds, and saving must either change just the lines whose
 * values changed or leave the disk as it was.
 */
#include "files/OptionsFile.h"

#include <sys/stat.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Counts line feeds, so a message without a closing one would not be counted. The tests use it to
// require one line for each failure.
long Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// The relative value "config" is passed over just like an empty or null one, and the home folder
// is used. With neither variable the result is an empty path, which SaveOptions has to refuse.
TEST(OptionsFilePath, FollowsXdgConfigHomeThenHome) {
    EXPECT_EQ(OptionsFilePath("/x/config", "/home/ann"), "/x/config/tarvex/options.ini");
    EXPECT_EQ(OptionsFilePath(nullptr, "/home/ann"), "/home/ann/.config/tarvex/options.ini");
    EXPECT_EQ(OptionsFilePath("", "/home/ann"), "/home/ann/.config/tarvex/options.ini");
    EXPECT_EQ(OptionsFilePath("config", "/home/ann"), "/home/ann/.config/tarvex/options.ini");
    EXPECT_EQ(OptionsFilePath(nullptr, nullptr), "");
}

// The stream keeps growing over a test, so a test that looks at a second call's messages alone has
// to empty it first. Path() lies in a tarvex subfolder that a new fixture does not have yet, so a
// first save must create it.
class OptionsFileTest : public ::testing::Test {
public:
    TemporaryDirectory folder;
    std::ostringstream errors;
    std::string Path() const { return (folder.Path() / "tarvex" / OPTIONS_FILE_NAME).string(); }
    // Spells out the path that Path() builds from OPTIONS_FILE_NAME. If the two drift apart, the
    // tests write one file and read another.
    void Write(const std::string& text) const { folder.Write("tarvex/options.ini", text); }
    std::string Read() const { return ReadWholeFile(Path()); }
};

TEST_F(OptionsFileTest, NoFileIsEveryDefaultWithoutAWord) {
    EXPECT_EQ(ReadOptions(Path(), errors), Options());
    EXPECT_EQ(errors.str(), "");
    EXPECT_FALSE(fs::exists(Path()));  // reading makes nothing
}

TEST_F(OptionsFileTest, ReadsEverySectionAndKeepsTheDefaultOfABadLineWithOneLineSaid) {
    Write(
        "[controls]\nforward = W\nback = Nope\n[mouse]\nSensitivity = 2\ninvert = maybe\n"
        "stray line\n[video]\nmax_fps = 30\n[window]\nmode = window\n");
    const Options options = ReadOptions(Path(), errors);
    EXPECT_EQ(options.Text(Setting::Forward), "W");
    EXPECT_EQ(options.Text(Setting::Back), "Down");
    EXPECT_EQ(options.Number(Setting::Sensitivity), 2.0);
    EXPECT_FALSE(options.Yes(Setting::MouseInvert));
    EXPECT_EQ(options.FrameCap(), 30);
    EXPECT_TRUE(options.Windowed());
    EXPECT_EQ(errors.str(), "tarvex: " + Path() +
                                " line 3: back takes one or two keys by SDL's names (W, Up, Left "
                                "Ctrl) or Mouse1 to Mouse5, comma-separated; keeping Down\n"
                                "tarvex: " +
                                Path() +
                                " line 6: invert takes yes or no; keeping no\n"
                                "tarvex: " +
                                Path() +
                                " line 7: expected [section] or key = value; the line is not used\n");
}

TEST_F(OptionsFileTest, AClashKeepsTheEarlierLineAndTheDefaultOfTheLaterOne) {
    // Read in file order, the clash would depend on which key came first;
    // the later line gives way whichever key it is.
    Write("[controls]\nfire = Up\nforward = W\nback = W\n");
    const Options options = ReadOptions(Path(), errors);
    EXPECT_EQ(options.Text(Setting::Fire), "Up");
    EXPECT_EQ(options.Text(Setting::Forward), "W");
    EXPECT_EQ(options.Text(Setting::Back), "Down");
    EXPECT_EQ(errors.str(),
              "tarvex: " + Path() + " line 4: back = W binds a control of forward = W; keeping Down\n");
    EXPECT_FALSE(options.FirstClash().has_value());
}

TEST_F(OptionsFileTest, AClashWithADefaultGoesBackStepByStep) {
    // back gives way to forward, and back's default then clashes with
    // forward, which gives way in turn: both end on their defaults.
    Write("[controls]\nforward = Down\nback = Up, Down\n");
    const Options options = ReadOptions(Path(), errors);
    EXPECT_EQ(options.Text(Setting::Forward), "Up");
    EXPECT_EQ(options.Text(Setting::Back), "Down");
    EXPECT_EQ(errors.str(), "tarvex: " + Path() +
                                " line 3: back = Up, Down binds a control of forward = Down; keeping Down\n"
                                "tarvex: " +
                                Path() +
                                " line 2: forward = Down binds a control of back = Down; keeping Up\n");
    // Two bindings that swap places are no clash.
    Write("[controls]\nback = Up\nforward = Down\n");
    // Without this the two messages of the first read would still be in the stream and the check
    // for silence below would fail.
    errors.str("");
    const Options swapped = ReadOptions(Path(), errors);
    EXPECT_EQ(swapped.Text(Setting::Back), "Up");
    EXPECT_EQ(swapped.Text(Setting::Forward), "Down");
    EXPECT_EQ(errors.str(), "");
}

TEST_F(OptionsFileTest, WritesOnlyWhatDiffersFromTheDefaults) {
    Options options;
    ASSERT_EQ(options.Set(Setting::Forward, "W"), "");
    ASSERT_EQ(options.Set(Setting::Volume, "40"), "");
    ASSERT_TRUE(SaveOptions(Path(), options, errors));
    EXPECT_EQ(Read(), "[controls]\nforward = W\n\n[sound]\nvolume = 40\n");
    // The round trip closes here: the options read from the two saved lines equal the ones that
    // were saved, with the defaults filling in the rest.
    EXPECT_EQ(ReadOptions(Path(), errors), options);
    // Back to the defaults, the lines go.
    ASSERT_TRUE(SaveOptions(Path(), Options(), errors));
    // Only the key lines are removed. The section headers and the blank line between them stay.
    EXPECT_EQ(Read(), "[controls]\n\n[sound]\n");
    EXPECT_EQ(errors.str(), "");
}

TEST_F(OptionsFileTest, ARewriteKeepsCommentsUnknownKeysAndUntouchedLinesByteForByte) {
    // Mixes what a rewrite might disturb: CRLF ends, odd spacing, 2.50 where the game would write
    // 2.5, an unknown key and section, a line without a key, and flash = 500, which is out of
    // range.
    const std::string players =
        "; mine\r\n[mouse]\r\n  sensitivity=2.50  \r\n# louder later\r\n[sound]\r\n"
        "volume = 30\r\nreverb = lots\r\n[mods]\r\nskin = red\r\nbad line\r\n"
        "[view]\r\nflash = 500\r\n";
    Write(players);
    Options options = ReadOptions(Path(), errors);
    ASSERT_TRUE(SaveOptions(Path(), options, errors));
    EXPECT_EQ(Read(), players);  // nothing changed, nothing written
    ASSERT_EQ(options.Set(Setting::Volume, "60"), "");
    ASSERT_TRUE(SaveOptions(Path(), options, errors));
    std::string expected = players;
    // 11 is the length of "volume = 30". The carriage return behind it is not part of the
    // replacement, so it has to survive the save too.
    expected.replace(expected.find("volume = 30"), 11, "volume = 60");
    EXPECT_EQ(Read(), expected);
}

// Each scenario puts something unreadable at the path, then reads and saves. Both calls must
// report exactly one line, and the type and size found before them must be unchanged after.
TEST_F(OptionsFileTest, AFileThatCannotBeReadKeepsTheDefaultsAndIsNeverOverwritten) {
    struct Case {
        const char* name;
        void (*make)(const OptionsFileTest&);
    };
    const Case cases[] = {
        {"a folder", [](const OptionsFileTest& test) { fs::create_directories(test.Path()); }},
        {"too large",
         [](const OptionsFileTest& test) {
             // The two lines in front make the file 20 bytes longer than LONGEST_OPTIONS_FILE.
             // They hold a valid volume = 40, so a reader that took just the beginning would not
             // return plain defaults.
             test.Write("[sound]\nvolume = 40\n" + std::string(LONGEST_OPTIONS_FILE, ';'));
         }},
        {"a pipe",
         [](const OptionsFileTest& test) {
             fs::create_directories(fs::path(test.Path()).parent_path());
             // Opening a pipe for reading normally blocks until a writer appears, and there is
             // none here. A reader that simply opened the path would hang.
             ASSERT_EQ(mkfifo(test.Path().c_str(), 0600), 0);
         }},
    };
    for (const Case& scenario : cases) {
        SCOPED_TRACE(scenario.name);
        // The scenario before left a folder, file or pipe at the same path, which would get in the
        // way of the next one.
        fs::remove_all(folder.Path() / "tarvex");
        errors.str("");
        scenario.make(*this);
        const fs::file_type type = fs::status(Path()).type();
        // A size is taken for regular files alone, as it has no portable meaning for a folder or a
        // pipe; 0 stands in on both sides of the comparison.
        const uintmax_t size = type == fs::file_type::regular ? fs::file_size(Path()) : 0;
        EXPECT_EQ(ReadOptions(Path(), errors), Options());
        EXPECT_NE(errors.str().find(Path() + " cannot be read"), std::string::npos) << errors.str();
        EXPECT_EQ(Lines(errors.str()), 1);
        Options changed;
        // Differs from the default of 100, so the save has something to write and cannot succeed
        // by finding nothing to do.
        ASSERT_EQ(changed.Set(Setting::Volume, "10"), "");
        errors.str("");
        EXPECT_FALSE(SaveOptions(Path(), changed, errors));
        EXPECT_NE(errors.str().find("the options were not saved"), std::string::npos) << errors.str();
        EXPECT_EQ(Lines(errors.str()), 1);
        EXPECT_EQ(fs::status(Path()).type(), type);
        EXPECT_EQ(type == fs::file_type::regular ? fs::file_size(Path()) : 0, size);
    }
}

TEST_F(OptionsFileTest, AFileOrFolderThatCannotBeWrittenLeavesItAsItWasWithOneLine) {
    Options changed;
    ASSERT_EQ(changed.Set(Setting::Volume, "10"), "");
    // A read-only file.
    Write("[sound]\nvolume = 40\n");
    fs::permissions(Path(), fs::perms(0444));
    EXPECT_FALSE(SaveOptions(Path(), changed, errors));
    EXPECT_EQ(Read(), "[sound]\nvolume = 40\n");
    // The read-only file can still be read, and reading it adds no message, which the final count
    // relies on.
    EXPECT_EQ(ReadOptions(Path(), errors).Number(Setting::Volume), 40.0);
    // A configuration "folder" that is a file.
    fs::remove_all(folder.Path() / "tarvex");
    folder.Write("tarvex", "not a folder");
    EXPECT_FALSE(SaveOptions(Path(), changed, errors));
    EXPECT_EQ(ReadWholeFile(folder.Path() / "tarvex"), "not a folder");
    // No home at all.
    EXPECT_FALSE(SaveOptions("", changed, errors));
    // The stream was never emptied: one line each for the read-only file, the file in place of the
    // folder and the empty path makes three.
    EXPECT_EQ(Lines(errors.str()), 3) << errors.str();
}

TEST_F(OptionsFileTest, TheTestsRunWithTheirOwnConfigurationFolder) {
    // A developer's own options must not reach any test.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(configHome, nullptr);
    // The folder must lie directly inside the temporary folder. With /tmp as that folder, /tmp/abc
    // passes, while /tmp/abc/ does not, because its parent_path is /tmp/abc.
    EXPECT_EQ(fs::path(configHome).parent_path(), fs::temp_directory_path());
}

}  // namespace
