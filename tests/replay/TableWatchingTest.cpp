// Watching the highscore table's rounds within a session, on the in-memory
// platform with the program's own parts: the recorder behind a tap switch,
// the highscore screen and the table's replays. A watched round shows the
// recorded frames; the session afterwards plays and records its next round
// exactly as a session that watched nothing; the marker moves over the
// entries with a replay only; a replay that cannot be shown leaves a line
// on the table instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/test/TestPlatform.h"
#include "game/GameLoop.h"
#include "game/GameReset.h"
#include "game/HighscoreScreen.h"
#include "game/LevelLoading.h"
#include "game/TextLayout.h"
#include "replay/GameState.h"
#include "replay/Playback.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayStore.h"
#include "replay/RoundIdentity.h"
#include "replay/RoundRecorder.h"
#include "replay/TableWatching.h"
#include "replay/TapSwitch.h"
#include "replay/TappedPlatform.h"
#include "support/GameTestEnvironment.h"
#include "support/StillClock.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace replay;
using platform::KeyboardState;
using testplatform::Keys;

const KeyboardState NONE = Keys({});
const KeyboardState DOWN = Keys({platform::KEY_DOWN});
const KeyboardState UP = Keys({platform::KEY_UP});
const KeyboardState RETURN = Keys({platform::KEY_RETURN});
const KeyboardState ESCAPE = Keys({platform::KEY_ESCAPE});

// Thrown from the window system when the table runs on past its script.
struct TableNeverEnded {};

// The player starts on the weapon pickup facing the bot, which stands
// still at first: holding the fire button frags it.
const char* const ON_THE_PICKUP = "11.5,0,15\r\n0,0\r\n11.5,1.2,15.5\r\n0,0\r\n11.5,0,24\r\n0,0\r\n";
// The same cut short before the bot's turn: the reset stops there, and the
// score, the messages, the weapon and the bot carry over from the game
// before.
const char* const CUT_BEFORE_THE_BOTS_TURN = "11.5,0,15\r\n0,0\r\n11.5,1.2,15.5\r\n0,0\r\n11.5,0,24\r\n";

// A copy of the shipped game, its saves beside it as in a copy of one's own.
struct ProgramCopy {
    explicit ProgramCopy(const char* startup = ON_THE_PICKUP) {
        fs::copy(TARVEX_ASSETS_DIR, directory.Path(), fs::copy_options::recursive);
        directory.Write("Data/Startup.dat", startup);
    }
    ProgramCopy(const ProgramCopy& from) {
        fs::copy(from.Path(), directory.Path(), fs::copy_options::recursive);
    }
    const fs::path& Path() const { return directory.Path(); }
    TemporaryDirectory directory;
};

// The program's session as it runs after the start screen: the recorder
// behind the tap switch, the engine brought up, the table's replays linked.
struct Session {
    explicit Session(const ProgramCopy& program)
        : recorder("test", program.Path().string()),
          taps(recorder),
          platform(MakePlatform(program.Path().string(), world), taps),
          engine(platform),
          game(engine),
          watching(game, {platform, taps, program.Path().string(), engine.SaveDirectory(), clock}) {
        BringUpAtSize(engine, 640, 480, TestHudFont());
        game.ObserveRounds(&recorder);
        game.LinkTableReplays(&watching);
        recorder.PlayerNamed("Vic");
    }
    static std::unique_ptr<platform::Platform> MakePlatform(const std::string& directory,
                                                            testplatform::TestWorld*& world) {
        auto test = std::make_unique<testplatform::TestPlatform>(directory);
        world = &test->world;
        return test;
    }

    // A round as the menu plays it, the fire button held and the view
    // turning a little, for `frames` frames before Escape, on a clock that
    // starts at `clockStart`; then the table as the menu enters it.
    int16_t PlayRound(int frames, float clockStart) {
        world->clockNow = clockStart;
        world->clockStep = 0.02f;
        world->keyboardReads.assign(static_cast<size_t>(frames), NONE);
        world->keyboardReads.push_back(ESCAPE);
        world->keyboardReads.push_back(NONE);
        world->mouseReads.clear();
        for (int read = 0; read < frames + 10; ++read) {
            world->mouseReads.push_back(platform::MouseState{read % 40 < 20 ? 1 : -1, 0, 0, {0x80, 0, 0, 0}});
        }
        LoadLevelObjects(game, !game.LevelLoaded());
        game.NoteLevelLoaded();
        SkipOnFailure([&] { ResetGame(game); });
        engine.Input().CaptureMouse();
        const int16_t score = RunGame(game);
        engine.Input().ReleaseMouse();
        world->keyboardReads.clear();
        world->heldKeys = NONE;
        return UpdateHighscore(engine, table, "Vic", score, game.Observer());
    }

