#pragma once
// The game's one uniform generator, as the gameplay draws from it.
#include "engine/platform/Platform.h"

// The next number of the generator, in [0, 1).
float NextRandom(platform::RandomSource& random);
// A number in [low, high), drawn as NextRandom scaled to the range.
float RandomBetween(platform::RandomSource& random, float low, float high);
