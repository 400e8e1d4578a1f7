// The replay viewer's two pure pieces: which key asks for what, and where
// the viewer is in the round given its clock, speed, pause and skips.
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/test/TestPlatform.h"
#include "replay/ViewerControls.h"
#include "replay/ViewerPace.h"

namespace {

using namespace replay;
using testplatform::Keys;

// Two keys can share a command, as "=" and keypad plus both ask for Faster. A key with no command
// has to give nullopt rather than some default, which the up and return rows check.
TEST(ViewerControls, EachKeyAsksForItsCommand) {
    const struct {
        int key;
        std::optional<ViewerCommand> command;
    } cases[] = {
        {platform::KEY_SPACE, ViewerCommand::PauseOrResume},
        {platform::KEY_EQUALS, ViewerCommand::Faster},
        {platform::KEY_NUMPAD_PLUS, ViewerCommand::Faster},
        {platform::KEY_MINUS, ViewerCommand::Slower},
        {platform::KEY_NUMPAD_MINUS, ViewerCommand::Slower},
        {platform::KEY_RIGHT, ViewerCommand::SkipForward},
        {platform::KEY_LEFT, ViewerCommand::SkipBack},
        {platform::KEY_ESCAPE, ViewerCommand::Stop},
        {platform::KEY_UP, std::nullopt},
        {platform::KEY_RETURN, std::nullopt},
    };
    for (const auto& [key, command] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(CommandOfKey(key), command);
    }
}

TEST(ViewerControls, OnlyKeysThatWentDownAskAndAHeldKeyAsksOnce) {
    const platform::KeyboardState none = {};
    const platform::KeyboardState right = Keys({platform::KEY_RIGHT});
    // The up arrow asks for nothing, so it must add no entry to the lists below even when it goes
    // down with the others.
    const platform::KeyboardState rightAndSpace =
        Keys({platform::KEY_RIGHT, platform::KEY_SPACE, platform::KEY_UP});
    EXPECT_EQ(CommandsPressed(none, right), std::vector<ViewerCommand>{ViewerCommand::SkipForward});
    EXPECT_TRUE(CommandsPressed(right, right).empty());
    // Right is down in both states, so only space counts as newly pressed.
    EXPECT_EQ(CommandsPressed(right, rightAndSpace),
              std::vector<ViewerCommand>{ViewerCommand::PauseOrResume});
    // The commands come in a fixed order, pause before skip, although right is named first in the
    // key list above.
    EXPECT_EQ(CommandsPressed(none, rightAndSpace),
              (std::vector<ViewerCommand>{ViewerCommand::PauseOrResume, ViewerCommand::SkipForward}));
    EXPECT_TRUE(CommandsPressed(rightAndSpace, none).empty());
}

TEST(ViewerPace, RunsByTheClockTimesTheSpeedAndStandsStillWhilePaused) {
    ViewerPace pace(90.0);
    pace.Advance(100.0);
    EXPECT_EQ(pace.Position(), 0.0) << "the first reading only sets the clock";
    pace.Advance(102.0);
    EXPECT_DOUBLE_EQ(pace.Position(), 2.0);
    // No clock reading falls between the presses and the next Advance, so the whole second from
    // 102 to 103 runs at 4x: 2 + 1 * 4 = 6.
    pace.Apply(ViewerCommand::Faster);
    pace.Apply(ViewerCommand::Faster);
    EXPECT_EQ(pace.SpeedName(), "4x");
    pace.Advance(103.0);
    EXPECT_DOUBLE_EQ(pace.Position(), 6.0);
    pace.Apply(ViewerCommand::PauseOrResume);
    // A reading taken while paused must still move the remembered clock time. Resuming then counts
    // only 200 to 200.5, so 6 + 0.5 * 4 = 8.
    pace.Advance(200.0);
    EXPECT_DOUBLE_EQ(pace.Position(), 6.0);
    EXPECT_TRUE(pace.Paused());
    pace.Apply(ViewerCommand::PauseOrResume);
    pace.Advance(200.5);
    EXPECT_DOUBLE_EQ(pace.Position(), 8.0) << "the paused time does not count after resuming";
    // 29.5 s at 4x would reach 126, which is cut to the round's 90.
    pace.Advance(230.0);
    EXPECT_DOUBLE_EQ(pace.Position(), 90.0) << "the position stops at the round's end";
}

TEST(ViewerPace, SpeedStepsFromAQuarterToEightTimesAndStopsAtBothEnds) {
    ViewerPace pace(90.0);
    const char* const slower[] = {"1/2x", "1/4x", "1/4x"};
    for (const char* name : slower) {
        pace.Apply(ViewerCommand::Slower);
        EXPECT_EQ(pace.SpeedName(), name);
    }
    // The third Slower had no effect and is not remembered, so the first Faster already leaves
    // 1/4x for 1/2x.
    const char* const faster[] = {"1/2x", "1x", "2x", "4x", "8x", "8x"};
    for (const char* name : faster) {
        pace.Apply(ViewerCommand::Faster);
        EXPECT_EQ(pace.SpeedName(), name);
    }
    EXPECT_EQ(pace.Speed(), 8.0);
}

// Skips work before any clock reading. The third would reach 30 and is cut to 25, and the next
// goes back from 25, not 30, to give 15.
TEST(ViewerPace, SkipsMoveTenSecondsWithinTheRound) {
    ViewerPace pace(25.0);
    const struct {
        ViewerCommand command;
        double position;
    } steps[] = {
        {ViewerCommand::SkipForward, 10.0}, {ViewerCommand::SkipForward, 20.0},
        {ViewerCommand::SkipForward, 25.0}, {ViewerCommand::SkipBack, 15.0},
        {ViewerCommand::SkipBack, 5.0},     {ViewerCommand::SkipBack, 0.0},
    };
    for (const auto& [command, position] : steps) {
        pace.Apply(command);
        EXPECT_DOUBLE_EQ(pace.Position(), position);
    }
}

// Frames count from 1, so times[i] belongs to frame i + 1. A position before the first time still
// shows frame 1, and where frames 2 and 3 share 0.04 the later one wins.
TEST(ViewerPace, TheFrameShownIsTheLastNotAfterThePosition) {
    const std::vector<float> times = {0.02f, 0.04f, 0.04f, 0.07f};
    const struct {
        double position;
        uint32_t frame;
    } cases[] = {{0.0, 1}, {0.02, 1}, {0.03, 1}, {0.04, 3}, {0.069, 3}, {0.075, 4}, {50.0, 4}};
    for (const auto& [position, frame] : cases) {
        SCOPED_TRACE(position);
        EXPECT_EQ(FrameAt(times, position), frame);
    }
    // With no frames the answer is 0, which is no frame's number.
    EXPECT_EQ(FrameAt({}, 3.0), 0u);
}

}  // namespace
