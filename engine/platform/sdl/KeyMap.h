#pragma once
// SDL reports keys by USB usage; the game reads PC keyboard scan codes
// (Escape 1, Return 28, the arrows 200 to 208 ...).
#include <cstdint>

#include <SDL_mouse.h>
#include <SDL_scancode.h>

namespace sdlplatform {

// 0 for keys a PC keyboard does not have.
uint8_t PcScanCode(SDL_Scancode scancode);
// SDL numbers left 1, middle 2, right 3, the side buttons 4 and 5; the
// game counts left 0, right 1, middle 2, first side button 3, and the
// player's options name them Mouse1 to Mouse5 in the game's order. -1 for
// buttons beyond those.
int MouseButtonIndex(uint8_t sdlButton);

}  // namespace sdlplatform
