#include "game/PadRumble.h"

namespace {

constexpr float SHOT_STRENGTH = 0.35f;
constexpr uint32_t SHOT_MILLISECONDS = 80;
constexpr float FRAG_STRENGTH = 1.0f;
constexpr uint32_t FRAG_MILLISECONDS = 450;

// Before the input devices are up there is nothing to shake.
void Rumble(Zi3v& engine, float strength, uint32_t milliseconds) {
    if (engine.DInput) {
        engine.DInput->Rumble(strength, milliseconds);
    }
}

}  // namespace

void RumbleForShot(Zi3v& engine) { Rumble(engine, SHOT_STRENGTH, SHOT_MILLISECONDS); }

void RumbleForFrag(Zi3v& engine) { Rumble(engine, FRAG_STRENGTH, FRAG_MILLISECONDS); }
