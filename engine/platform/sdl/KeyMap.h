#pragma once
// SDL reports keys by USB usage; the game reads PC keyboard scan codes
// (Escape 1, Return 28, the arrows 200 to 208 ...).
#include <cstdint>

#include <SDL_scancode.h>

namespace sdlplatform {

// 0 for keys a PC keyboard does not have.
uint8_t PcScanCode(SDL_Scancode scancode);

}  // namespace sdlplatform