    // The highscore screen with the table's replays, on these key reads;
    // Escape must end it before they run out.
    void ShowTable(const std::vector<KeyboardState>& reads) {
        world->keyboardReads.assign(reads.begin(), reads.end());
        // The watched round processes the window events of every frame too.
        size_t polls = 0;
        world->onProcessEvents = [&] {
            if (++polls > 20000) {
                throw TableNeverEnded{};
            }
        };
        ShowHighscore(engine, 0, false, 0, nullptr, HighscoreWatching{&watching, nullptr});
        world->onProcessEvents = nullptr;
    }

    std::string LastRoundPath() const { return ReplayStore(engine.SaveDirectory()).LastRoundPath(); }

    testplatform::TestWorld* world = nullptr;
    StillClock clock;
    RoundRecorder recorder;
    TapSwitch taps;
    TappedPlatform platform;
    Zi3v engine;
    Game game;
    TableWatching watching;
    HighscoreTable table;
};

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// One entry of a table written by hand, and its replay's file in the
// index ("-" for none).
struct TableLine {
    std::string name;
    int16_t score;
    std::string file;
};

// Writes the highscore file and the replays' index as the game leaves
// them, entry by entry.
void WriteTable(const fs::path& program, const std::vector<TableLine>& lines) {
    std::string table;
    std::string index = "tarvex replays 1\n";
    for (const TableLine& line : lines) {
        std::string nameRecord(16, '\0');
        nameRecord[0] = static_cast<char>(line.name.size());
        nameRecord.replace(2, line.name.size(), line.name);
        std::string scoreRecord(16, '\0');
        scoreRecord[0] = static_cast<char>(line.score & 0xFF);
        scoreRecord[1] = static_cast<char>(line.score >> 8);
        table += nameRecord + scoreRecord;
        std::string hexName;
        for (const char c : line.name) {
            static const char* digits = "0123456789abcdef";
            hexName += digits[(c >> 4) & 0xF];
            hexName += digits[c & 0xF];
        }
        index += std::to_string(line.score) + " " + line.file + " " + hexName + "\n";
    }
    WriteBytes(program / "Data" / "Highscore.dat", table);
    WriteBytes(program / REPLAYS_FOLDER_NAME / INDEX_FILE_NAME, index);
}

uint64_t InputsDigest(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return RoundInputsDigest(in);
}

std::vector<uint32_t> RecordedDigests(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    ReplayReader reader(in);
    std::vector<uint32_t> digests;
    Event event;
    while (reader.Next(event)) {
        if (event.tag == Tag::Frame) {
            digests.push_back(event.digest);
        }
    }
    return digests;
}

std::string SavedState(const ProgramCopy& program) {
    std::string state = ReadWholeFile(program.Path() / "Data" / "Highscore.dat");
    for (const auto& file : fs::directory_iterator(program.Path() / REPLAYS_FOLDER_NAME)) {
        state += file.path().filename().string() + ":" + ReadWholeFile(file.path());
    }
    return state;
}

class TableWatchingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ShippedAssetsExist()) {
            GTEST_SKIP() << "the shipped assets are missing";
        }
    }
};

