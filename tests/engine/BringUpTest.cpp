/*
 * Runs the engine's start-up steps, its shutdown and its light slots against a test platform. A
 * test first sets up the platform's world, with the renderers, modes, depth formats, devices or
 * failures it needs, then calls the engine and checks its results, the world's state and the log
 * of calls. The display steps build on one another: probing the screen comes first, then opening
 * it, then creating the renderer. Input and light tests start from a display that is already up.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/Zi3v.h"
#include "engine/platform/test/TestPlatform.h"

namespace {

using platform::DepthFormat;
using platform::DisplayMode;
using platform::RendererKind;

const platform::FontDesc HUD_FONT{"Courier New", 24.0f, true, false};

class BringUpTest : public ::testing::Test {
protected:
    testplatform::TestPlatform platform;
    // Built on the platform, so it must be declared after it; it is then also destroyed first.
    Zi3v engine{platform};

    // Stops at the first step that fails, since && skips the rest. The size is set beforehand
    // because the later steps work with it.
    bool BringUpDisplay() {
        engine.ScreenSize = {640, 480};
        return engine.ProbeScreen() && engine.OpenScreen(HUD_FONT) && engine.CreateRenderer();
    }
};

struct RendererCase {
    const char* name;
    std::vector<RendererKind> listed;
    // Empty when no renderer can be chosen, in which case the probe itself must fail.
    std::optional<RendererKind> chosen;
};

// BringUpTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RendererChoiceTest : public BringUpTest, public ::testing::WithParamInterface<RendererCase> {};

TEST_P(RendererChoiceTest, HardwareWinsWhereverItStands) {
    const RendererCase& c = GetParam();
    platform.world.renderers = c.listed;
    EXPECT_EQ(engine.ProbeScreen(), c.chosen.has_value());
    EXPECT_EQ(engine.ChosenRenderer, c.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Renderers, RendererChoiceTest,
    ::testing::Values(RendererCase{"SoftwareThenHardware",
                                   {RendererKind::Software, RendererKind::Hardware},
                                   RendererKind::Hardware},
                      RendererCase{"HardwareThenSoftware",
                                   {RendererKind::Hardware, RendererKind::Software},
                                   RendererKind::Hardware},
                      RendererCase{"SoftwareAlone", {RendererKind::Software}, RendererKind::Software},
                      RendererCase{"Neither", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// 640 x 480 comes in three colour depths and 800 x 600 in two, yet each size is expected once, in
// the order first listed. 640 x 400 is dropped for its height.
TEST_F(BringUpTest, DisplayModesAreFilteredAndDeduplicatedInOrder) {
    platform.world.modes = {{640, 480, 8, 0},  {640, 480, 16, 0}, {640, 480, 32, 0},
                            {640, 400, 16, 0}, {800, 600, 16, 0}, {800, 600, 32, 60}};
    ASSERT_TRUE(engine.ProbeScreen());
    const std::vector<std::pair<int16_t, int16_t>> expected = {{640, 480}, {800, 600}};
    EXPECT_EQ(engine.DisplayModes, expected);
}

// A list that is not empty can still fail: heights of 400 and 240 leave no usable mode.
TEST_F(BringUpTest, NoModeHighEnoughFails) {
    platform.world.modes = {{640, 400, 16, 0}, {320, 240, 16, 0}};
    EXPECT_FALSE(engine.ProbeScreen());
}

struct DepthFormatCase {
    const char* name;
    std::vector<DepthFormat> formats;
    bool succeeds;
};

class DepthFormatTest : public BringUpTest, public ::testing::WithParamInterface<DepthFormatCase> {};

// A format pairs depth bits with stencil bits. {24, 8} is passed over even when it comes first,
// and {16, 0} is taken. When nothing fits, the step must fail before any buffer is attached, hence
// the count of 0.
TEST_P(DepthFormatTest, OnlyADepthOnlyFormatIsTaken) {
    platform.world.depthFormats = GetParam().formats;
    engine.ScreenSize = {640, 480};
    ASSERT_TRUE(engine.ProbeScreen());
    EXPECT_EQ(engine.OpenScreen(HUD_FONT), GetParam().succeeds);
    EXPECT_EQ(platform.world.CountCalls("Surface.AttachDepthBuffer"), GetParam().succeeds ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, DepthFormatTest,
                         ::testing::Values(DepthFormatCase{"StencilThenDepth", {{24, 8}, {16, 0}}, true},
                                           DepthFormatCase{"OnlyStencil", {{24, 8}}, false},
                                           DepthFormatCase{"None", {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BringUpTest, RefusedCallEndsTheStepWithFalse) {
    ASSERT_TRUE(engine.ProbeScreen());
    engine.ScreenSize = {640, 480};
    platform.world.failures["Screen.EnterFullScreen"] = 1;
    EXPECT_FALSE(engine.OpenScreen(HUD_FONT));
}

TEST_F(BringUpTest, TheRendererGetsViewportFilteringAndAmbient) {
    ASSERT_TRUE(BringUpDisplay());
    EXPECT_EQ(engine.ClearRect.x2, 640);
    EXPECT_EQ(engine.ClearRect.y2, 480);
    EXPECT_EQ(platform.world.CountCalls("Renderer.SetLinearFiltering"), 1);
    // The logged name carries its argument in decimal, here 4281545523, so this checks the colour
    // as well as the call.
    EXPECT_EQ(platform.world.CountCalls("Renderer.SetAmbientLight(" + std::to_string(0xFF333333u) + ")"), 1);
}

TEST_F(BringUpTest, MissingWaveFileFailsSound) {
    // The program directory "." holds no Sounds folder.
    EXPECT_FALSE(engine.OpenSound());
}

struct MissingInputCase {
    const char* name;
    // A pointer to a member lets one test body set either the mouse or the keyboard count to zero.
    int32_t testplatform::TestWorld::*count;
    const char* message;
};

class MissingInputTest : public BringUpTest, public ::testing::WithParamInterface<MissingInputCase> {};

// Whichever device is missing, the keyboard must not have been opened, and full screen must have
// been left with the cursor showing again.
TEST_P(MissingInputTest, EndsTheProgramAfterItsMessage) {
    ASSERT_TRUE(BringUpDisplay());
    platform.world.*GetParam().count = 0;
    try {
        engine.OpenInput();
        // Reached only if OpenInput returns; FAIL then leaves the test at once.
        FAIL() << "the program should have ended";
    } catch (const ProgramEnded&) {
    }
    // An ASSERT, because the lines below index the first box and must not run without one.
    ASSERT_EQ(platform.world.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.world.messageBoxes[0].text, GetParam().message);
    EXPECT_EQ(platform.world.messageBoxes[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(platform.world.messageBoxes[0].title, "Tarvex");
    EXPECT_TRUE(platform.world.cursorVisible);
    EXPECT_EQ(platform.world.CountCalls("Screen.LeaveFullScreen"), 1);
    EXPECT_EQ(platform.world.CountCalls("Input.OpenKeyboard"), 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, MissingInputTest,
                         ::testing::Values(MissingInputCase{"Mouse", &testplatform::TestWorld::mouseCount,
                                                            "The system couldn't find a mouse."},
                                           MissingInputCase{"Keyboard",
                                                            &testplatform::TestWorld::keyboardCount,
                                                            "The system couldn't find a keyboard."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BringUpTest, InputOpensBothButLeavesTheMouseFree) {
    ASSERT_TRUE(BringUpDisplay());
    ASSERT_TRUE(engine.OpenInput());
    EXPECT_EQ(platform.world.CountCalls("Input.OpenMouse"), 1);
    EXPECT_EQ(platform.world.CountCalls("Input.OpenKeyboard"), 1);
    // Opening the mouse and capturing it are separate steps; OpenInput does only the first.
    EXPECT_EQ(platform.world.CountCalls("Mouse.Capture"), 0);
}

// No bring-up step has run here. The cursor is hidden first, so that finding it visible shows that
// Shutdown did it.
TEST_F(BringUpTest, ShutdownRunsEveryStepBeforeAnythingWasMade) {
    platform.world.cursorVisible = false;
    engine.Shutdown();
    EXPECT_TRUE(platform.world.cursorVisible);
}

// Makes two of the shutdown calls fail and expects the mouse release to be tried once and full
// screen still to be left.
TEST_F(BringUpTest, ShutdownGoesOnPastFailures) {
    ASSERT_TRUE(BringUpDisplay());
    ASSERT_TRUE(engine.OpenInput());
    platform.world.failures["Windows.ShowCursor"] = -1;
    platform.world.failures["Mouse.Release"] = -1;
    engine.Shutdown();
    EXPECT_EQ(platform.world.CountCalls("Mouse.Release"), 1);
    EXPECT_EQ(platform.world.CountCalls("Screen.LeaveFullScreen"), 1);
}

class LightSlotTest : public BringUpTest {
protected:
    // If this ASSERT fails, GoogleTest skips the test body, so no light test runs without a
    // renderer.
    void SetUp() override { ASSERT_TRUE(BringUpDisplay()); }

    // The range serves as a label, letting the tests tell which light ended up in which slot.
    static LightRecord Light(float range) {
        LightRecord light;
        light.range = range;
        return light;
    }
};

// Slots count from 0, and NextLightIndex is the next free one, so it also equals the number of
// lights held.
TEST_F(LightSlotTest, SlotsAreHandedOutInOrderAndSwitchedOn) {
    EXPECT_EQ(engine.AddLight(Light(1)), 0);
    EXPECT_EQ(engine.AddLight(Light(2)), 1);
    EXPECT_TRUE(platform.world.lights[1].enabled);
    EXPECT_EQ(engine.NextLightIndex, 2);
}

// Before the removal the ranges 1, 2, 3 are on, off, on. Taking out slot 0 must leave 2 off and 3
// on, with the vacated slot 2 switched off. Having one light off shows that the states move along
// with the lights.
TEST_F(LightSlotTest, RemovingShiftsLightsAndStatesDown) {
    engine.AddLight(Light(1));
    engine.AddLight(Light(2));
    engine.AddLight(Light(3));
    engine.EnableLight(1, false);
    engine.RemoveLight(0);
    auto& lights = platform.world.lights;
    EXPECT_EQ(lights[0].light.range, 2.0f);
    EXPECT_FALSE(lights[0].enabled);
    EXPECT_EQ(lights[1].light.range, 3.0f);
    EXPECT_TRUE(lights[1].enabled);
    EXPECT_FALSE(lights[2].enabled);
    EXPECT_EQ(engine.NextLightIndex, 2);
}

// Nothing stands above the last slot, so nothing shifts: slot 0 keeps its light and state.
TEST_F(LightSlotTest, RemovingTheLastOnlySwitchesItOff) {
    engine.AddLight(Light(1));
    engine.AddLight(Light(2));
    engine.RemoveLight(1);
    EXPECT_EQ(platform.world.lights[0].light.range, 1.0f);
    EXPECT_TRUE(platform.world.lights[0].enabled);
    EXPECT_FALSE(platform.world.lights[1].enabled);
    EXPECT_EQ(engine.NextLightIndex, 1);
}

// Switching a light off must not undo its update: slot 1 still holds range 9 afterwards.
TEST_F(LightSlotTest, UpdateAndEnableTouchOnlyTheirSlot) {
    engine.AddLight(Light(1));
    engine.AddLight(Light(2));
    engine.UpdateLight(1, Light(9));
    engine.EnableLight(1, false);
    EXPECT_EQ(platform.world.lights[1].light.range, 9.0f);
    EXPECT_FALSE(platform.world.lights[1].enabled);
    EXPECT_TRUE(platform.world.lights[0].enabled);
}

}  // namespace
