// Rounds played on the real program and committed under tests/replays/,
// each with the start placement it was played from: every one replays on
// the headless platform to its recorded score and end state, frame by
// frame. A rule that changes what a round does fails here, naming the
// first frame whose state differs and the end state's fields.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/test/TestPlatform.h"
#include "replay/Playback.h"
#include "start/StartScreen.h"
#include "support/StillClock.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> RecordedRounds() {
    std::vector<fs::path> rounds;
    for (const auto& entry : fs::directory_iterator(TARVEX_RECORDED_ROUNDS_DIR)) {
        if (fs::exists(entry.path() / "round.tvxreplay")) {
            rounds.push_back(entry.path());
        }
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds;
}

// The shipped content, with the round's own start placement.
void LayOutContent(const fs::path& round, const fs::path& programDirectory) {
    fs::copy(TARVEX_ASSETS_DIR, programDirectory, fs::copy_options::recursive);
    if (fs::exists(round / "Startup.dat")) {
        fs::copy_file(round / "Startup.dat", programDirectory / "Data" / "Startup.dat",
                      fs::copy_options::overwrite_existing);
    }
}

TEST(RecordedRounds, EachReplaysToItsRecordedScoreAndEndState) {
    const std::vector<fs::path> rounds = RecordedRounds();
    ASSERT_FALSE(rounds.empty()) << "no recorded rounds under " << TARVEX_RECORDED_ROUNDS_DIR;
    for (const fs::path& round : rounds) {
        SCOPED_TRACE(round.filename().string());
        TemporaryDirectory program;
        LayOutContent(round, program.Path());
        const std::string directory = program.Path().string();
        const replay::PlaybackResult result =
            replay::PlayBack((round / "round.tvxreplay").string(), directory,
                             [&](const replay::ReplayHeader& header) {
                                 return CreateHeadlessPlatform(directory, header.width, header.height);
                             },
                             replay::RoundReplayer::Mode::Verify, HUD_FONT);
        EXPECT_TRUE(result.Matches())
            << (result.divergence
                    ? "frame " + std::to_string(result.divergence->frame) + ": " + result.divergence->what
                    : std::string("every frame matches"))
            << "; end state: " << result.endDifferences;
        EXPECT_EQ(result.replayed.finalScore, result.recorded.finalScore);
        EXPECT_GT(result.recorded.frames, 10u) << "a round of a few frames guards nothing";
    }
}

// Watching a round draws it again as it was played: every frame drawn as
// when it was played, the last picture carrying the recorded score, and
// nothing saved. The in-memory platform shows what was drawn.
TEST(RecordedRounds, WatchingDrawsEachFrameAndEndsOnTheRecordedScore) {
    const fs::path round = fs::path(TARVEX_RECORDED_ROUNDS_DIR) / "standing_frag";
    TemporaryDirectory program;
    LayOutContent(round, program.Path());
    const std::string directory = program.Path().string();
    testplatform::TestWorld* world = nullptr;
    std::string lastScoreLine;
    int flips = 0;
    replay::PlaybackHooks hooks;
    // At the recorded pace by a clock that never falls behind it.
    StillClock clock;
    hooks.viewerClock = &clock;
    hooks.roundOver = [&](Zi3v&, bool stopped) {
        EXPECT_FALSE(stopped);
        for (const testplatform::TextCall& text : world->texts) {
            if (text.text.rfind("Score: ", 0) == 0) {
                lastScoreLine = text.text;
            }
        }
        flips = world->CountCalls("Surface.Flip");
    };
    const replay::PlaybackResult result =
        replay::PlayBack((round / "round.tvxreplay").string(), directory,
                         [&](const replay::ReplayHeader&) {
                             auto platform = std::make_unique<testplatform::TestPlatform>(directory);
                             world = &platform->world;
                             return platform;
                         },
                         replay::RoundReplayer::Mode::Watch, HUD_FONT, hooks);

    EXPECT_TRUE(result.Matches()) << result.endDifferences;
    EXPECT_GT(result.recorded.finalScore, 0);
    EXPECT_EQ(lastScoreLine, "Score: " + std::to_string(result.recorded.finalScore));
    // The round was ended by Escape, read in its last frame before that
    // frame is drawn.
    EXPECT_EQ(flips, static_cast<int>(result.recorded.frames) - 1);
    for (const char* save : {"Highscore.dat", "Setting.dat"}) {
        EXPECT_FALSE(fs::exists(program.Path() / "Data" / save)) << save;
    }
}

}  // namespace
