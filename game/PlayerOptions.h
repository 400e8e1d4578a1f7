#pragma once
// The player's options (files/Options.h) as the engine's services take
// them.
#include "engine/Zi3v.h"
#include "engine/platform/Platform.h"
#include "files/Options.h"

// The bindings, look speeds, inversions and rumble as plain values for the
// input backend.
platform::InputSettings InputSettingsOf(const Options& options);

// Hands the options to the engine: the input, the sound's volume and the
// screen's frame-rate cap take them now, or when they open. Never throws.
void ApplyOptions(Zi3v& engine, const Options& options);
