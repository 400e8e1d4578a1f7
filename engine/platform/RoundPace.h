#pragma once
// How fast a round may go, which the game and its backends keep to on any
// machine and the replay's caps (replay/ReplayFormat.h) are worked out
// from: nothing a round can record lies beyond what its own reader takes.
#include <chrono>
#include <cstdint>

namespace platform {

// The flip of the visible surface waits, by the backend's steady clock, so
// that no round runs faster than this, whatever the player's cap says; a
// desktop GPU draws the level at thousands of frames a second.
inline constexpr int32_t TOP_FRAME_RATE = 1000;

// While the game waits for a held key (Escape, or the pad's Start folded
// into it) each pass of the wait rests this long first: a hold costs at
// most 200 passes a second and no more than a sliver of one core.
inline constexpr std::chrono::milliseconds HELD_KEY_PASS{5};

// The longest hold a round records: ten minutes of passes. A key held
// longer ends the round with the key still down, and the game waits for
// its release outside the round, as the player sees no difference.
inline constexpr uint32_t MAX_HELD_KEY_PASSES = std::chrono::minutes(10) / HELD_KEY_PASS;

}  // namespace platform
