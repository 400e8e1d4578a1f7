#pragma once
// The bot: stands, turns, walks its walk cycle, turns away from walls, dies
// and comes back.
#include "game/Game.h"

void UpdateBot(Game& game);
float AngleDelta(float current, float target);
