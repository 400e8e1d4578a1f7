// The replay viewer on the in-memory platform, with a clock of the test's
// own: a round recorded here is watched while timed keys pause it, change
// its speed and skip. Every frame's game state and picture (what it drew,
// the viewer's status line left out) are taken from a verifying replay of
// the same file, and each frame the viewer shows must be that frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/platform/test/TestPlatform.h"
#include "files/OptionsFile.h"
#include "replay/GameState.h"
#include "replay/Playback.h"
#include "replay/ReplayStore.h"
#include "replay/RoundRecorder.h"
#include "support/GameTestEnvironment.h"
#include "support/RecordedTestRound.h"
#include "support/StillClock.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace replay;

// A key pressed for one read of the viewer's keyboard, at or after a time,
// and let go at the next.
struct TimedKey {
    double at;
    int key;
};

struct ShownFrame {
    int32_t frame = 0;
    float elapsed = 0.0f;
    uint32_t digest = 0;
    // A digest of what the frame drew: the triangles and the game's texts.
    size_t picture = 0;
};

struct Watched {
    // Every frame drawn on the platform, in order.
    std::vector<ShownFrame> shown;
    // Every frame run, drawn or not.
    std::map<int32_t, ShownFrame> run;
    bool stopped = false;
    // The status lines drawn on the visible surface between two frames.
    std::vector<std::string> statusWhileWaiting;
};

size_t PictureDigest(const testplatform::TestWorld& world) {
    std::string bytes;
    for (const testplatform::DrawCall& draw : world.draws) {
        bytes += draw.texture;
        bytes.append(reinterpret_cast<const char*>(draw.vertices.data()),
                     draw.vertices.size() * sizeof(Vertex));
    }
    for (const testplatform::TextCall& text : world.texts) {
        if (text.text.rfind("Replay ", 0) != 0) {
            bytes += text.text + "\n";
        }
    }
    return std::hash<std::string>{}(bytes);
}

// Plays the file back on the in-memory platform; watching, the keys
// come at their times of the test's clock.
Watched PlayFile(const std::string& file, const std::string& directory, RoundReplayer::Mode mode,
                 std::vector<TimedKey> keys, StillClock& clock, double flipSeconds) {
    Watched watched;
    testplatform::TestWorld* world = nullptr;
    std::optional<ShownFrame> current;
    PlaybackHooks hooks;
    hooks.viewerClock = &clock;
    hooks.frameBoundary = [&](const Game& game) {
        current = ShownFrame{game.round.FrameNumber, game.round.Elapsed, FrameDigest(game), 0};
        if (current->frame > 0) {
            watched.run[current->frame] = *current;
        }
    };
    const auto takeStatusLines = [&] {
        for (const testplatform::TextCall& text : world->texts) {
            if (text.surface == "Primary" && text.text.rfind("Replay ", 0) == 0) {
                watched.statusWhileWaiting.push_back(text.text);
            }
        }
    };
    // While the platform, and so its world, is still there.
    hooks.roundOver = [&](Zi3v&, bool stopped) {
        watched.stopped = stopped;
        takeStatusLines();
    };
    const auto onCall = [&](const std::string& call) {
        if (call.rfind("Surface.Flip", 0) == 0) {
            clock.now += flipSeconds;
            takeStatusLines();
            // The frame flipping is the one after the last boundary.
            ShownFrame frame;
            frame.frame = current->frame + 1;
            frame.picture = PictureDigest(*world);
            watched.shown.push_back(frame);
            world->draws.clear();
            world->texts.clear();
        } else if (call.rfind("Keyboard.Read", 0) == 0 && !keys.empty() && clock.now >= keys.front().at) {
            // Down for this read, up for the next.
            world->keyboardReads.push_back(testplatform::Keys({keys.front().key}));
            world->keyboardReads.push_back({});
            keys.erase(keys.begin());
        }
    };
    clock.now = 0.0;
    PlayBack(
        file, directory,
        [&](const ReplayHeader&) {
            auto platform = std::make_unique<testplatform::TestPlatform>(directory);
            world = &platform->world;
            world->onCall = onCall;
            return platform;
        },
        mode, TestHudFont(), hooks);
    for (ShownFrame& frame : watched.shown) {
        const ShownFrame& state = watched.run.at(frame.frame);
        frame.elapsed = state.elapsed;
        frame.digest = state.digest;
    }
    return watched;
}

// Space at once, `forward` skips ahead and `back` skips back a tenth of a
// second apart, Escape after 5 s.
std::vector<TimedKey> PausedThenSkipped(int forward, int back) {
    std::vector<TimedKey> keys = {{0.0, platform::KEY_SPACE}};
    for (int skip = 0; skip < forward + back; ++skip) {
        keys.push_back({0.1 * (skip + 1), skip < forward ? platform::KEY_RIGHT : platform::KEY_LEFT});
    }
    keys.push_back({5.0, platform::KEY_ESCAPE});
    return keys;
}

