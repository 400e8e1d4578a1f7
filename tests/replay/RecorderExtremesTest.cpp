// What the game records, its own reader takes and replays, at the
// extremes of what a player and a machine can do: Escape held for one
// pass or a million, a round at the top frame rate with every key and
// button changing every frame, each call failing once, a round cut off at
// each second. Each recorded file is read back whole and verified.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/RoundPace.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/test/TestPlatform.h"
#include "game/GameLoop.h"
#include "game/GameReset.h"
#include "game/LevelLoading.h"
#include "replay/Playback.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayStore.h"
#include "replay/RoundRecorder.h"
#include "replay/TappedPlatform.h"
#include "replay/Verify.h"
#include "support/GameTestEnvironment.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace replay;
using testplatform::TestWorld;

// Sees the world at every ProcessEvents: once before the first frame, once
// a frame, and once a pass of a wait for a held key.
using EachPass = std::function<void(TestWorld&, const Game&)>;

class RecorderExtremes : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ShippedAssetsExist()) {
            GTEST_SKIP() << "the shipped assets are missing";
        }
        fs::copy(TARVEX_ASSETS_DIR, program.Path(), fs::copy_options::recursive);
    }

    // One round on a clock of `frameSeconds` a frame, recorded as the
    // program records it; returns the replay's path.
    std::string Record(float frameSeconds, const EachPass& eachPass) {
        RoundRecorder recorder("test", Directory(), saves.Path().string());
        auto test = std::make_unique<testplatform::TestPlatform>(Directory());
        world = &test->world;
        world->clockNow = 1000.0f;
        world->clockStep = frameSeconds;
        const Game* playing = nullptr;
        world->onProcessEvents = [&] {
            if (playing != nullptr) {
                eachPass(*world, *playing);
            }
            // The logs would grow with every frame of a long round.
            world->calls.clear();
            world->texts.clear();
            world->lines.clear();
            world->draws.clear();
        };
        TappedPlatform platform(std::move(test), recorder);
        Zi3v engine(platform);
        BringUpAtSize(engine, 640, 480, TestHudFont());
        Game game(engine);
        game.ObserveRounds(&recorder);
        recorder.PlayerNamed("Tess");
        LoadLevelObjects(game, true);
        ResetGame(game);
        playing = &game;
        RunGame(game);
        heldKeyRests = world->heldKeyRests;
        return ReplayStore(saves.Path().string()).LastRoundPath();
    }

    // The exit status of --verify --json, and its JSON.
    int Verify(const std::string& file, std::string& json) const {
        std::ostringstream out;
        std::ostringstream err;
        const std::string directory = Directory();
        const int status = VerifyReplay(
            file, directory,
            [directory](const ReplayHeader& header) {
                return CreateHeadlessPlatform(directory, header.width, header.height);
            },
            TestHudFont(), out, err, VerdictForm::Json);
        json = out.str() + err.str();
        return status;
    }

    std::string Directory() const { return program.Path().string(); }

    TemporaryDirectory program;
    TemporaryDirectory saves;
    TestWorld* world = nullptr;
    int64_t heldKeyRests = 0;
};

// The number a JSON member holds, as text.
std::string Member(const std::string& json, const std::string& name) {
    const size_t at = json.find("\"" + name + "\": ");
    if (at == std::string::npos) {
        return "";
    }
    const size_t from = at + name.size() + 4;
    return json.substr(from, json.find_first_of(",}", from) - from);
}

// Records read, and the most records between two frames.
struct RecordCounts {
    uint64_t records = 0;
    uint64_t busiestFrame = 0;
};

RecordCounts CountRecords(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    ReplayReader reader(in);
    RecordCounts counts;
    uint64_t inFrame = 0;
    Event event;
    while (reader.Next(event)) {
        ++counts.records;
        inFrame = event.tag == Tag::Frame ? 0 : inFrame + 1;
        counts.busiestFrame = std::max(counts.busiestFrame, inFrame);
    }
    return counts;
}

// The records' bytes, from the chunks' heads.
uint64_t RawBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto u32 = [&bytes](size_t at) {
        uint32_t value = 0;
        for (size_t byte = 0; byte < 4; ++byte) {
            value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + byte])) << (8 * byte);
        }
        return value;
    };
    uint64_t raw = 0;
    for (size_t at = FILE_MAGIC.size() + 2; at + 17 <= bytes.size(); at += 17 + u32(at + 8)) {
        raw += u32(at + 4);
    }
    return raw;
}

platform::KeyboardState EscapeDown() { return testplatform::Keys({platform::KEY_ESCAPE}); }

