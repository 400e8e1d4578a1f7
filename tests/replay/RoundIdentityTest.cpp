// What the world table asks of a verified round besides its score: that it
// started where this game's own reset starts, and a digest of its inputs
// that ignores the name it was sent under.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/test/TestPlatform.h"
#include "game/GameLoop.h"
#include "game/GameReset.h"
#include "game/LevelLoading.h"
#include "replay/Playback.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayStore.h"
#include "replay/RoundIdentity.h"
#include "replay/RoundRecorder.h"
#include "replay/TappedPlatform.h"
#include "support/GameTestEnvironment.h"
#include "support/RecordedTestRound.h"
#include "support/ReplayRewrite.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace replay;

class RoundIdentity : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ShippedAssetsExist()) {
            GTEST_SKIP() << "the shipped assets are missing";
        }
        fs::copy(TARVEX_ASSETS_DIR, program.Path(), fs::copy_options::recursive);
    }

    // A short round: the player walks (ahead, or with `walkKey`) and ends
    // it with Escape. `changeStart` runs on the game between its reset and
    // the round.
    std::string Record(const std::string& savesFolder, const std::function<void(Game&)>& changeStart,
                       int walkKey = platform::KEY_UP) {
        RoundRecorder recorder("test", Directory(), savesFolder);
        auto test = std::make_unique<testplatform::TestPlatform>(Directory());
        testplatform::TestWorld& world = test->world;
        world.clockNow = 1000.0f;
        world.clockStep = 0.02f;
        world.heldKeys = testplatform::Keys({walkKey});
        int frames = 0;
        world.onProcessEvents = [&] {
            if (++frames == 120) {
                // Escape ends the round once it is let go.
                world.keyboardReads = {testplatform::Keys({platform::KEY_ESCAPE}), testplatform::Keys({})};
                world.heldKeys = {};
            }
        };
        RecordTestRound(std::move(test), recorder, "Tess", changeStart);
        return ReplayStore(savesFolder).LastRoundPath();
    }

    bool StartsFresh(const std::string& file) {
        const std::string directory = Directory();
        return PlayBack(
                   file, directory,
                   [directory](const ReplayHeader& header) {
                       return CreateHeadlessPlatform(directory, header.width, header.height);
                   },
                   RoundReplayer::Mode::Verify, TestHudFont())
            .startsAsReset;
    }

    std::string Directory() const { return program.Path().string(); }

    TemporaryDirectory program;
    TemporaryDirectory saves;
};

uint64_t InputsDigestOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return RoundInputsDigest(in);
}

// The same round written again under another name and date.
std::string Renamed(const std::string& file, const std::string& copy) {
    RewriteReplay(
        file, copy,
        [](ReplayHeader& header) {
            header.playerName = "Eve";
            header.recordedAt += 3600;
        },
        [](Event&, uint32_t) {});
    return copy;
}

TEST_F(RoundIdentity, AHeadStartAScoreOrAnEmptierLevelIsNoFreshStart) {
    struct Case {
        const char* what;
        std::function<void(Game&)> change;
        bool fresh;
    };
    const std::vector<Case> cases = {
        {"as reset", [](Game&) {}, true},
        {"a score to start with", [](Game& game) { game.round.Score = 500.0f; }, false},
        {"a step ahead", [](Game& game) { game.player.Position.z += 1.0f; }, false},
        {"an obstacle fewer", [](Game& game) { game.level.Obstacles.pop_back(); }, false},
    };
    for (const Case& c : cases) {
        TemporaryDirectory folder;
        EXPECT_EQ(StartsFresh(Record(folder.Path().string(), c.change)), c.fresh) << c.what;
    }
}

TEST_F(RoundIdentity, TheInputsDigestIgnoresNameAndDateButNotTheRound) {
    TemporaryDirectory otherSaves;
    const std::string round = Record(saves.Path().string(), [](Game&) {});
    const std::string renamed = Renamed(round, (saves.Path() / "renamed.tvxreplay").string());
    const std::string sideways = Record(
        otherSaves.Path().string(), [](Game&) {}, platform::KEY_LEFT);
    EXPECT_EQ(InputsDigestOf(round), InputsDigestOf(renamed));
    EXPECT_NE(InputsDigestOf(round), InputsDigestOf(sideways));
}

}  // namespace
