// A round recorded on the in-memory platform, with planned failures and a
// score carried over from the game before, replays on the headless
// platform to the same state after every frame; a round cut off by the
// desktop replays to the moment it was cut off; a recording whose inputs
// were changed names the first frame that differs; other content is
// refused.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/test/TestPlatform.h"
#include "files/DurableFile.h"
#include "game/GameLoop.h"
#include "game/GameReset.h"
#include "game/LevelLoading.h"
#include "replay/ContentFiles.h"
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
    // gamesBefore: games of the same session loaded before this one.
    RecordedRound Record(int quitAtFrame, const std::function<void(const Game&)>& duringRound = {},
                         int gamesBefore = 0) {
        RoundRecorder recorder("test", Directory(), saves.Path().string());
        recorder.ShareRoundsWith(sharing);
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
        const Game* playing = nullptr;
        world.onProcessEvents = [&] {
            ++round.frames;
            if (playing != nullptr && playing->round.FrameNumber > 0 && duringRound) {
                duringRound(*playing);
            }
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
        playing = &game;
        game.ObserveRounds(&recorder);
        recorder.PlayerNamed("Tess");
        for (int game_ = 0; game_ <= gamesBefore; ++game_) {
            LoadLevelObjects(game, game_ == 0);
            ResetGame(game);
        }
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
    RoundSharing* sharing = nullptr;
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

// Every game of a session hands the muzzle flash a light slot of its own,
// while a replay loads the level once: a later game's round must verify
// all the same, as the slot changes nothing of the round.
TEST_F(RecordAndVerify, ALaterGameOfASessionVerifiesThoughItsFlashHasAnotherSlot) {
    std::vector<LightHandle> flashSlots;
    for (const int gamesBefore : {0, 2}) {
        LightHandle slot{};
        const RecordedRound round = Record(
            400, [&](const Game& game) { slot = game.weapon.FlashLight; }, gamesBefore);
        flashSlots.push_back(slot);
        const PlaybackResult result = Replay(round.file);
        EXPECT_TRUE(result.Matches()) << "after " << gamesBefore << " games: " << Describe(result);
        EXPECT_EQ(WholeScore(result.replayed.score), round.score);
    }
    EXPECT_NE(flashSlots[0], flashSlots[1]) << "the later game's flash should have taken a slot of its own";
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
                                  "\"formatVersion\": 2", "{\"file\": \"Data/Size.dat\", \"digest\": \"",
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
         {"format version: 2\n", "round token: none (an unranked round)\n", "game version: test\n",
          "name: Tess\n", "screen: 640x480\n", "rules: the same as this program's\n",
          "looks: the same as this program's\n", "  Data/Size.dat\n"}) {
        EXPECT_NE(out.str().find(line), std::string::npos) << line << " in " << out.str();
    }
    EXPECT_NE(out.str().find("recorded at: 20"), std::string::npos) << out.str();

    std::ofstream(program.Path() / "Data" / "Size.dat", std::ios::app) << "\n";
    out.str("");
    EXPECT_EQ(PrintReplayInfo(round.file, Directory(), out, err), 0);
    EXPECT_NE(out.str().find("rules: Data/Size.dat differs\n"), std::string::npos) << out.str();

    out.str("");
    err.str("");
    EXPECT_EQ(PrintReplayInfo(program.Path().string(), Directory(), out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find(": is a folder, not a replay file\n"), std::string::npos) << err.str();
}

// Where each chunk of a replay file begins, after the ten bytes of magic
// and version: the chunk head's packed size at 8 gives the next.
std::vector<size_t> ChunkStarts(const std::string& bytes) {
    std::vector<size_t> starts;
    for (size_t at = 10; at + 17 <= bytes.size();) {
        starts.push_back(at);
        uint32_t packed = 0;
        std::memcpy(&packed, bytes.data() + at + 8, sizeof packed);
        at += 17 + packed;
    }
    return starts;
}

// A file without its end record, cut at a chunk's border or part-way
// through its last chunk as a killed program leaves it, replays to its
// last whole frame: exit 3, "cut short at frame N (S seconds): consistent
// so far". A cut inside a chunk loses that chunk and no more.
TEST_F(RecordAndVerify, AFileCutShortReplaysToItsLastWholeFrame) {
    const RecordedRound round = Record(QUIT_NEVER);
    std::ifstream in(round.file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<size_t> chunks = ChunkStarts(bytes);
    ASSERT_GT(chunks.size(), 6u);

    const auto verifyCut = [&](size_t size, uint32_t& frame) {
        const std::string cut = (saves.Path() / "cut.tvxreplay").string();
        std::ofstream(cut, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(size));
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(VerifyReplay(cut, Directory(), HeadlessMaker(), TestHudFont(), out, err), 3)
            << out.str() << err.str();
        const std::string text = out.str();
        const size_t at = text.find("cut short at frame ");
        EXPECT_NE(at, std::string::npos) << text;
        EXPECT_NE(text.find(" seconds): consistent so far; score there: "), std::string::npos) << text;
        frame = at == std::string::npos ? 0 : static_cast<uint32_t>(std::stoul(text.substr(at + 19)));
        return text;
    };
    uint32_t previous = 0;
    for (size_t chunk = 3; chunk + 1 < chunks.size(); chunk += chunks.size() / 4) {
        SCOPED_TRACE("cut before chunk " + std::to_string(chunk));
        uint32_t atBorder = 0;
        uint32_t inside = 0;
        verifyCut(chunks[chunk], atBorder);
        verifyCut(chunks[chunk] + 17 + 5, inside);
        EXPECT_EQ(inside, atBorder) << "a cut inside a chunk loses that chunk only";
        EXPECT_GT(atBorder, previous) << "a later cut keeps more frames";
        previous = atBorder;
    }
    EXPECT_LT(previous, static_cast<uint32_t>(Replay(round.file).recorded.frames));

    std::ostringstream json;
    std::ostringstream err;
    std::ofstream((saves.Path() / "cut.tvxreplay"), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(chunks[4]));
    EXPECT_EQ(VerifyReplay((saves.Path() / "cut.tvxreplay").string(), Directory(), HeadlessMaker(),
                           TestHudFont(), json, err, VerdictForm::Json),
              3);
    for (const char* member : {"\"exitStatus\": 3", "\"ending\": \"cut short\"", "\"recordedScore\": null",
                               "\"reason\": \"cut short at frame "}) {
        EXPECT_NE(json.str().find(member), std::string::npos) << member << " in " << json.str();
    }
}

// The frames of the round that the recording being written holds on disk
// now, as a killed program would leave it.
uint32_t FramesOnDisk(const fs::path& replays) {
    for (const auto& entry : fs::directory_iterator(replays)) {
        if (entry.path().filename().string().rfind("Last.tvxreplay.new", 0) != 0) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        ReplayReader reader(in);
        Event event;
        try {
            while (reader.Next(event)) {
            }
        } catch (const ReplayCutShort&) {
        }
        return reader.FramesRead();
    }
    ADD_FAILURE() << "no recording is being written";
    return 0;
}

// A killed program loses at most about a second of its round: at every
// moment of the round, the recording on disk holds every frame but those
// of the last second of round time (50 frames on a clock of 1/50 s a
// frame) and the one being played.
TEST_F(RecordAndVerify, TheRecordingOnDiskIsNeverMoreThanASecondBehind) {
    constexpr int32_t FRAMES_A_SECOND = 50;
    int32_t looks = 0;
    Record(QUIT_NEVER, [&](const Game& game) {
        if (game.round.FrameNumber % 7 != 0) {
            return;
        }
        ++looks;
        const int32_t finished = game.round.FrameNumber - 1;
        const int32_t behind = finished - static_cast<int32_t>(FramesOnDisk(saves.Path() / "Replays"));
        EXPECT_LE(behind, FRAMES_A_SECOND + 1) << "at frame " << game.round.FrameNumber;
    });
    EXPECT_GT(looks, 500);
}

// Only the rules a round was played by decide whether it replays: a changed
// picture or sound still verifies (and --replay warns of it), a changed
// value of the level's data, a mesh, a material or a texture list is other
// content (exit 2).
TEST_F(RecordAndVerify, AChangedPictureOrSoundStillVerifiesAChangedRuleDoesNot) {
    const RecordedRound round = Record(QUIT_NEVER);
    struct Case {
        const char* file;
        int exitStatus;
        bool looksDiffer;
    };
    for (const Case& c : std::vector<Case>{
             {"Textures/Wall.bmp", 0, true},
             {"Sounds/Shoot.wav", 0, true},
             {"Data/Startup.dat", 2, false},
             {"Objects/Weapon.obj", 2, false},
             {"Materials/Global.mat", 2, false},
             {"Textures/Landscape.lst", 2, false},
         }) {
        SCOPED_TRACE(c.file);
        const fs::path path = program.Path() / c.file;
        const std::string original = ReadWholeFile(path);
        ASSERT_GT(original.size(), 20u);
        std::string changed = original;
        // A byte deep in a picture or a sound, or the first digit of a text
        // file's values.
        if (c.looksDiffer) {
            changed[changed.size() / 2] ^= 0x01;
        } else {
            const size_t at = changed.find_first_of("123456789");
            ASSERT_NE(at, std::string::npos);
            changed[at] = changed[at] == '9' ? '8' : static_cast<char>(changed[at] + 1);
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << changed;

        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(VerifyReplay(round.file, Directory(), HeadlessMaker(), TestHudFont(), out, err),
                  c.exitStatus)
            << out.str() << err.str();
        const std::string looks = LooksDifference(ReadReplayHeader(round.file).content, Directory());
        EXPECT_EQ(looks, c.looksDiffer ? std::string(c.file) + " differs" : "");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << original;
    }
}

}  // namespace

// A world table's stand-in: one token to give, and what it was handed.
class TableStandIn : public RoundSharing {
public:
    std::string TakeRoundToken() override { return std::exchange(token, std::string()); }
    void ReplayKept(const std::string& path) override {
        // The copy must be taken now: the file is whole and read as such.
        kept.push_back({path, ReadReplayHeader(path).roundToken});
    }
    std::string token = "00112233445566778899aabbccddeeff";
    std::vector<std::pair<std::string, std::string>> kept;
};

TEST_F(RecordAndVerify, ARoundCarriesTheTokenItBeganWithAndIsHandedOnOnceWhole) {
    struct Case {
        const char* what;
        int quitAtFrame;
    };
    for (const Case& c : {Case{"a round played out", QUIT_NEVER}, Case{"a round the desktop ends", 40}}) {
        SCOPED_TRACE(c.what);
        TableStandIn table;
        sharing = &table;
        const RecordedRound round = Record(c.quitAtFrame);
        ASSERT_EQ(table.kept.size(), 1u);
        EXPECT_EQ(table.kept[0].first, round.file);
        EXPECT_EQ(table.kept[0].second, "00112233445566778899aabbccddeeff");
        EXPECT_TRUE(table.token.empty()) << "the token is taken once";

        std::ostringstream out;
        std::ostringstream err;
        VerifyReplay(round.file, Directory(), HeadlessMaker(), TestHudFont(), out, err, VerdictForm::Json);
        EXPECT_NE(out.str().find("\"token\": \"00112233445566778899aabbccddeeff\""), std::string::npos)
            << out.str();
    }
}
