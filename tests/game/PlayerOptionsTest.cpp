/*
 * Checks how the player's options reach the engine, first as plain input settings and then through
 * ApplyOptions. InputSettingsOf is compared field by field with the values set as text. Engines on
 * a test platform then show that options applied before a device opens are kept and handed over
 * when it does, and that input settings applied later act on the open input.
 */
#include "game/PlayerOptions.h"

#include <gtest/gtest.h>

#include "engine/platform/test/TestPlatform.h"

namespace {

using platform::Control;
using platform::RoundAction;

// Lists the compared fields by hand: a field added to InputSettings must be added here too, or the
// tests would pass whatever its value.
bool operator==(const platform::InputSettings& a, const platform::InputSettings& b) {
    return a.bindings == b.bindings && a.mouseSensitivity == b.mouseSensitivity &&
           a.invertMouse == b.invertMouse && a.padLookSpeed == b.padLookSpeed && a.invertPad == b.invertPad &&
           a.rumble == b.rumble && a.padFire == b.padFire && a.padEnd == b.padEnd;
}

TEST(PlayerOptions, TheDefaultOptionsAreTheGamesOwnControls) {
    // The backend's defaults are what it always did; the options file's
    // defaults must come to exactly them, or a player who never opens
    // Options would play differently.
    EXPECT_TRUE(InputSettingsOf(Options()) == platform::InputSettings());
}

TEST(PlayerOptions, ReachTheInputAsPlainValuesBeforeAndAfterItOpens) {
    Options options;
    ASSERT_EQ(options.Set(Setting::Forward, "W, Up"), "");
    ASSERT_EQ(options.Set(Setting::Fire, "Mouse2"), "");
    ASSERT_EQ(options.Set(Setting::Sensitivity, "2.5"), "");
    ASSERT_EQ(options.Set(Setting::MouseInvert, "yes"), "");
    ASSERT_EQ(options.Set(Setting::PadLookSpeed, "0.5"), "");
    ASSERT_EQ(options.Set(Setting::Rumble, "no"), "");
    ASSERT_EQ(options.Set(Setting::PadEnd, "y"), "");
    const platform::InputSettings settings = InputSettingsOf(options);
    // The bindings keep the order of the text, and the new list replaces the default one.
    EXPECT_EQ(settings.bindings[static_cast<size_t>(RoundAction::Forward)],
              (std::vector<Control>{*platform::ControlNamed("W"), {Control::Device::Key, platform::KEY_UP}}));
    // Buttons are counted from 0 inside the settings, so Mouse2 is button 1.
    EXPECT_EQ(settings.bindings[static_cast<size_t>(RoundAction::Fire)],
              (std::vector<Control>{{Control::Device::MouseButton, 1}}));
    EXPECT_EQ(settings.mouseSensitivity, 2.5f);
    EXPECT_TRUE(settings.invertMouse);
    EXPECT_EQ(settings.padLookSpeed, 0.5f);
    EXPECT_FALSE(settings.rumble);
    EXPECT_EQ(settings.padEnd, (std::vector<std::string>{"y"}));

    testplatform::TestPlatform platform;
    Zi3v engine(platform);
    ApplyOptions(engine, options);  // before the input opens
    ASSERT_TRUE(engine.OpenInput());
    EXPECT_TRUE(platform.world.inputSettings == settings);
    // Going back to the defaults must undo every setting made above, not merely add to them.
    ApplyOptions(engine, Options());  // and after
    EXPECT_TRUE(platform.world.inputSettings == platform::InputSettings());
}

TEST(PlayerOptions, VolumeAndFrameCapReachTheSoundAndTheScreenWhenTheyOpen) {
    struct Case {
        const char* volume;
        const char* cap;
        float share;
        std::pair<int32_t, bool> pacing;
    };
    // A cap is a frame count without vsync, "vsync" is no count with it, and "0" is neither.
    // Volume is a percentage passed on as a share, so 40 becomes 0.4.
    for (const Case& scenario : {Case{"100", "0", 1.0f, {0, false}}, Case{"40", "30", 0.4f, {30, false}},
                                 Case{"0", "vsync", 0.0f, {0, true}}}) {
        SCOPED_TRACE(scenario.cap);
        Options options;
        ASSERT_EQ(options.Set(Setting::Volume, scenario.volume), "");
        ASSERT_EQ(options.Set(Setting::MaxFps, scenario.cap), "");
        testplatform::TestPlatform platform;
        // Values that none of the cases expects, so a match below proves that the engine wrote
        // them.
        platform.world.volume = -1.0f;
        platform.world.flipPacing = {-1, true};
        Zi3v engine(platform);
        ApplyOptions(engine, options);
        ASSERT_TRUE(engine.ProbeScreen());
        EXPECT_EQ(platform.world.flipPacing, scenario.pacing);
        EXPECT_EQ(platform.world.volume, -1.0f);  // no sound device yet
        // The device takes the volume as it opens, before any effect loads.
        SkipOnFailure([&] { engine.Audio().Open(platform, "missing.wav", "missing.wav"); });
        EXPECT_EQ(platform.world.volume, scenario.share);
    }
}

}  // namespace
