// Mouse button 0 starts and stops firing. The shot itself is traced by the
// next UpdateWeapon, one frame after the press.
#include "game/Weapon.h"
#include "game/WeaponSteps.h"

void FireButton(Game& game, const platform::MouseState& mouse) {
    if (game.WeaponState != WEAPON_READY && game.WeaponState != WEAPON_FIRING) {
        return;
    }
    const bool pressed = mouse.buttons[0] != 0;
    if (pressed && game.WeaponState == WEAPON_READY) {
        game.WeaponState = WEAPON_FIRING;
        platform::SoundBuffer& shoot = Required(game.Engine.ShootSound);
        shoot.SetCurrentPosition(0);
        shoot.Play(platform::SOUND_PLAY_LOOPING);
    } else if (!pressed) {
        game.WeaponState = WEAPON_READY;
        CalmWeapon(game);
        Required(game.Engine.ShootSound).Stop();
    }
}
