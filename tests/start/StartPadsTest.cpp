// The start window worked with a gamepad: the resolution moves one entry
// per press of up or down and stops at either end; A is "ENTER" and B
// "LEAVE".
#include <gtest/gtest.h>

#include "engine/platform/test/TestPlatform.h"
#include "start/StartPads.h"
#include "support/FakeStartView.h"

namespace {

// One row of the table: the presses waiting, the list position before and after the look, and the
// action that look must return.
struct PadCase {
    const char* name;
    platform::PadPresses presses;
    int selectedBefore;
    int selectedAfter;
    StartPadAction action;
};

class StartPadsTest : public ::testing::Test {
protected:
    void SetUp() override { view.entries = {"640 x 480", "800 x 600", "1024 x 768"}; }

    testplatform::TestPlatform platform;
    // Opened from platform, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    std::shared_ptr<platform::Input> input = platform.OpenInput();
    FakeStartView view;
};

TEST_F(StartPadsTest, UpAndDownMoveTheResolutionAndAAndBEnterAndLeave) {
    // Three entries give index 1 a neighbour on both sides, while 0 and 2 are the ends, where a
    // press must neither move nor wrap. The last row starts at 0 and expects both position 1 and
    // Enter, so a move is kept even when the same look enters.
    const PadCase cases[] = {
        {"nothing", {}, 1, 1, StartPadAction::Nothing},
        {"up", {.up = true}, 1, 0, StartPadAction::Nothing},
        {"down", {.down = true}, 1, 2, StartPadAction::Nothing},
        {"up at the top", {.up = true}, 0, 0, StartPadAction::Nothing},
        {"down at the bottom", {.down = true}, 2, 2, StartPadAction::Nothing},
        {"A", {.a = true}, 1, 1, StartPadAction::Enter},
        {"B", {.b = true}, 1, 1, StartPadAction::Leave},
        {"A and B together", {.a = true, .b = true}, 1, 1, StartPadAction::Enter},
        {"down, then A in the same look", {.a = true, .down = true}, 0, 1, StartPadAction::Enter},
    };
    for (const PadCase& c : cases) {
        view.selected = c.selectedBefore;
        platform.world.padPresses = {c.presses};
        EXPECT_EQ(ReadStartPads(*input, view), c.action) << c.name;
        EXPECT_EQ(view.selected, c.selectedAfter) << c.name;
        // Each press counts once.
        EXPECT_EQ(ReadStartPads(*input, view), StartPadAction::Nothing) << c.name;
        EXPECT_EQ(view.selected, c.selectedAfter) << c.name;
    }
}

}  // namespace