class Watching : public ::testing::Test {
protected:
    // One round and its verified frames for every test.
    static void SetUpTestSuite() {
        if (!ShippedAssetsExist()) {
            return;
        }
        program = new TemporaryDirectory;
        saves = new TemporaryDirectory;
        fs::copy(TARVEX_ASSETS_DIR, program->Path(), fs::copy_options::recursive);
        file = RecordRound();
        StillClock unused;
        verified = PlayFile(file, Directory(), RoundReplayer::Mode::Verify, {}, unused, 0.0);
    }
    static void TearDownTestSuite() {
        delete program;
        delete saves;
        program = nullptr;
        saves = nullptr;
    }
    void SetUp() override {
        if (program == nullptr) {
            GTEST_SKIP() << "the shipped assets are missing";
        }
        ASSERT_FALSE(verified.stopped);
        ASSERT_GT(verified.shown.size(), 1500u);
        ASSERT_GT(verified.shown.back().elapsed, 60.0f);
    }

    // The player walks ahead and turns the whole round, firing now and
    // then, on a clock of 1/50 s a reading.
    static std::string RecordRound() {
        RoundRecorder recorder("test", Directory(), saves->Path().string());
        auto test = std::make_unique<testplatform::TestPlatform>(Directory());
        testplatform::TestWorld& world = test->world;
        world.clockNow = 1000.0f;
        world.clockStep = 0.02f;
        world.heldKeys = testplatform::Keys({platform::KEY_UP, platform::KEY_LEFT});
        for (int read = 0; read < 5000; ++read) {
            const uint8_t fire = read % 300 < 60 ? 0x80 : 0;
            world.mouseReads.push_back(platform::MouseState{2, 0, 0, {fire, 0, 0, 0}});
        }
        RecordTestRound(std::move(test), recorder, "Vic");
        return ReplayStore(saves->Path().string()).LastRoundPath();
    }

    Watched Play(RoundReplayer::Mode mode, std::vector<TimedKey> keys) {
        return PlayFile(file, Directory(), mode, std::move(keys), *clock, flipSeconds);
    }

    // The frame a verifying replay played last at or before `seconds`.
    const ShownFrame& PlayedAt(double seconds) const {
        const ShownFrame* found = &verified.shown.front();
        for (const ShownFrame& frame : verified.shown) {
            if (frame.elapsed <= seconds) {
                found = &frame;
            }
        }
        return *found;
    }

    void ExpectSameFrame(const ShownFrame& shown, const ShownFrame& played) const {
        EXPECT_EQ(shown.frame, played.frame);
        EXPECT_EQ(shown.digest, played.digest) << "the game state differs";
        EXPECT_EQ(shown.picture, played.picture) << "the picture differs";
    }

    static std::string Directory() { return program->Path().string(); }

    static inline TemporaryDirectory* program = nullptr;
    static inline TemporaryDirectory* saves = nullptr;
    static inline std::string file;
    static inline Watched verified;
    StillClock stillClock;
    StillClock* clock = &stillClock;
    // What a picture costs the display, on the clock.
    double flipSeconds = 0.0;
};

TEST_F(Watching, PausedAfterSkipsItShowsTheFramePlayedAtThatTimeWhicheverWayItCameThere) {
    const ShownFrame& at30 = PlayedAt(30.0);
    ASSERT_GT(at30.elapsed, 29.9f);
    // Paused at once, then 30 s ahead in three skips; or 40 s ahead and
    // one back, which starts the round again; or 50 s ahead and two back.
    const std::vector<std::vector<TimedKey>> ways = {PausedThenSkipped(3, 0), PausedThenSkipped(4, 1),
                                                     PausedThenSkipped(5, 2)};
    for (size_t way = 0; way < ways.size(); ++way) {
        SCOPED_TRACE(way);
        const Watched watched = Play(RoundReplayer::Mode::Watch, ways[way]);
        EXPECT_TRUE(watched.stopped);
        ASSERT_FALSE(watched.shown.empty());
        ExpectSameFrame(watched.shown.back(), at30);
        // Only the frames each skip landed on are drawn, each as played.
        EXPECT_LT(watched.shown.size(), 10u);
        for (const ShownFrame& frame : watched.shown) {
            ExpectSameFrame(frame, verified.shown.at(static_cast<size_t>(frame.frame) - 1));
        }
    }
}

