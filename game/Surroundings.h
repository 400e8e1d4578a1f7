#pragma once
// What the player's walk and weapon meet around the player: the level's
// walls and obstacles, and the bot. Both are read only; what the weapon does
// to the bot comes back as its outcome (Weapon.h).
struct Bot;
struct Level;

struct Surroundings {
    const Level& level;
    const Bot& bot;
};
