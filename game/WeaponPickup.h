#pragma once
// The weapon lying in the level: it spins, can be taken once it has been
// back for a moment, and then moves to a new free spot.
#include "engine/platform/Platform.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/Round.h"
#include "game/Weapon.h"

// Seconds after it was taken that the pickup is back. A game starts with
// the timer at exactly this, so the pickup shows from the first frame and
// can be taken once the first spin has moved the timer past it.
inline constexpr float PICKUP_DELAY = 20.0f;

// Drawn from the moment the delay is up.
inline bool PickupShown(float pickupTimer) { return pickupTimer >= PICKUP_DELAY; }
// Taken only once the timer is past the delay.
inline bool PickupTakeable(float pickupTimer) { return pickupTimer > PICKUP_DELAY; }

// Takes the pickup when it is back and within reach.
void TakePickup(Weapon& weapon, const Player& player, const Level& level, platform::RandomSource& random);
void SpinWeaponPickup(Weapon& weapon, const Round& round);