// The entry's round is watched frame by frame as recorded until Escape,
// and the session's next round is the round a session that watched
// nothing plays: the same inputs, start state and calls, so the same
// digest, whether the watching came before the session's first game (the
// level loaded for it) or after one, and also where a damaged level file
// lets the next game start from what the last one left.
TEST_F(TableWatchingTest, AWatchedRoundShowsItsFramesAndLeavesTheNextRoundAsItWas) {
    struct Case {
        const char* name;
        bool gameBefore;
        const char* startup;
    };
    const Case cases[] = {
        {"before any game", false, ON_THE_PICKUP},
        {"after a game", true, ON_THE_PICKUP},
        {"after a game, the start placement cut short", true, CUT_BEFORE_THE_BOTS_TURN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool gameBefore = c.gameBefore;
        // The round to watch, first in a table of one.
        ProgramCopy recorded(c.startup);
        Session(recorded).PlayRound(300, 1000.0f);
        const fs::path replays = recorded.Path() / REPLAYS_FOLDER_NAME;
        fs::copy_file(replays / LAST_ROUND_FILE_NAME, replays / "Entry-1-1.tvxreplay",
                      fs::copy_options::overwrite_existing);
        WriteTable(recorded.Path(), {{"Vic", 100, "Entry-1-1.tvxreplay"}});
        ProgramCopy watched(recorded);
        ProgramCopy unwatched(recorded);
        Session viewer(watched);
        Session plain(unwatched);
        if (gameBefore) {
            viewer.PlayRound(50, 2000.0f);
            plain.PlayRound(50, 2000.0f);
        }
        const std::string savedBefore = SavedState(watched);
        const std::vector<uint32_t> recordedDigests = RecordedDigests(
            ReplayStore(watched.Path().string()).EntryReplays(ReadHighscoreTable(viewer.engine))[0]);
        ASSERT_GT(recordedDigests.size(), 250u);
        std::vector<uint32_t> watchedDigests;
        const int flipsBefore = viewer.world->CountCalls("Surface.Flip");
        viewer.watching.AtEachFrameBoundary([&](const Game& game) {
            if (game.round.FrameNumber > 0) {
                watchedDigests.push_back(FrameDigest(game));
            }
            if (watchedDigests.size() == 120) {
                viewer.world->keyboardReads = {ESCAPE, NONE, ESCAPE};
            }
        });
        viewer.ShowTable({DOWN, NONE, RETURN});

        ASSERT_EQ(watchedDigests.size(), 120u);
        EXPECT_EQ(watchedDigests,
                  std::vector<uint32_t>(recordedDigests.begin(), recordedDigests.begin() + 120));
        EXPECT_GT(viewer.world->CountCalls("Surface.Flip") - flipsBefore, 100);
        EXPECT_EQ(SavedState(watched), savedBefore) << "the watching changed the table or its replays";
        EXPECT_EQ(&viewer.taps.Current(), static_cast<CallTap*>(&viewer.recorder));
        EXPECT_EQ(viewer.game.Observer(), &viewer.recorder);

        viewer.PlayRound(200, 3000.0f);
        plain.PlayRound(200, 3000.0f);
        EXPECT_EQ(InputsDigest(viewer.LastRoundPath()), InputsDigest(plain.LastRoundPath()));
        EXPECT_EQ(RecordedDigests(viewer.LastRoundPath()), RecordedDigests(plain.LastRoundPath()));
        EXPECT_EQ(viewer.engine.Renderer().LightsInUse(), plain.engine.Renderer().LightsInUse());
    }
}

// A table of five whose entries lead to: a round of this content, no
// replay, a damaged replay, a replay whose file is gone, and a round of
// other content (another start placement, a rules file).
class TableOfFive : public TableWatchingTest {
protected:
    void SetUp() override {
        TableWatchingTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        ProgramCopy other;
        fs::copy_file(TARVEX_ASSETS_DIR "/Data/Startup.dat", program.Path() / "Data" / "Startup.dat",
                      fs::copy_options::overwrite_existing);
        {
            Session here(program);
            here.PlayRound(60, 1000.0f);
        }
        {
            Session elsewhere(other);
            elsewhere.PlayRound(60, 1000.0f);
        }
        const fs::path replays = program.Path() / REPLAYS_FOLDER_NAME;
        const std::string good = ReadWholeFile(replays / LAST_ROUND_FILE_NAME);
        std::string damaged = good;
        damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5A);
        WriteBytes(replays / "Entry-1-1.tvxreplay", good);
        WriteBytes(replays / "Entry-3-1.tvxreplay", damaged);
        fs::copy_file(other.Path() / REPLAYS_FOLDER_NAME / LAST_ROUND_FILE_NAME,
                      replays / "Entry-5-1.tvxreplay");
        WriteTable(program.Path(), {{"Ada", 500, "Entry-1-1.tvxreplay"},
                                    {"Bo", 400, "-"},
                                    {"Cy", 300, "Entry-3-1.tvxreplay"},
                                    {"Di", 200, "Entry-4-1.tvxreplay"},
                                    {"Ed", 100, "Entry-5-1.tvxreplay"}});
        session = std::make_unique<Session>(program);
    }

    // The line of every ">" the screen drew, in order.
    std::vector<int> MarkedLines() const {
        std::vector<int> lines;
        for (const testplatform::TextCall& text : session->world->texts) {
            if (text.text != ">") {
                continue;
            }
            for (int16_t line = 0; line < 10; ++line) {
                if (text.y == TextLineY(session->engine, line, 10, 40)) {
                    lines.push_back(line);
                }
            }
        }
        return lines;
    }
    int CountTexts(const std::string& wanted) const {
        int count = 0;
        for (const testplatform::TextCall& text : session->world->texts) {
            count += text.text == wanted ? 1 : 0;
        }
        return count;
    }

    ProgramCopy program;
    std::unique_ptr<Session> session;
};

