// A round recorded on the in-memory platform, with planned failures and a
// score carried over from the game before, replays on the headless
// platform to the same state after every frame; a round cut off by the
// desktop replays to the moment it was cut off; a recording whose inputs
// were changed names the first frame that differs; other content is
// refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/test/TestPlatform.h"
#include "files/DurableFile.h"
#include "game/GameLoop.h"
#include "game/GameReset.h"
#include "game/LevelLoading.h"
#include "replay/Playback.h"
#include "replay/ReplayInfo.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayStore.h"
#include "replay/ReplayWriter.h"
#include "replay/RoundRecorder.h"
#include "replay/TappedPlatform.h"
#include "replay/Verify.h"
#include "support/GameTestEnvironment.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace replay;

constexpr int QUIT_NEVER = -1;

struct RecordedRound {
    std::string file;
    int16_t score = 0;
    int frames = 0;
};

// The shipped content in a folder of its own, and the rounds recorded there.
class RecordAndVerify : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ShippedAssetsExist()) {
            GTEST_SKIP() << "the shipped assets are missing";
        }
        fs::copy(TARVEX_ASSETS_DIR, program.Path(), fs::copy_options::recursive);
    }

    // A round of the in-memory platform on a clock of 1/50 s a frame: the
    // player walks ahead, turns, fires; some calls fail as planned. With
    // quitAtFrame the desktop asks the program to close in that frame.
    RecordedRound Record(int quitAtFrame) {
        RoundRecorder recorder("test", Directory(), saves.Path().string());
        auto test = std::make_unique<testplatform::TestPlatform>(Directory());
        testplatform::TestWorld& world = test->world;
        world.clockNow = 1000.0f;
        world.clockStep = 0.02f;
        world.heldKeys = testplatform::Keys({platform::KEY_UP});
        for (int read = 0; read < 3000; ++read) {
            const uint8_t fire = read > 100 && read < 1500 ? 0x80 : 0;
            world.mouseReads.push_back(platform::MouseState{read % 7 - 3, read % 5 - 2, 0, {fire, 0, 0, 0}});
        }
        RecordedRound round;
        world.onProcessEvents = [&] {
            ++round.frames;
            if (round.frames == 300) {
                world.failures["Surface.DrawText"] = 3;
            }
            if (round.frames == 600) {
                world.heldKeys = testplatform::Keys({platform::KEY_LEFT, platform::KEY_UP});
                world.failures["Clock.SecondsSinceMidnight"] = 1;
            }
            if (round.frames == 1200) {
                world.heldKeys = {};
            }
            if (round.frames == quitAtFrame && world.quitHandler) {
                world.quitHandler();
            }
        };
        TappedPlatform platform(std::move(test), recorder);
        platform.Windows().SetQuitHandler([] { throw ProgramEnded{0}; });
        Zi3v engine(platform);
        BringUpAtSize(engine, 640, 480, TestHudFont());
        Game game(engine);
        game.ObserveRounds(&recorder);
        recorder.PlayerNamed("Tess");
        LoadLevelObjects(game, true);
        ResetGame(game);
        // What a damaged level file lets the game before leave behind.
        game.round.Score = 37.5f;
        try {
            round.score = RunGame(game);
        } catch (const ProgramEnded&) {
            round.score = WholeScore(game.round.Score);
        }
        round.file = ReplayStore(saves.Path().string()).LastRoundPath();
        return round;
    }

    PlaybackResult Replay(const std::string& file) {
        return PlayBack(file, Directory(), HeadlessMaker(), RoundReplayer::Mode::Verify, TestHudFont());
    }
    PlatformMaker HeadlessMaker() const {
        const std::string directory = Directory();
        return [directory](const ReplayHeader& header) {
            return CreateHeadlessPlatform(directory, header.width, header.height);
        };
    }
    std::string Directory() const { return program.Path().string(); }

    TemporaryDirectory program;
    TemporaryDirectory saves;
};

