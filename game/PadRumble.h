#pragma once
// What the player feels through a gamepad that can rumble: a short buzz for
// every frame the weapon fires, so a burst buzzes as long as it lasts, and
// a long strong one for a frag, which the buzz of the shots goes on under.
#include "engine/Zi3v.h"

void RumbleForShot(Zi3v& engine);
void RumbleForFrag(Zi3v& engine);
