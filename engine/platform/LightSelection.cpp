/*
 * Picks the enabled light slots that shade, up to a cap: pinned slots first, from the lowest up,
 * then the highest unpinned ones in the room left. The result is in ascending slot order.
 */
#include "engine/platform/LightSelection.h"

#include <algorithm>

namespace platform {

ShadingLights SelectShadingLights(std::span<const LightSlotState> slots, int32_t cap) {
    cap = std::clamp(cap, 0, MAX_SHADING_LIGHTS);
    const auto slotCount = static_cast<int32_t>(slots.size());
    const auto At = [&](int32_t slot) { return slots[static_cast<size_t>(slot)]; };

    int32_t pinned = 0;
    for (int32_t slot = 0; slot < slotCount; ++slot) {
        if (At(slot).enabled && At(slot).pinned) {
            ++pinned;
        }
    }
    const int32_t keptPins = std::min(pinned, cap);

    // Walking down from the newest slot: the enabled unpinned slots from
    // `lowestFlash` up are the ones that fit into the room left.
    int32_t room = cap - keptPins;
    // Starts above every slot, so with no room left no unpinned slot passes.
    int32_t lowestFlash = slotCount;
    for (int32_t slot = slotCount - 1; slot >= 0 && room > 0; --slot) {
        if (At(slot).enabled && !At(slot).pinned) {
            lowestFlash = slot;
            --room;
        }
    }

    ShadingLights chosen;
    int32_t pinsTaken = 0;
    for (int32_t slot = 0; slot < slotCount; ++slot) {
        const LightSlotState state = At(slot);
        if (!state.enabled) {
            continue;
        }
        // With a cap of 3, pins in 0 and 1 and unpinned lights in 2 to 4, lowestFlash is 4 and
        // slots 0, 1 and 4 are chosen.
        if (state.pinned ? pinsTaken++ < keptPins : slot >= lowestFlash) {
            chosen.Add(slot);
        }
    }
    return chosen;
}

}  // namespace platform
