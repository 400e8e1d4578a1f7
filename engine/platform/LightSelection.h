#pragma once
// Which of the renderer's numbered light slots shade a draw. Every game
// takes one more slot for its muzzle flash, and a flash can be left enabled
// when its game ends, so a long session piles up enabled slots, more than a
// draw can be shaded by. The rule, the same in every backend and in the
// benchmark's raw replay:
//   - disabled slots never shade;
//   - every enabled pinned slot shades (the level's own lights, pinned when
//     the level registers them); should the pins alone pass the cap, the
//     lowest-numbered ones are kept;
//   - the enabled unpinned slots (the current game's flash and the stale
//     flashes of earlier games) share the room the pins leave, newest first:
//     the highest slot numbers were registered last, so the current flash is
//     always among them.
// Pure: no platform calls, so the unit tests feed it tables.
#include <array>
#include <cstdint>
#include <span>

namespace platform {

// The most lights a draw is shaded by.
inline constexpr int32_t MAX_SHADING_LIGHTS = 64;

// A light slot's two switches.
struct LightSlotState {
    bool enabled = false;
    bool pinned = false;
};

// The chosen slot numbers, rising; held in place, so choosing in every
// frame allocates nothing.
class ShadingLights {
public:
    void Add(int32_t slot) { slots[static_cast<size_t>(count++)] = slot; }
    int32_t Count() const { return count; }
    const int32_t* begin() const { return slots.data(); }
    const int32_t* end() const { return slots.data() + count; }

private:
    std::array<int32_t, MAX_SHADING_LIGHTS> slots{};
    int32_t count = 0;
};

// The slots (indexed by slot number) that shade under the rule above, at
// most `cap` of them; a cap above MAX_SHADING_LIGHTS counts as that.
ShadingLights SelectShadingLights(std::span<const LightSlotState> slots, int32_t cap = MAX_SHADING_LIGHTS);

}  // namespace platform
