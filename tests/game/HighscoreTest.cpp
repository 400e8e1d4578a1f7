/*
 * Follows a score from UpdateHighscore through the bytes of Data/Highscore.dat to the lines that
 * ShowHighscore draws. Tests set up the file either through the game's own writer or byte by byte
 * from 16-byte records, then compare the file, the table read back or the recorded texts. The
 * place that UpdateHighscore returns, counted from zero or -1 for none, is what the screen needs
 * to pick its red line. Recorded texts pile up in the test world, so tests clear them before
 * showing the screen.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <vector>

#include "game/HighscoreScreen.h"
#include "game/HighscoreTable.h"
#include "game/TextLayout.h"
#include "game/TextScreen.h"
#include "support/GameTestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using platform::COLOR_BLACK;
using platform::COLOR_RED;
using Bytes = std::vector<uint8_t>;

class HighscoreTest : public ::testing::Test {
protected:
    HighscoreTest() {
        // The streams that write the file don't create directories, so Data has to exist before a
        // test starts.
        fs::create_directories(FilePath().parent_path());
        // ShowHighscore waits for Escape. With the key held from the start it returns without
        // further help; a test that needs it to wait must release the key.
        env.World().heldKeys = testplatform::Keys({platform::KEY_ESCAPE});
    }

    fs::path FilePath() const { return env.directory.Path() / "Data" / "Highscore.dat"; }

    Bytes FileBytes() const {
        const std::string bytes = ReadWholeFile(FilePath());
        return Bytes(bytes.begin(), bytes.end());
    }

    void WriteBytes(const Bytes& bytes) const {
        // Goes around the table writer, so that damaged files can be made. Opening the stream also
        // empties the file, so a short case keeps no tail of a longer one before it.
        std::ofstream(FilePath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    void WriteTable(const std::vector<std::pair<std::string, int16_t>>& entries) {
        HighscoreTable table;
        // Entries not given stay empty with score 0. More than five would run past the table's
        // arrays.
        for (size_t entry = 0; entry < entries.size(); ++entry) {
            table.HighscoreNames[entry] = entries[entry].first;
            table.HighscoreScores[entry] = entries[entry].second;
        }
        WriteHighscoreTable(env.engine, table);
    }

    GameTestEnvironment env;
    // The menu's working copy.
    HighscoreTable working;
};

// A record of 16 bytes: a little-endian 16-bit value and the bytes after it.
Bytes Record(int16_t value, const std::string& text = "") {
    Bytes record(16, 0);
    // Low byte first: -2 becomes FE FF and 32767 becomes FF 7F. In a name record the value is the
    // length of the name, in a score record the score.
    record[0] = static_cast<uint8_t>(value & 0xFF);
    record[1] = static_cast<uint8_t>((static_cast<uint16_t>(value) >> 8) & 0xFF);
    // The text may be at most 14 bytes, since nothing here stops a longer one from running past
    // the record.
    std::copy(text.begin(), text.end(), record.begin() + 2);
    return record;
}

Bytes Join(const std::vector<Bytes>& records) {
    Bytes bytes;
    for (const Bytes& record : records) {
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

// An entry is a name record followed by a score record, 32 bytes, so four empty entries make 128
// zero bytes.
Bytes EmptyEntries(int count) {
    std::vector<Bytes> records;
    for (int entry = 0; entry < count; ++entry) {
        records.push_back(Record(0));
        records.push_back(Record(0));
    }
    return Join(records);
}

TEST_F(HighscoreTest, FirstScoreWithoutAFileGoesToTheTopAndShowsInRed) {
    EXPECT_EQ(UpdateHighscore(env.engine, working, "Ann", 120), 0);

    // Ann's 32 bytes and four empty entries: the file has its full 160 bytes even with one score
    // in it.
    Bytes expected = Join({Record(3, "Ann"), Record(120)});
    const Bytes rest = EmptyEntries(4);
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(FileBytes(), expected);

    env.World().texts.clear();
    ShowHighscore(env.engine, 120, true, 0);
    const auto& texts = env.World().texts;
    // The title, one entry and the two closing lines; the four empty entries draw nothing.
    ASSERT_EQ(texts.size(), 4u);
    // Row 0 is the title, the entry at index i stands in row 2 + i, and rows 8 and 9 hold the
    // closing lines. Row 7 stays free for the world line.
    const auto lineY = [&](int16_t line) { return TextLineY(env.engine, line, 10, 40); };
    EXPECT_EQ(texts[0].text, "HIGHSCORE");
    EXPECT_EQ(texts[0].y, lineY(0));
    EXPECT_EQ(texts[1].text, "1.: 120 points of Ann");
    EXPECT_EQ(texts[1].color, COLOR_RED);
    // 21 is the number of characters in "1.: 120 points of Ann", just as 15 further down is that
    // of "ESC to continue".
    EXPECT_EQ(texts[1].x, TextCenterX(env.engine, 21));
    EXPECT_EQ(texts[1].y, lineY(2));
    EXPECT_EQ(texts[2].text, "This game: 120 points");
    EXPECT_EQ(texts[2].color, COLOR_BLACK);
    EXPECT_EQ(texts[2].y, lineY(8));
    EXPECT_EQ(texts[3].text, "ESC to continue");
    EXPECT_EQ(texts[3].y, lineY(9));
    EXPECT_EQ(texts[3].x, TextCenterX(env.engine, 15));
}

// A world table's news while the table waits for Escape: its line stands
// between the last entry and "This game", and a change is drawn over white
// rows that clear the line's band, leaving the table as it was.
TEST_F(HighscoreTest, TheWorldLineFollowsTheNewsWhileTheScreenWaits) {
    UpdateHighscore(env.engine, working, "Ann", 120);
    class News : public WorldTableLink {
    public:
        void UseBoard(const std::string&) override {}
        void MenuShown() override {}
        void NewGameChosen() override {}
        std::string StandingLine() const override {
            // The first two answers are the same and the third differs, so the test sees both that
            // unchanged news isn't drawn again and that changed news is. The counter is mutable
            // because the method is const.
            ++asked;
            return asked < 3 ? "World: sending…" : "World: 3rd of 9 (ranked)";
        }
        mutable int asked = 0;
    } news;
    int polls = 0;
    // Releases the Escape held by the fixture, or the screen could close before the news changes.
    // The sixth pass of event processing presses it again, which ends the wait.
    env.World().heldKeys = {};
    env.World().onProcessEvents = [&] {
        if (++polls == 6) {
            env.World().heldKeys = testplatform::Keys({platform::KEY_ESCAPE});
        }
    };
    env.World().texts.clear();
    env.World().lines.clear();
    ShowHighscore(env.engine, 120, true, 0, &news);

    const int32_t band = TextLineY(env.engine, 7, 10, 40);
    std::vector<std::string> worldTexts;
    for (const auto& text : env.World().texts) {
        if (text.y == band) {
            worldTexts.push_back(text.text);
            EXPECT_EQ(text.color, COLOR_BLACK);
        }
    }
    EXPECT_EQ(worldTexts, (std::vector<std::string>{"World: sending…", "World: 3rd of 9 (ranked)"}));
    // Title, Ann's entry, "This game", the Escape line and the two world lines make six.
    EXPECT_EQ(env.World().texts.size(), 6u) << "the table, the two world lines, nothing drawn twice";
    // A row of text is 40 pixels high and is cleared by one horizontal line per pixel row.
    ASSERT_EQ(env.World().lines.size(), 40u) << "one clearing of the band";
    for (const auto& line : env.World().lines) {
        EXPECT_EQ(line.color, platform::COLOR_WHITE);
        EXPECT_TRUE(line.y1 == line.y2 && line.y1 >= band && line.y1 < band + 40) << line.y1;
        // Both ends of a line are drawn, hence the + 1: a line from 0 to 9 covers 10 pixels.
        EXPECT_EQ(line.x2 - line.x1 + 1, env.engine.Screen().Size().width);
    }
}

TEST_F(HighscoreTest, NewScoreGoesBelowAnEqualOlderScore) {
    WriteTable({{"A", 500}, {"B", 400}, {"C", 300}, {"D", 200}, {"E", 100}});

    // C already has 300, so the new score goes to index 3, D moves down to index 4 and E drops out
    // of the table.
    EXPECT_EQ(UpdateHighscore(env.engine, working, "New", 300), 3);

    const HighscoreTable table = ReadHighscoreTable(env.engine);
    const std::array<std::string, 5> names = {"A", "B", "C", "New", "D"};
    const std::array<int16_t, 5> scores = {500, 400, 300, 300, 200};
    EXPECT_EQ(table.HighscoreNames, names);
    EXPECT_EQ(table.HighscoreScores, scores);

    env.World().texts.clear();
    ShowHighscore(env.engine, 300, true, 3);
    std::vector<std::string> red;
    for (const auto& text : env.World().texts) {
        if (text.color == COLOR_RED) {
            red.push_back(text.text);
        }
    }
    // Two entries have 300 points, yet only one line is red: the place decides, not the score.
    // Index 3 is shown as "4.".
    EXPECT_EQ(red, std::vector<std::string>{"4.: 300 points of New"});
}

// Scores that are not entered: the update reports no place, and the file
// is what it was (or, when there was none, the empty table).
struct NotEnteredCase {
    const char* name;
    bool fullTable;  // otherwise no file at all
    int16_t score;
};

// Takes the files and the engine from HighscoreTest and the case from the parameter interface.
class NotEnteredTest : public HighscoreTest, public ::testing::WithParamInterface<NotEnteredCase> {};

TEST_P(NotEnteredTest, NoPlaceAndTheFileIsKept) {
    const NotEnteredCase& c = GetParam();
    if (c.fullTable) {
        WriteTable({{"A", 500}, {"B", 400}, {"C", 300}, {"D", 200}, {"E", 100}});
    }
    // Without a file the update still writes one, an empty table of 160 zero bytes, so that is
    // what to expect.
    const Bytes before = c.fullTable ? FileBytes() : EmptyEntries(5);
    EXPECT_EQ(UpdateHighscore(env.engine, working, "New", c.score), -1);
    EXPECT_EQ(FileBytes(), before);
}

// A new score goes below an equal one, so 100 against a lowest score of 100 would come sixth and
// is left out just like 99.
INSTANTIATE_TEST_SUITE_P(Scores, NotEnteredTest,
                         ::testing::Values(NotEnteredCase{"EqualToTheLowest", true, 100},
                                           NotEnteredCase{"BelowTheLowest", true, 99},
                                           NotEnteredCase{"Negative", true, -3},
                                           // Zero never enters the free places of a new table.
                                           NotEnteredCase{"ZeroWithoutAFile", false, 0}),
                         [](const ::testing::TestParamInfo<NotEnteredCase>& info) {
                             // The text becomes part of the test's name, so it must be unique in
                             // the list and hold no spaces or punctuation.
                             return std::string(info.param.name);
                         });

TEST_F(HighscoreTest, WrittenFileIsTenRecordsInWindows1252) {
    // "Zoë€", twenty characters, a name with a character Windows-1252 lacks,
    // and a negative score.
    WriteTable({{"Zo\xC3\xAB\xE2\x82\xAC", 32767},
                {"ABCDEFGHIJKLMNOPQRST", 1000},
                {"\xCE\xA9mega", 5},
                {"Neg", -2}});

    // Lengths count Windows-1252 bytes, not UTF-8 ones: the first name takes seven bytes in the
    // source but four here. The twenty letters are cut to the 14 that fit behind the length, and
    // the Omega turns into "?". The last two records are the unused fifth entry.
    const Bytes expected = Join({
        Record(4, "Zo\xEB\x80"),
        Record(32767),
        Record(14, "ABCDEFGHIJKLMN"),
        Record(1000),
        Record(5, "?mega"),
        Record(5),
        Record(3, "Neg"),
        Record(-2),
        Record(0),
        Record(0),
    });
    EXPECT_EQ(FileBytes(), expected);

    const HighscoreTable table = ReadHighscoreTable(env.engine);
    EXPECT_EQ(table.HighscoreNames[0], "Zo\xC3\xAB\xE2\x82\xAC");
    EXPECT_EQ(table.HighscoreNames[1], "ABCDEFGHIJKLMN");
    EXPECT_EQ(table.HighscoreScores[3], -2);
}

TEST_F(HighscoreTest, DamagedFilesReadWithinTheirRecords) {
    struct DamagedCase {
        const char* what;
        Bytes bytes;
        std::array<std::string, 5> names;
        std::array<int16_t, 5> scores;
    };
    // Length 200 is far more than a record holds. The name must stop after 14 bytes, and the next
    // entry must still be found at its fixed offset of 32.
    Bytes longLength = Join({Record(200, "ABCDEFGHIJKLMN"), Record(7), Record(2, "Bo"), Record(6)});
    Bytes cutRecord = Join({Record(3, "Ann"), Record(9)});
    cutRecord.resize(cutRecord.size() + 5);  // a name record of 5 bytes
    // The third name starts at byte 32 and claims 10 characters, but the file ends at byte 37, so
    // only the three set below can be read.
    cutRecord[32] = 10;
    cutRecord[34] = 'X';
    cutRecord[35] = 'y';
    cutRecord[36] = 'z';
    Bytes shortLast = Join({Record(1, "A"), Record(1), Record(1, "B"), Record(2), Record(1, "C"), Record(3),
                            Record(1, "D"), Record(4), Record(1, "E"), Record(5)});
    // Nine records end at byte 144, and two more bytes keep the score 5 of the last entry.
    shortLast.resize(146);  // the last record holds only its value
    // A score with only its low byte in the file, the 44 of the 17-byte case, counts as 0. A
    // negative length gives an empty name but doesn't disturb the score behind it, here 8.
    const std::vector<DamagedCase> cases = {
        {"length 200", longLength, {"ABCDEFGHIJKLMN", "Bo", "", "", ""}, {7, 6, 0, 0, 0}},
        {"negative length", Join({Record(-5, "Ann"), Record(8)}), {"", "", "", "", ""}, {8, 0, 0, 0, 0}},
        {"file cut inside a name", cutRecord, {"Ann", "Xyz", "", "", ""}, {9, 0, 0, 0, 0}},
        {"file cut inside a value",
         Bytes{2, 0, 'H', 'i', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 44},
         {"Hi", "", "", "", ""},
         {0, 0, 0, 0, 0}},
        {"last record cut after its value", shortLast, {"A", "B", "C", "D", "E"}, {1, 2, 3, 4, 5}},
        {"empty file", Bytes{}, {"", "", "", "", ""}, {0, 0, 0, 0, 0}},
    };
    for (const DamagedCase& c : cases) {
        WriteBytes(c.bytes);
        const HighscoreTable table = ReadHighscoreTable(env.engine);
        EXPECT_EQ(table.HighscoreNames, c.names) << c.what;
        EXPECT_EQ(table.HighscoreScores, c.scores) << c.what;
    }
}

TEST_F(HighscoreTest, RandomBytesReadAsShortNames) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        // Sizes run from 0 to 199, so files both shorter and longer than the 160 bytes of a table
        // can come up.
        Bytes bytes(random() % 200);
        for (uint8_t& byte : bytes) {
            byte = static_cast<uint8_t>(random());
        }
        WriteBytes(bytes);
        const HighscoreTable table = ReadHighscoreTable(env.engine);
        for (const std::string& name : table.HighscoreNames) {
            // Measured with TextLength and not size(), because one byte in the file can become two
            // or three in UTF-8.
            EXPECT_LE(TextLength(name), HIGHSCORE_NAME_LIMIT);
        }
        // What is read can be written and read back the same.
        WriteHighscoreTable(env.engine, table);
        const HighscoreTable again = ReadHighscoreTable(env.engine);
        EXPECT_EQ(again.HighscoreNames, table.HighscoreNames);
        EXPECT_EQ(again.HighscoreScores, table.HighscoreScores);
    }
}

TEST_F(HighscoreTest, MissingFileIsCreatedEmptyWhenRead) {
    ASSERT_FALSE(fs::exists(FilePath()));
    const HighscoreTable table = ReadHighscoreTable(env.engine);
    EXPECT_TRUE(fs::exists(FilePath()));
    // Reading creates the file but writes no records into it, unlike an update, which leaves 160
    // bytes.
    EXPECT_EQ(fs::file_size(FilePath()), 0u);
    EXPECT_EQ(table.HighscoreScores, (std::array<int16_t, 5>{}));
}

// Files this process writes stop growing at `bytes`, as on a full disk: a
// write past it fails (EFBIG) instead of ending the process.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops, since by default SIGXFSZ ends the process.
    explicit FileSizeLimit(rlim_t bytes) : previousHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        // Only the soft limit changes. A process may raise that again up to the hard limit, which
        // is what lets the destructor restore it.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        // The reverse order of the constructor: the limit goes first, so it is never in force with
        // the old handler back.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    // A copy's destructor would lift the limit while the original still relies on it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved{};
    void (*previousHandler)(int);
};

// A table that can be read but not written: the score would rank first,
// but nothing was saved, so the update gives no place and the screen
// shows the table as it is, with no line in red.
struct UnsavedCase {
    const char* name;
    bool readOnly;  // otherwise every write stops short, as on a full disk
};

// GoogleTest finds this through the argument's namespace and prints the name where it would
// otherwise dump the struct's bytes.
void PrintTo(const UnsavedCase& c, std::ostream* out) { *out << c.name; }

class UnsavedScoreTest : public HighscoreTest, public ::testing::WithParamInterface<UnsavedCase> {};

TEST_P(UnsavedScoreTest, GetsNoPlaceAndNoRedLine) {
    WriteTable({{"Keep", 50}});
    const Bytes before = FileBytes();
    int16_t rank = 0;
    if (GetParam().readOnly) {
        fs::permissions(FilePath(), fs::perms(0444));
        rank = UpdateHighscore(env.engine, working, "Lost", 60);
        EXPECT_EQ(fs::status(FilePath()).permissions(), fs::perms(0444));
    } else {
        // 100 bytes are less than the 160 of a table, so the write can't finish. The limit holds
        // for the whole process, so the block ends right after the update.
        const FileSizeLimit fullDisk(100);
        rank = UpdateHighscore(env.engine, working, "Lost", 60);
    }
    EXPECT_EQ(rank, -1);
    // A save that fails partway must leave the old table complete, byte for byte.
    EXPECT_EQ(FileBytes(), before);

    env.World().texts.clear();
    // The rank is -1 here, so no entry may be red, though the score of this game still gets its
    // own line.
    ShowHighscore(env.engine, 60, true, rank);
    std::vector<std::string> lines;
    for (const auto& text : env.World().texts) {
        EXPECT_NE(text.color, COLOR_RED) << text.text;
        lines.push_back(text.text);
    }
    const std::vector<std::string> expected = {"HIGHSCORE", "1.: 50 points of Keep", "This game: 60 points",
                                               "ESC to continue"};
    EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Tables, UnsavedScoreTest,
                         ::testing::Values(UnsavedCase{"ReadOnlyFile", true}, UnsavedCase{"FullDisk", false}),
                         [](const ::testing::TestParamInfo<UnsavedCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HighscoreTest, UnreadableFileLeavesTheWorkingCopyInChargeAndTheFileAlone) {
    WriteTable({{"First", 90}});
    // Besides saving, this fills the working copy with First at 90 and Second at 80, which the
    // next update falls back on.
    EXPECT_EQ(UpdateHighscore(env.engine, working, "Second", 80), 1);

    fs::remove(FilePath());
    // A directory under the file's name can't be read as a file, and unlike a missing file it
    // isn't replaced by an empty one. In the working copy, 85 goes between 90 and 80.
    fs::create_directory(FilePath());
    // The working copy takes the score, but nothing is saved: no place.
    EXPECT_EQ(UpdateHighscore(env.engine, working, "Third", 85), -1);
    EXPECT_EQ(working.HighscoreNames[1], "Third");
    EXPECT_EQ(working.HighscoreNames[2], "Second");
    EXPECT_TRUE(fs::is_directory(FilePath()));

    env.World().texts.clear();
    try {
        ShowHighscore(env.engine, 85, true, -1);
        ADD_FAILURE() << "the screen showed a table it cannot read";
    } catch (const platform::PlatformError& error) {
        // The path and the system's own words for the cause.
        EXPECT_NE(std::string(error.what()).find(FilePath().string() + ": " + std::strerror(EISDIR)),
                  std::string::npos)
            << error.what();
    }
    // The table is read before anything is drawn or Escape is awaited, so a failure leaves no
    // half-drawn screen.
    EXPECT_TRUE(env.World().texts.empty());
    EXPECT_EQ(env.World().CountCalls("Keyboard."), 0);
}

TEST_F(HighscoreTest, MenuItemShowsNoRedLineAndNoThisGameLine) {
    WriteTable({{"A", 500}, {"B", 400}, {"", 0}, {"D", 200}});
    env.World().texts.clear();
    // With the flag false, neither the score nor the rank counts: rank 0 doesn't turn the first
    // entry red.
    ShowHighscore(env.engine, 0, false, 0);

    std::vector<std::string> lines;
    for (const auto& text : env.World().texts) {
        EXPECT_NE(text.color, COLOR_RED) << text.text;
        lines.push_back(text.text);
    }
    const std::vector<std::string> expected = {"HIGHSCORE", "1.: 500 points of A", "2.: 400 points of B",
                                               "4.: 200 points of D", "ESC to continue"};
    EXPECT_EQ(lines, expected);
    // The empty third entry is skipped but keeps its row and number: D, at index 3, is still "4."
    // and stands in row 2 + 3 = 5.
    EXPECT_EQ(env.World().texts[3].y, TextLineY(env.engine, 5, 10, 40));
}

}  // namespace