// However long Escape is held, and however fast the machine, the round
// that it ends is read back whole and verifies; the hold counts in the
// round's length. A hold beyond the longest a round records ends the
// round there, and the game still waits for the key to come up.
TEST_F(RecorderExtremes, EscapeHeldForAnyNumberOfPassesVerifies) {
    constexpr int32_t PRESS_FRAME = 50;
    constexpr float FRAME_SECONDS = 0.02f;
    for (const int64_t passes : {int64_t{1}, int64_t{10'000}, int64_t{1'000'000}}) {
        int64_t passesMade = -1;
        const std::string file = Record(FRAME_SECONDS, [&](TestWorld& fake, const Game& game) {
            if (passesMade < 0 && game.round.FrameNumber == PRESS_FRAME) {
                fake.heldKeys = EscapeDown();
                passesMade = 0;
            } else if (passesMade >= 0 && ++passesMade == passes) {
                fake.heldKeys = {};
            }
        });
        const int64_t recorded = std::min<int64_t>(passes, platform::MAX_HELD_KEY_PASSES);
        EXPECT_EQ(passesMade, passes) << passes << " passes: the game waited for the key to come up";
        EXPECT_EQ(heldKeyRests, recorded) << passes << " passes";

        const RecordCounts counts = CountRecords(file);
        // Two records a pass, beside the frame's own few.
        EXPECT_GE(counts.busiestFrame, static_cast<uint64_t>(2 * recorded)) << passes << " passes";
        EXPECT_LT(counts.busiestFrame, static_cast<uint64_t>(2 * recorded + 100)) << passes << " passes";
        std::string json;
        EXPECT_EQ(Verify(file, json), 0) << passes << " passes: " << json;
        const double heldSeconds = static_cast<double>(recorded) * 0.005;
        EXPECT_NEAR(std::stod(Member(json, "roundSeconds")), PRESS_FRAME * FRAME_SECONDS + heldSeconds, 0.05)
            << passes << " passes: " << json;
    }
}

// The busiest round a player can make: the top frame rate for the whole
// round, every key but Escape and every mouse button changing every frame,
// the mouse never still. It stays within every cap of the reader.
TEST_F(RecorderExtremes, ARoundAtTheTopFrameRateWithEveryInputChangingEveryFrameVerifies) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "92,000 frames take many minutes under the sanitizers; the Release suite plays them";
#endif
    platform::KeyboardState everyKey = {};
    everyKey.fill(0x80);
    everyKey[platform::KEY_ESCAPE] = 0;
    const float frameSeconds = 1.0f / static_cast<float>(platform::TOP_FRAME_RATE);
    const std::string file = Record(frameSeconds, [&](TestWorld& fake, const Game& game) {
        const int32_t frame = game.round.FrameNumber;
        // The next frame's reading as a real clock gives it, without the
        // drift of adding a millisecond to a float over and over.
        fake.clockNow =
            static_cast<float>(1000.0 + (frame + 1) / static_cast<double>(platform::TOP_FRAME_RATE));
        fake.heldKeys = frame % 2 == 0 ? everyKey : platform::KeyboardState{};
        const uint8_t button = frame % 2 == 0 ? 0x80 : 0;
        fake.mouseReads.assign(
            1, platform::MouseState{
                   frame % 23 - 11, frame % 17 - 8, frame % 5 - 2, {button, button, button, button}});
    });
    const RecordCounts counts = CountRecords(file);
    std::string json;
    EXPECT_EQ(Verify(file, json), 0) << json;
    EXPECT_GE(std::stoul(Member(json, "frames")), 89'000u) << json;
    EXPECT_LE(fs::file_size(file), MAX_FILE_BYTES);
    EXPECT_LE(RawBytes(file), MAX_RAW_BYTES);
    std::cout << "the busiest round: " << Member(json, "frames") << " frames, " << counts.records
              << " records, " << RawBytes(file) << " bytes of records in " << fs::file_size(file)
              << " bytes of file\n";
}

// Any call of a round that can fail may fail once, at any frame: the round
// still verifies.
TEST_F(RecorderExtremes, EachCallFailingOnceLeavesARoundThatVerifies) {
    // A short round ended by a tap of Escape in frame 40, and the names of
    // the calls it makes.
    const auto shortRound = [](const std::string& failing, std::set<std::string>* seen) {
        return [failing, seen, tapped = false](TestWorld& fake, const Game& game) mutable {
            // Only calls that come again after the failure is planned.
            if (seen != nullptr && game.round.FrameNumber > 20) {
                for (const std::string& call : fake.calls) {
                    seen->insert(call.substr(0, call.find('(')));
                }
            }
            if (game.round.FrameNumber == 20 && !failing.empty()) {
                fake.failures[failing] = 1;
            }
            fake.heldKeys =
                game.round.FrameNumber == 40 && !tapped ? EscapeDown() : platform::KeyboardState{};
            tapped = tapped || game.round.FrameNumber == 40;
        };
    };
    std::set<std::string> calls;
    Record(0.02f, shortRound("", &calls));
    ASSERT_GT(calls.size(), 10u);
    for (const std::string& call : calls) {
        std::string json;
        EXPECT_EQ(Verify(Record(0.02f, shortRound(call, nullptr)), json), 0)
            << call << " failing once: " << json;
    }
    std::cout << calls.size() << " calls failed once each\n";
}

// A program killed at any moment leaves its round up to the last flush,
// once a second: each such file replays to its last whole frame.
TEST_F(RecorderExtremes, ARoundCutOffAtEachSecondReplaysToWhereItWasCut) {
    std::vector<std::string> cuts;
    int lastSecond = 0;
    Record(0.1f, [&](TestWorld&, const Game& game) {
        const int second = static_cast<int>(game.round.Elapsed);
        if (second == lastSecond) {
            return;
        }
        lastSecond = second;
        for (const fs::directory_entry& entry : fs::directory_iterator(saves.Path() / REPLAYS_FOLDER_NAME)) {
            const std::string name = entry.path().filename().string();
            if (name != LAST_ROUND_FILE_NAME && name != INDEX_FILE_NAME) {
                const fs::path cut = saves.Path() / ("cut" + std::to_string(second));
                fs::copy_file(entry.path(), cut);
                cuts.push_back(cut.string());
            }
        }
    });
    ASSERT_GE(cuts.size(), 88u) << "a cut at each second of the round";
    for (const std::string& cut : cuts) {
        std::string json;
        EXPECT_EQ(Verify(cut, json), 3) << cut << ": " << json;
    }
}

}  // namespace
