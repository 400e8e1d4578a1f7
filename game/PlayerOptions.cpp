/*
 * Translates the player's options into the values the engine takes. ApplyOptions sets input and
 * frame pacing and then calls ApplyViewAndSound, which can also be called by itself to leave those
 * two as they are.
 */
#include "game/PlayerOptions.h"

#include <optional>

#include "engine/Failure.h"

namespace {

// The setting that binds each action of a round, in RoundAction's order.
constexpr Setting ACTION_SETTINGS[platform::ROUND_ACTION_COUNT] = {
    Setting::Forward, Setting::Back, Setting::Left, Setting::Right, Setting::Fire, Setting::End,
};

}  // namespace

platform::InputSettings InputSettingsOf(const Options& options) {
    platform::InputSettings settings;
    for (size_t action = 0; action < platform::ROUND_ACTION_COUNT; ++action) {
        // Cleared first, so that only the named controls bind. A name ControlNamed does not know
        // is skipped, which can leave an action without a binding.
        settings.bindings[action].clear();
        for (const std::string& name : options.Names(ACTION_SETTINGS[action])) {
            if (const std::optional<platform::Control> control = platform::ControlNamed(name)) {
                settings.bindings[action].push_back(*control);
            }
        }
    }
    settings.mouseSensitivity = static_cast<float>(options.Number(Setting::Sensitivity));
    settings.invertMouse = options.Yes(Setting::MouseInvert);
    settings.padLookSpeed = static_cast<float>(options.Number(Setting::PadLookSpeed));
    settings.invertPad = options.Yes(Setting::PadInvert);
    settings.rumble = options.Yes(Setting::Rumble);
    settings.padFire = options.Names(Setting::PadFire);
    settings.padEnd = options.Names(Setting::PadEnd);
    return settings;
}

void ApplyOptions(Zi3v& engine, const Options& options) {
    engine.Input().ApplySettings(InputSettingsOf(options));
    const std::optional<int> cap = options.FrameCap();
    // A cap of 144 passes 144 and false; no cap passes 0 and true.
    engine.Screen().PaceFlips(cap.value_or(0), !cap.has_value());
    ApplyViewAndSound(engine, options);
}

void ApplyViewAndSound(Zi3v& engine, const Options& options) {
    engine.Audio().SetVolume(static_cast<float>(options.Number(Setting::Volume) / 100.0));
    const std::optional<double> fov = options.FovDegrees();
    // An unset field of view is passed on as empty. A failure here is skipped, with the volume
    // already set.
    SkipOnFailure([&] {
        engine.Renderer().SetFieldOfView(fov ? std::optional<float>(static_cast<float>(*fov)) : std::nullopt);
    });
}

float FlashStrengthOf(const Options& options) {
    // A percentage becomes a factor: 50 gives 0.5.
    return static_cast<float>(options.Number(Setting::Flash) / 100.0);
}
