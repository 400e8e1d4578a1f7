#pragma once
// The player's options (files/Options.h) as the engine's services take
// them.
#include "engine/Zi3v.h"
#include "engine/platform/Platform.h"
#include "files/Options.h"

// The bindings, look speeds, inversions and rumble as plain values for the
// input backend.
platform::InputSettings InputSettingsOf(const Options& options);

// Hands the options to the engine: the input, the sound's volume, the
// screen's frame-rate cap and the renderer's field of view take them now,
// or when they open. Only outside rounds. Never throws.
void ApplyOptions(Zi3v& engine, const Options& options);
// Only what changes the picture and the sound: the volume and the field of
// view. For watching a recorded round, which keeps its own pace and input.
void ApplyViewAndSound(Zi3v& engine, const Options& options);

// The muzzle flash's light strength, 0 to 1 (Weapon::FlashStrength).
float FlashStrengthOf(const Options& options);
