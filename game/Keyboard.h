#pragma once
// The one test of a key used by the menu, the text screens and the
// movement.
#include <cstddef>

#include "engine/platform/Platform.h"

// A key is down when its state byte is not zero.
inline bool KeyDown(const platform::KeyboardState& keys, int code) {
    return keys[static_cast<size_t>(code)] != 0;
}
