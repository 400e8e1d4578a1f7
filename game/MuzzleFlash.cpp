// The muzzle flash: the held weapon's own light, moved to the weapon and
// switched on every other frame while firing.
#include "game/WeaponSteps.h"

LightRecord HeldWeaponLight(const Game& game) {
    if (game.HeldWeapon.LightCount < 1) {
        throw ContentError("the held weapon mesh has no light for the muzzle flash");
    }
    return game.HeldWeapon.GetLight(0);
}

void CalmWeapon(Game& game) {
    game.Engine.EnableLight(game.FlashLight, false);
    game.EyePos.y = EYE_HEIGHT;
}
