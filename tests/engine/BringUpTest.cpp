#include <gtest/gtest.h>

#include "engine/Zi3v.h"
#include "engine/platform/test/TestPlatform.h"

namespace {

using platform::DisplayMode;
using platform::PixelFormat;

const platform::FontDesc HUD_FONT{"Courier New", 24.0f, true, false};

class BringUpTest : public ::testing::Test {
protected:
    testplatform::TestPlatform platform;
    Zi3v engine{platform};

    bool BringUpDisplay() {
        engine.ScreenSize = {640, 480};
        return engine.InitDirectX() && engine.InitDirectDraw(HUD_FONT) && engine.InitDirect3D();
    }
};

struct DeviceCase {
    const char* name;
    std::vector<std::string> devices;
    bool succeeds;
    int32_t deviceType;
};

class DeviceChoiceTest : public BringUpTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceChoiceTest, HardwareWinsWhereverItStands) {
    const DeviceCase& c = GetParam();
    platform.world.devices = c.devices;
    EXPECT_EQ(engine.InitDirectX(), c.succeeds);
    if (c.succeeds) {
        EXPECT_EQ(engine.DeviceType, c.deviceType);
        EXPECT_EQ(engine.DeviceGuid,
                  c.deviceType == DEVICE_HARDWARE ? platform::GUID_HAL_DEVICE : platform::GUID_RGB_DEVICE);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceChoiceTest,
                         ::testing::Values(DeviceCase{"SoftwareThenHardware",
                                                      {platform::GUID_RGB_DEVICE, platform::GUID_HAL_DEVICE},
                                                      true,
                                                      DEVICE_HARDWARE},
                                           DeviceCase{"HardwareThenSoftware",
                                                      {platform::GUID_HAL_DEVICE, platform::GUID_RGB_DEVICE},
                                                      true,
                                                      DEVICE_HARDWARE},
                                           DeviceCase{"SoftwareAlone",
                                                      {"IID_IDirect3DMMXDevice", platform::GUID_RGB_DEVICE},
                                                      true,
                                                      DEVICE_SOFTWARE},
                                           DeviceCase{
                                               "Neither", {"IID_IDirect3DMMXDevice"}, false, DEVICE_NONE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BringUpTest, DisplayModesAreFilteredAndDeduplicatedInOrder) {
    platform.world.modes = {{640, 480, 8, 0},  {640, 480, 16, 0}, {640, 480, 32, 0},
                            {640, 400, 16, 0}, {800, 600, 16, 0}, {800, 600, 32, 60}};
    ASSERT_TRUE(engine.InitDirectX());
    const std::vector<std::pair<int16_t, int16_t>> expected = {{640, 480}, {800, 600}};
    EXPECT_EQ(engine.DisplayModes, expected);
}

TEST_F(BringUpTest, NoModeHighEnoughFails) {
    platform.world.modes = {{640, 400, 16, 0}, {320, 240, 16, 0}};
    EXPECT_FALSE(engine.InitDirectX());
}

struct ZFormatCase {
    const char* name;
    std::vector<PixelFormat> formats;
    bool succeeds;
};

class ZBufferFormatTest : public BringUpTest, public ::testing::WithParamInterface<ZFormatCase> {};

TEST_P(ZBufferFormatTest, OnlyADepthOnlyFormatIsTaken) {
    platform.world.zFormats = GetParam().formats;
    engine.ScreenSize = {640, 480};
    ASSERT_TRUE(engine.InitDirectX());
    EXPECT_EQ(engine.InitDirectDraw(HUD_FONT), GetParam().succeeds);
    EXPECT_EQ(platform.world.CountCalls("Surface.AddAttachedSurface"), GetParam().succeeds ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ZBufferFormatTest,
    ::testing::Values(ZFormatCase{"StencilThenDepth", {{1024 | 0x4000, 24, 8}, {1024, 16, 0}}, true},
                      ZFormatCase{"OnlyStencil", {{1024 | 0x4000, 24, 8}}, false},
                      ZFormatCase{"None", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BringUpTest, RefusedCallEndsTheStepWithFalse) {
    ASSERT_TRUE(engine.InitDirectX());
    engine.ScreenSize = {640, 480};
    platform.world.failures["Display.SetDisplayMode"] = 1;
    EXPECT_FALSE(engine.InitDirectDraw(HUD_FONT));
}

TEST_F(BringUpTest, Direct3DSetsViewportFiltersAndAmbient) {
    ASSERT_TRUE(BringUpDisplay());
    EXPECT_EQ(engine.ClearRect.x2, 640);
    EXPECT_EQ(engine.ClearRect.y2, 480);
    EXPECT_EQ(platform.world.CountCalls("Device.SetTextureStageState(16=2)"), 1);
    EXPECT_EQ(platform.world.CountCalls("Device.SetTextureStageState(17=2)"), 1);
    EXPECT_EQ(platform.world.CountCalls("Device.SetRenderState(139=" + std::to_string(0xFF333333u) + ")"), 1);
}

TEST_F(BringUpTest, MissingWaveFileFailsSound) {
    // The program directory "." holds no Sounds folder.
    EXPECT_FALSE(engine.InitDirectSound());
}

struct MissingDeviceCase {
    const char* name;
    int32_t testplatform::TestWorld::*count;
    const char* message;
};

class MissingDeviceTest : public BringUpTest, public ::testing::WithParamInterface<MissingDeviceCase> {};

TEST_P(MissingDeviceTest, EndsTheProgramAfterItsMessage) {
    ASSERT_TRUE(BringUpDisplay());
    platform.world.*GetParam().count = 0;
    try {
        engine.InitDirectInput();
        FAIL() << "the program should have ended";
    } catch (const ProgramEnded&) {
    }
    ASSERT_EQ(platform.world.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.world.messageBoxes[0].text, GetParam().message);
    EXPECT_EQ(platform.world.messageBoxes[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(platform.world.messageBoxes[0].title, "Tarvex");
    EXPECT_TRUE(platform.world.cursorVisible);
    EXPECT_EQ(platform.world.CountCalls("Display.RestoreDisplayMode"), 1);
    EXPECT_EQ(platform.world.CountCalls("Keyboard.Acquire"), 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, MissingDeviceTest,
                         ::testing::Values(MissingDeviceCase{"Mouse", &testplatform::TestWorld::mouseCount,
                                                             "The system couldn't find a mouse."},
                                           MissingDeviceCase{"Keyboard",
                                                             &testplatform::TestWorld::keyboardCount,
                                                             "The system couldn't find a keyboard."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BringUpTest, InputAcquiresOnlyTheKeyboard) {
    ASSERT_TRUE(BringUpDisplay());
    ASSERT_TRUE(engine.InitDirectInput());
    EXPECT_EQ(platform.world.CountCalls("Keyboard.Acquire"), 1);
    EXPECT_EQ(platform.world.CountCalls("Mouse.Acquire"), 0);
}

TEST_F(BringUpTest, ShutdownRunsEveryStepBeforeAnythingWasMade) {
    platform.world.cursorVisible = false;
    engine.ShutdownDirectX();
    EXPECT_TRUE(platform.world.cursorVisible);
}

TEST_F(BringUpTest, ShutdownGoesOnPastFailures) {
    ASSERT_TRUE(BringUpDisplay());
    ASSERT_TRUE(engine.InitDirectInput());
    platform.world.failures["Keyboard.Unacquire"] = -1;
    engine.ShutdownDirectX();
    EXPECT_EQ(platform.world.CountCalls("Mouse.Unacquire"), 1);
    EXPECT_EQ(platform.world.CountCalls("Display.RestoreDisplayMode"), 1);
    EXPECT_EQ(platform.world.CountCalls("Display.SetCooperativeLevel(24)"), 1);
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

TEST_F(LightSlotTest, SlotsAreHandedOutInOrderAndSwitchedOn) {
    EXPECT_EQ(engine.AddLight(Light(1)), 0);
    EXPECT_EQ(engine.AddLight(Light(2)), 1);
    EXPECT_TRUE(platform.world.lights[1].enabled);
    EXPECT_EQ(engine.NextLightIndex, 2);
}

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

TEST_F(LightSlotTest, RemovingTheLastOnlySwitchesItOff) {
    engine.AddLight(Light(1));
    engine.AddLight(Light(2));
    engine.RemoveLight(1);
    EXPECT_EQ(platform.world.lights[0].light.range, 1.0f);
    EXPECT_TRUE(platform.world.lights[0].enabled);
    EXPECT_FALSE(platform.world.lights[1].enabled);
    EXPECT_EQ(engine.NextLightIndex, 1);
}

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