// Until a key is pressed the screen is the table as it always was; then
// the marker stops only at entries the index gives a replay, skipping the
// one without, and stays at the last one going on down.
TEST_F(TableOfFive, TheMarkerMovesOverTheEntriesWithAReplayOnly) {
    session->ShowTable({ESCAPE});
    const std::vector<testplatform::TextCall> withReplays = session->world->texts;
    session->world->texts.clear();
    ShowHighscore(session->engine, 0, false, 0);
    ASSERT_EQ(withReplays.size(), session->world->texts.size());
    for (size_t text = 0; text < withReplays.size(); ++text) {
        EXPECT_EQ(withReplays[text].text, session->world->texts[text].text);
        EXPECT_EQ(withReplays[text].color, session->world->texts[text].color);
    }

    session->world->texts.clear();
    session->ShowTable({DOWN, NONE, DOWN, NONE, DOWN, DOWN, DOWN, NONE, DOWN, NONE,  DOWN,
                        NONE, UP,   NONE, UP,   NONE, UP,   NONE, UP,   NONE, ESCAPE});
    // Entry n stands on line n + 2; Bo's entry 1 has no replay. A key held
    // over several reads moves the marker once.
    EXPECT_EQ(MarkedLines(), (std::vector<int>{2, 4, 5, 6, 5, 4, 2}));
    EXPECT_EQ(CountTexts("HIGHSCORE"), 1) << "moving the marker redrew the whole table";
}

// Return on an entry whose replay cannot be shown leaves the session as it
// was and draws the table again with a line saying why; a key press takes
// the line away.
TEST_F(TableOfFive, AReplayThatCannotBeShownLeavesAMessageOnTheTable) {
    struct Case {
        int downs;
        const char* message;
    };
    const Case cases[] = {{2, REPLAY_DAMAGED}, {3, REPLAY_MISSING}, {4, REPLAY_OTHER_CONTENT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        session->world->texts.clear();
        const int flips = session->world->CountCalls("Surface.Flip");
        std::vector<KeyboardState> reads;
        for (int down = 0; down < c.downs; ++down) {
            reads.insert(reads.end(), {DOWN, NONE});
        }
        reads.insert(reads.end(), {RETURN, NONE, ESCAPE});
        session->ShowTable(reads);
        EXPECT_EQ(CountTexts(c.message), 1);
        EXPECT_EQ(CountTexts("HIGHSCORE"), 2) << "the table was not drawn again";
        EXPECT_EQ(session->world->CountCalls("Surface.Flip") - flips, 0) << "a round was shown";
        EXPECT_EQ(&session->taps.Current(), static_cast<CallTap*>(&session->recorder));
    }
    // The damaged one first, then Up takes the message away with the marker.
    session->world->texts.clear();
    session->world->lines.clear();
    session->ShowTable({DOWN, NONE, DOWN, NONE, RETURN, NONE, UP, NONE, ESCAPE});
    EXPECT_EQ(CountTexts(REPLAY_DAMAGED), 1);
    EXPECT_EQ(MarkedLines().back(), 2);
    const auto last =
        std::find_if(session->world->texts.rbegin(), session->world->texts.rend(),
                     [](const testplatform::TextCall& text) { return text.text == REPLAY_DAMAGED; });
    bool erased = false;
    for (const testplatform::LineCall& line : session->world->lines) {
        erased = erased || line.y1 == last->y;
    }
    EXPECT_TRUE(erased) << "the message's line was never taken away";
}

}  // namespace