std::string Describe(const PlaybackResult& result) {
    return (result.divergence
                ? "frame " + std::to_string(result.divergence->frame) + ": " + result.divergence->what
                : std::string("no frame differs")) +
           "; end state: " + result.endDifferences;
}

TEST_F(RecordAndVerify, ARoundWithFailuresReplaysFrameByFrame) {
    const RecordedRound round = Record(QUIT_NEVER);
    const PlaybackResult result = Replay(round.file);
    EXPECT_TRUE(result.Matches()) << Describe(result);
    EXPECT_EQ(result.recorded.ending, Ending::Finished);
    EXPECT_EQ(result.recorded.finalScore, round.score);
    EXPECT_EQ(WholeScore(result.replayed.score), round.score);
    EXPECT_GT(result.recorded.frames, 4000u) << "90 seconds at 1/50 s a frame";
    EXPECT_EQ(result.header.playerName, "Tess");
    EXPECT_EQ(result.header.width, 640);

    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(VerifyReplay(round.file, Directory(), HeadlessMaker(), TestHudFont(), out, err), 0)
        << err.str();
    EXPECT_EQ(out.str(),
              "name: Tess\nrecorded score: " + std::to_string(round.score) +
                  "\nreplayed score: " + std::to_string(round.score) +
                  "\nthe round replays as recorded; this vouches for the round, not for the name in "
                  "the file\n");
}

TEST_F(RecordAndVerify, ARoundCutOffByTheDesktopReplaysToWhereItStopped) {
    const RecordedRound round = Record(1500);
    const PlaybackResult result = Replay(round.file);
    EXPECT_TRUE(result.Matches()) << Describe(result);
    EXPECT_EQ(result.recorded.ending, Ending::Interrupted);
    // The request comes in the 1500th event pass, counted from the bring-up.
    EXPECT_GT(result.recorded.frames, 1400u);
    EXPECT_LT(result.recorded.frames, 1500u);
}