TEST_F(Watching, AtEachSpeedTheFrameShownFollowsTheClock) {
    // 4x: "+" twice at once, stopped after 5 s of the clock, so 20 s of
    // the round; 1/2x from the keypad, 10 s of the clock, so 5 s.
    const struct {
        std::vector<TimedKey> keys;
        double roundSeconds;
        const char* speed;
    } cases[] = {
        {{{0.0, platform::KEY_EQUALS}, {0.0, platform::KEY_NUMPAD_PLUS}, {5.0, platform::KEY_ESCAPE}},
         20.0,
         "4x"},
        {{{0.0, platform::KEY_NUMPAD_MINUS}, {10.0, platform::KEY_ESCAPE}}, 5.0, "1/2x"},
    };
    for (const auto& [keys, roundSeconds, speed] : cases) {
        SCOPED_TRACE(speed);
        const Watched watched = Play(RoundReplayer::Mode::Watch, keys);
        ASSERT_FALSE(watched.shown.empty());
        const ShownFrame& last = watched.shown.back();
        EXPECT_LE(last.elapsed, roundSeconds + 0.05);
        EXPECT_GT(last.elapsed, roundSeconds - 0.1);
        for (const ShownFrame& frame : watched.shown) {
            ASSERT_EQ(frame.picture, verified.shown.at(static_cast<size_t>(frame.frame) - 1).picture)
                << "frame " << frame.frame;
        }
    }
}

TEST_F(Watching, APauseHoldsTheFrameAndSaysSoAndTheRoundGoesOnFromThere) {
    // Paused at 2 s for 20 s of the clock, resumed, stopped 3 s later.
    const Watched watched =
        Play(RoundReplayer::Mode::Watch,
             {{2.0, platform::KEY_SPACE}, {22.0, platform::KEY_SPACE}, {25.0, platform::KEY_ESCAPE}});
    ASSERT_FALSE(watched.shown.empty());
    EXPECT_NEAR(watched.shown.back().elapsed, 5.0, 0.05);
    ASSERT_FALSE(watched.statusWhileWaiting.empty());
    EXPECT_NE(watched.statusWhileWaiting.front().find("   1x   paused"), std::string::npos)
        << watched.statusWhileWaiting.front();
    // Every frame up to there drawn once, in order, as played.
    for (size_t index = 0; index < watched.shown.size(); ++index) {
        ASSERT_EQ(watched.shown[index].frame, static_cast<int32_t>(index) + 1);
        ASSERT_EQ(watched.shown[index].picture, verified.shown[index].picture);
    }
}

TEST_F(Watching, AViewerTooSlowForThePaceRunsTheFramesItPassesUndrawn) {
    // A display that takes a tenth of a second a picture, at 8x: the round
    // moves on 0.8 s between two pictures.
    flipSeconds = 0.1;
    const Watched watched = Play(RoundReplayer::Mode::Watch, {{0.0, platform::KEY_EQUALS},
                                                              {0.0, platform::KEY_NUMPAD_PLUS},
                                                              {0.0, platform::KEY_EQUALS},
                                                              {6.0, platform::KEY_ESCAPE}});
    ASSERT_GT(watched.shown.size(), 10u);
    EXPECT_LT(watched.shown.size() * 10, watched.run.size()) << "the frames passed are not drawn";
    EXPECT_GT(watched.run.rbegin()->second.elapsed, 40.0f) << "the round kept the pace of 8x";
    for (const ShownFrame& frame : watched.shown) {
        ASSERT_EQ(frame.picture, verified.shown.at(static_cast<size_t>(frame.frame) - 1).picture)
            << "frame " << frame.frame;
    }
}

// The watcher's own volume is heard, but their frame cap never paces the
// round: it keeps its recorded pace and still matches its recording.
TEST_F(Watching, TheWatchersSoundActsAndTheirFrameCapDoesNot) {
    TemporaryDirectory config;
    config.Write("options.ini", "[sound]\nvolume = 40\n[video]\nmax_fps = 60\n[view]\nfov = 120\n");
    std::ostringstream notes;
    const Options viewer = ReadOptions((config.Path() / "options.ini").string(), notes);
    ASSERT_EQ(notes.str(), "");
    float volume = 0.0f;
    std::pair<int32_t, bool> pacing = {-1, true};
    std::ostringstream err;
    const int status = WatchReplay(
        file, Directory(),
        [&](const ReplayHeader&) {
            auto test = std::make_unique<testplatform::TestPlatform>(Directory());
            testplatform::TestWorld& world = test->world;
            world.heldKeys = testplatform::Keys({platform::KEY_ESCAPE});
            // Every call the platform sees, up to the last, leaves its
            // settings here: the world goes with the platform.
            world.onCall = [&world, &volume, &pacing](const std::string&) {
                volume = world.volume;
                pacing = world.flipPacing;
            };
            return test;
        },
        TestHudFont(), err, viewer);
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_FLOAT_EQ(volume, 0.4f);
    EXPECT_EQ(pacing, (std::pair<int32_t, bool>{0, false}));
}

}  // namespace
