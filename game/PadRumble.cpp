/*
 * Passes two fixed rumbles to the engine's input, 80 ms for a shot and a stronger 450 ms for a
 * frag.
 */
#include "game/PadRumble.h"

namespace {

constexpr float SHOT_STRENGTH = 0.35f;
constexpr uint32_t SHOT_MILLISECONDS = 80;
constexpr float FRAG_STRENGTH = 1.0f;
constexpr uint32_t FRAG_MILLISECONDS = 450;

}  // namespace

void RumbleForShot(Zi3v& engine) { engine.Input().Rumble(SHOT_STRENGTH, SHOT_MILLISECONDS); }

void RumbleForFrag(Zi3v& engine) { engine.Input().Rumble(FRAG_STRENGTH, FRAG_MILLISECONDS); }
