#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/Zi3v.h"
#include "engine/platform/test/TestPlatform.h"
#include "support/GameTestEnvironment.h"
#include "support/LightSlotRefusals.h"

namespace {

using platform::DepthFormat;
using platform::DisplayMode;
using platform::RendererKind;

class BringUpTest : public ::testing::Test {
protected:
    testplatform::TestPlatform platform;
    Zi3v engine{platform};

    bool BringUpDisplay() {
        return engine.ProbeScreen() && engine.OpenScreen(TestScreenSetup()) && engine.CreateRenderer();
    }
};

struct RendererCase {
    const char* name;
    std::vector<RendererKind> listed;
    std::optional<RendererKind> chosen;
};

class RendererChoiceTest : public BringUpTest, public ::testing::WithParamInterface<RendererCase> {};

TEST_P(RendererChoiceTest, HardwareWinsWhereverItStands) {
    const RendererCase& c = GetParam();
    platform.world.renderers = c.listed;
    EXPECT_EQ(engine.ProbeScreen(), c.chosen.has_value());
    EXPECT_EQ(engine.Screen().ChosenRenderer(), c.chosen);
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

TEST_F(BringUpTest, DisplayModesAreFilteredAndDeduplicatedInOrder) {
    platform.world.modes = {{640, 480, 8, 0},  {640, 480, 16, 0}, {640, 480, 32, 0},
                            {640, 400, 16, 0}, {800, 600, 16, 0}, {800, 600, 32, 60}};
    ASSERT_TRUE(engine.ProbeScreen());
    const std::vector<std::pair<int16_t, int16_t>> expected = {{640, 480}, {800, 600}};
    EXPECT_EQ(engine.Screen().Modes(), expected);
}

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

TEST_P(DepthFormatTest, OnlyADepthOnlyFormatIsTaken) {
    platform.world.depthFormats = GetParam().formats;
    ASSERT_TRUE(engine.ProbeScreen());
    platform::ClearFailureCause();
    EXPECT_EQ(engine.OpenScreen(TestScreenSetup()), GetParam().succeeds);
    EXPECT_EQ(platform.world.CountCalls("Surface.AttachDepthBuffer"), GetParam().succeeds ? 1 : 0);
    // The line on stderr beside the message box says what was missing.
    EXPECT_EQ(platform::FailureCause().find("no depth buffer without stencil") != std::string::npos,
              !GetParam().succeeds)
        << platform::FailureCause();
}

INSTANTIATE_TEST_SUITE_P(Formats, DepthFormatTest,
                         ::testing::Values(DepthFormatCase{"StencilThenDepth", {{24, 8}, {16, 0}}, true},
                                           DepthFormatCase{"OnlyStencil", {{24, 8}}, false},
                                           DepthFormatCase{"None", {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BringUpTest, RefusedCallEndsTheStepWithFalse) {
    ASSERT_TRUE(engine.ProbeScreen());
    platform.world.failures["Screen.EnterFullScreen"] = 1;
    EXPECT_FALSE(engine.OpenScreen(TestScreenSetup()));
    // The size and font are kept even so: the text layout reads them.
    EXPECT_EQ(engine.Screen().Size().width, 640);
    EXPECT_EQ(engine.Screen().Font().pointSize, 24.0f);
}

TEST_F(BringUpTest, TheRendererGetsViewportFilteringAndAmbient) {
    ASSERT_TRUE(BringUpDisplay());
    EXPECT_EQ(engine.Renderer().ClearRect().x2, 640);
    EXPECT_EQ(engine.Renderer().ClearRect().y2, 480);
    EXPECT_EQ(platform.world.CountCalls("Renderer.SetLinearFiltering"), 1);
    EXPECT_EQ(platform.world.CountCalls("Renderer.SetAmbientLight(" + std::to_string(0xFF333333u) + ")"), 1);
}

TEST_F(BringUpTest, MissingWaveFileFailsSound) {
    // The program directory "." holds no Sounds folder.
    EXPECT_FALSE(engine.OpenSound());
}

struct MissingInputCase {
    const char* name;
    int32_t testplatform::TestWorld::*count;
    const char* message;
};

class MissingInputTest : public BringUpTest, public ::testing::WithParamInterface<MissingInputCase> {};

TEST_P(MissingInputTest, EndsTheProgramAfterItsMessage) {
    ASSERT_TRUE(BringUpDisplay());
    platform.world.*GetParam().count = 0;
    try {
        engine.OpenInput();
        FAIL() << "the program should have ended";
    } catch (const ProgramEnded&) {
    }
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
    EXPECT_EQ(platform.world.CountCalls("Mouse.Capture"), 0);
}

TEST_F(BringUpTest, ShutdownRunsEveryStepBeforeAnythingWasMade) {
    platform.world.cursorVisible = false;
    engine.Shutdown();
    EXPECT_TRUE(platform.world.cursorVisible);
}

TEST_F(BringUpTest, ShutdownGoesOnPastFailures) {
    ASSERT_TRUE(BringUpDisplay());
    ASSERT_TRUE(engine.OpenInput());
    platform.world.failures["Windows.ShowCursor"] = -1;
    platform.world.failures["Mouse.Release"] = -1;
    engine.Shutdown();
    EXPECT_EQ(platform.world.CountCalls("Mouse.Release"), 1);
    EXPECT_EQ(platform.world.CountCalls("Screen.LeaveFullScreen"), 1);
}

// The game runs its statements with failures skipped; a service used
// before it was brought up must fail such a statement, not crash.
TEST_F(BringUpTest, EveryServiceRefusesBeforeItIsBroughtUp) {
    platform::KeyboardState keys = {};
    const std::vector<std::pair<const char*, std::function<void()>>> uses = {
        {"screen text", [&] { engine.Screen().DrawText(ScreenSurface::Back, 0, 0, "x"); }},
        {"screen colour", [&] { engine.Screen().TextColor(ScreenSurface::Visible); }},
        {"flip", [&] { engine.Screen().Flip(); }},
        {"renderer", [&] { engine.Renderer().BeginScene(); }},
        {"light", [&] { engine.Renderer().AddLight(LightRecord{}); }},
        {"keyboard", [&] { engine.Input().ReadKeyboard(keys); }},
        {"mouse", [&] { engine.Input().CaptureMouse(); }},
        {"sound", [&] { engine.Audio().Play(GameSound::Shoot); }},
    };
    for (const auto& [name, use] : uses) {
        EXPECT_THROW(use(), platform::PlatformError) << name;
    }
    EXPECT_EQ(engine.Renderer().LightsInUse(), 0);
}

class LightSlotTest : public BringUpTest {
protected:
    void SetUp() override { ASSERT_TRUE(BringUpDisplay()); }

    static LightRecord Light(float range) {
        LightRecord light;
        light.range = range;
        return light;
    }
};

TEST_F(LightSlotTest, SlotsAreHandedOutInOrderAndSwitchedOnPinnedOrNot) {
    EXPECT_EQ(engine.Renderer().AddLight(Light(1)), 0);
    EXPECT_EQ(engine.Renderer().AddPinnedLight(Light(2)), 1);
    EXPECT_EQ(engine.Renderer().AddLight(Light(3)), 2);
    const auto& lights = platform.world.lights;
    ASSERT_EQ(lights.size(), 3u);
    EXPECT_TRUE(lights[0].enabled && lights[1].enabled && lights[2].enabled);
    EXPECT_FALSE(lights[0].pinned);
    EXPECT_TRUE(lights[1].pinned);
    EXPECT_FALSE(lights[2].pinned);
    EXPECT_EQ(lights[1].light.range, 2.0f);
    EXPECT_EQ(engine.Renderer().LightsInUse(), 3);
}

TEST_F(LightSlotTest, RemovingShiftsLightsSwitchesAndPinsDown) {
    engine.Renderer().AddPinnedLight(Light(1));
    engine.Renderer().AddLight(Light(2));
    engine.Renderer().AddPinnedLight(Light(3));
    engine.Renderer().AddLight(Light(4));
    engine.Renderer().EnableLight(1, false);
    engine.Renderer().RemoveLight(0);
    const auto& lights = platform.world.lights;
    EXPECT_EQ(lights[0].light.range, 2.0f);
    EXPECT_FALSE(lights[0].enabled);
    EXPECT_FALSE(lights[0].pinned);
    EXPECT_EQ(lights[1].light.range, 3.0f);
    EXPECT_TRUE(lights[1].enabled);
    EXPECT_TRUE(lights[1].pinned);
    EXPECT_EQ(lights[2].light.range, 4.0f);
    EXPECT_TRUE(lights[2].enabled);
    EXPECT_FALSE(lights[2].pinned);
    EXPECT_FALSE(lights[3].enabled);
    EXPECT_FALSE(lights[3].pinned);
    EXPECT_EQ(engine.Renderer().LightsInUse(), 3);
}

TEST_F(LightSlotTest, ASlotFreedFromAPinnedLightComesBackUnpinned) {
    engine.Renderer().AddLight(Light(1));
    engine.Renderer().AddPinnedLight(Light(2));
    engine.Renderer().RemoveLight(1);
    EXPECT_EQ(engine.Renderer().AddLight(Light(3)), 1);
    EXPECT_FALSE(platform.world.lights[1].pinned);
    EXPECT_EQ(platform.world.ShadingSlots(), (std::vector<int32_t>{0, 1}));
}

TEST_F(LightSlotTest, RemovingTheLastOnlySwitchesItOff) {
    engine.Renderer().AddLight(Light(1));
    engine.Renderer().AddLight(Light(2));
    engine.Renderer().RemoveLight(1);
    EXPECT_EQ(platform.world.lights[0].light.range, 1.0f);
    EXPECT_TRUE(platform.world.lights[0].enabled);
    EXPECT_FALSE(platform.world.lights[1].enabled);
    EXPECT_EQ(engine.Renderer().LightsInUse(), 1);
}

TEST(InMemoryRendererTest, LightSlotCallsAreRefusedAsByTheRealRenderer) {
    testplatform::TestPlatform platform;
    const std::shared_ptr<platform::Screen> screen = platform.OpenScreen();
    const std::shared_ptr<platform::Surface> target = screen->CreateFlipChain();
    lightslots::ExpectSlotRefusals(*screen->CreateRenderer(RendererKind::Software, *target));
}

TEST_F(LightSlotTest, UpdateAndEnableTouchOnlyTheirSlot) {
    engine.Renderer().AddLight(Light(1));
    engine.Renderer().AddLight(Light(2));
    engine.Renderer().UpdateLight(1, Light(9));
    engine.Renderer().EnableLight(1, false);
    EXPECT_EQ(platform.world.lights[1].light.range, 9.0f);
    EXPECT_FALSE(platform.world.lights[1].enabled);
    EXPECT_TRUE(platform.world.lights[0].enabled);
}

}  // namespace
