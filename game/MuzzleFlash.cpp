// The muzzle flash: the held weapon's own light, moved to the weapon and
// switched on every other frame while firing.
#include "game/MuzzleFlash.h"

LightRecord HeldWeaponLight(const Weapon& weapon) {
    if (weapon.HeldMesh.LightCount() < 1) {
        throw ContentError("the held weapon mesh has no light for the muzzle flash");
    }
    return weapon.HeldMesh.GetLight(0);
}

LightRecord DimmedLight(LightRecord light, float strength) {
    for (ColorValue* colour : {&light.diffuse, &light.specular, &light.ambient}) {
        colour->r *= strength;
        colour->g *= strength;
        colour->b *= strength;
    }
    return light;
}

void CalmWeapon(const Weapon& weapon, Player& player, Zi3v& engine) {
    engine.Renderer().EnableLight(weapon.FlashLight, false);
    player.Eye.y = EYE_HEIGHT;
}
