/*
 * Builds a game's members from one engine, the bullet objects as MAX_EJECTED_BULLETS copies.
 */
#include "game/Game.h"

Game::Game(Zi3v& engine)
    : Engine(engine),
      Landscape(engine),
      WeaponPickup(engine),
      HeldWeapon(engine),
      BulletObjects(MAX_EJECTED_BULLETS, Zi3vObject(engine)),
      BotAnimation(engine),
      BloodEffect(engine) {}
