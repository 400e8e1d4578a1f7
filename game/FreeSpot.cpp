// The search for a free floor spot.
#include "game/FreeSpot.h"

#include "game/Collision.h"
#include "game/RandomRange.h"

namespace {

constexpr float FREE_SPOT_RADIUS = 2.0f;
// The search rectangle is fixed and does not follow the level bounds.
constexpr float SEARCH_MIN_X = 4.0f;
constexpr float SEARCH_MAX_X = 54.0f;
constexpr float SEARCH_MIN_Z = 10.0f;
constexpr float SEARCH_MAX_Z = 60.0f;

}  // namespace

Vector3 FindFreeSpot(const Level& level, const Player& player, platform::RandomSource& random) {
    for (int draw = 0; draw < FREE_SPOT_DRAWS; ++draw) {
        Vector3 spot;
        spot.x = RandomBetween(random, SEARCH_MIN_X, SEARCH_MAX_X);
        spot.z = RandomBetween(random, SEARCH_MIN_Z, SEARCH_MAX_Z);
        const MovementFlags flags = CheckMove(level, {spot, spot, FREE_SPOT_RADIUS}, &player, nullptr);
        if (flags.x != 0.0f && flags.z != 0.0f) {
            return spot;
        }
    }
    return FREE_SPOT_FALLBACK;
}
