// Random numbers for the gameplay, all from the one generator seeded at
// start-up.
#include "game/RandomRange.h"

float NextRandom(platform::RandomSource& random) { return random.Next(); }

float RandomBetween(platform::RandomSource& random, float low, float high) {
    return NextRandom(random) * (high - low) + low;
}