// The recording with one clock reading moved: the game's state differs
// from that frame on, and the report names it.
TEST_F(RecordAndVerify, AChangedInputNamesTheFirstFrameThatDiffers) {
    constexpr uint32_t changedFrame = 777;
    const RecordedRound round = Record(QUIT_NEVER);
    std::ifstream in(round.file, std::ios::binary);
    ReplayReader reader(in);
    const std::string changed = (saves.Path() / "changed.tvxreplay").string();
    {
        StreamedFile file(changed);
        class Sink : public ByteSink {
        public:
            explicit Sink(StreamedFile& file) : file(file) {}
            void Write(std::string_view bytes) override { file.Append(bytes); }
            StreamedFile& file;
        } sink(file);
        ReplayWriter writer(sink);
        writer.Header(reader.Header());
        writer.Start(reader.StartState());
        Event event;
        uint32_t frame = 1;
        while (reader.Next(event)) {
            switch (event.tag) {
                case Tag::Clock:
                    writer.Clock(frame == changedFrame ? event.value + 0.5f : event.value);
                    break;
                case Tag::Random: writer.Random(event.value); break;
                case Tag::Keys: writer.Keys(event.keys); break;
                case Tag::Mouse: writer.Mouse(event.mouse); break;
                case Tag::CallDone: writer.CallDone(event.call); break;
                case Tag::CallFailed: writer.CallFailed(event.call, event.error); break;
                case Tag::Frame:
                    writer.Frame(event.frame, event.digest);
                    frame = event.frame + 1;
                    break;
                default: FAIL() << "unexpected record";
            }
        }
        writer.End(reader.End());
        file.Commit();
    }
    const PlaybackResult result = Replay(changed);
    ASSERT_TRUE(result.divergence.has_value());
    EXPECT_EQ(result.divergence->frame, changedFrame) << result.divergence->what;

    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(VerifyReplay(changed, Directory(), HeadlessMaker(), TestHudFont(), out, err), 1);
    EXPECT_NE(out.str().find("diverges at frame 777"), std::string::npos) << out.str();
    // The game asked for what the recording no longer holds some frames on:
    // the score printed is the one there, not a round's.
    EXPECT_NE(out.str().find("replay stopped after frame "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("; score there: "), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("replayed score"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("vouches"), std::string::npos) << out.str();
}

TEST_F(RecordAndVerify, OtherContentIsRefusedWithExitStatus2) {
    const RecordedRound round = Record(QUIT_NEVER);
    std::ofstream(program.Path() / "Data" / "Size.dat", std::ios::app) << "\n";
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(VerifyReplay(round.file, Directory(), HeadlessMaker(), TestHudFont(), out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("recorded with other game content: Data/Size.dat differs"), std::string::npos)
        << err.str();
}

// The JSON verdict holds the whole verdict; a refused file still names
// what its header says and gives the reason.
TEST_F(RecordAndVerify, TheJsonVerdictHoldsTheRoundAndTheReason) {
    const RecordedRound round = Record(QUIT_NEVER);
    const std::string score = std::to_string(round.score);
    const auto verify = [&](int expectedStatus) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(VerifyReplay(round.file, Directory(), HeadlessMaker(), TestHudFont(), out, err,
                               VerdictForm::Json),
                  expectedStatus)
            << err.str();
        const std::string json = out.str();
        EXPECT_EQ(json.front(), '{');
        EXPECT_EQ(json.substr(json.size() - 2), "}\n");
        EXPECT_EQ(json.find('\n'), json.size() - 1) << "one line";
        return json;
    };
    const std::string matching = verify(0);
    for (const std::string& member :
         std::vector<std::string>{"\"exitStatus\": 0", "\"name\": \"Tess\"", "\"recordedScore\": " + score,
                                  "\"replayedScore\": " + score, "\"roundSeconds\": 90.0",
                                  "\"ending\": \"finished\"", "\"gameVersion\": \"test\"",
                                  "\"formatVersion\": 1", "{\"file\": \"Data/Size.dat\", \"digest\": \"",
                                  "\"firstDifferingFrame\": null", "\"reason\": null"}) {
        EXPECT_NE(matching.find(member), std::string::npos) << member << " in " << matching;
    }
    EXPECT_NE(matching.find("\"frames\": " + std::to_string(Replay(round.file).recorded.frames)),
              std::string::npos)
        << matching;

    std::ofstream(program.Path() / "Data" / "Size.dat", std::ios::app) << "\n";
    const std::string refused = verify(2);
    for (const std::string& member : std::vector<std::string>{
             "\"exitStatus\": 2", "\"name\": \"Tess\"", "\"recordedScore\": null",
             "\"firstDifferingFrame\": null",
             "\"reason\": \"recorded with other game content: Data/Size.dat differs\""}) {
        EXPECT_NE(refused.find(member), std::string::npos) << member << " in " << refused;
    }
}

TEST_F(RecordAndVerify, InfoPrintsTheHeaderWithoutReplaying) {
    const RecordedRound round = Record(QUIT_NEVER);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(PrintReplayInfo(round.file, Directory(), out, err), 0) << err.str();
    for (const char* line :
         {"format version: 1\n", "game version: test\n", "name: Tess\n", "screen: 640x480\n",
          "content: the same as this program's\n", "  Data/Size.dat\n"}) {
        EXPECT_NE(out.str().find(line), std::string::npos) << line << " in " << out.str();
    }
    EXPECT_NE(out.str().find("recorded at: 20"), std::string::npos) << out.str();

    std::ofstream(program.Path() / "Data" / "Size.dat", std::ios::app) << "\n";
    out.str("");
    EXPECT_EQ(PrintReplayInfo(round.file, Directory(), out, err), 0);
    EXPECT_NE(out.str().find("content: Data/Size.dat differs\n"), std::string::npos) << out.str();

    out.str("");
    err.str("");
    EXPECT_EQ(PrintReplayInfo(program.Path().string(), Directory(), out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find(": is a folder, not a replay file\n"), std::string::npos) << err.str();
}

}  // namespace
