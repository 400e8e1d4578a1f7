#pragma once
// What a renderer refuses of its light slots, one table for both backends,
// so that the in-memory one refuses exactly what the real one does: a
// negative slot anywhere, the light of a slot never set, the switches of a
// slot above every slot used. A slot is used once it is set, switched or
// pinned; the slots below it exist, unset, off and unpinned.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/platform/Platform.h"

namespace lightslots {

struct SlotCall {
    const char* name;
    std::function<void(platform::Renderer&)> call;
    bool refused;
};

// In order on one renderer whose only slot used is 2, switched on: the
// calls that use a slot come last, as they change what the others meet.
inline std::vector<SlotCall> SlotCalls() {
    using platform::Renderer;
    return {
        {"SetLight(-1)", [](Renderer& r) { r.SetLight(-1, LightRecord{}); }, true},
        {"EnableLight(-1)", [](Renderer& r) { r.EnableLight(-1, true); }, true},
        {"PinLight(-1)", [](Renderer& r) { r.PinLight(-1, true); }, true},
        {"GetLight(-1)", [](Renderer& r) { r.GetLight(-1); }, true},
        {"IsLightEnabled(-1)", [](Renderer& r) { r.IsLightEnabled(-1); }, true},
        {"IsLightPinned(-1)", [](Renderer& r) { r.IsLightPinned(-1); }, true},
        {"GetLight of the switched slot, never set", [](Renderer& r) { r.GetLight(2); }, true},
        {"GetLight of a slot below it", [](Renderer& r) { r.GetLight(1); }, true},
        {"GetLight of a slot above it", [](Renderer& r) { r.GetLight(3); }, true},
        {"IsLightEnabled of a slot below it", [](Renderer& r) { r.IsLightEnabled(1); }, false},
        {"IsLightPinned of a slot below it", [](Renderer& r) { r.IsLightPinned(0); }, false},
        {"IsLightEnabled of a slot above it", [](Renderer& r) { r.IsLightEnabled(3); }, true},
        {"IsLightPinned of a slot above it", [](Renderer& r) { r.IsLightPinned(3); }, true},
        {"SetLight far above every slot", [](Renderer& r) { r.SetLight(200, LightRecord{}); }, false},
        {"GetLight of the slot just set", [](Renderer& r) { r.GetLight(200); }, false},
        {"IsLightEnabled of a slot below that", [](Renderer& r) { r.IsLightEnabled(150); }, false},
        {"PinLight above every slot", [](Renderer& r) { r.PinLight(300, true); }, false},
        {"IsLightPinned of the slot just pinned", [](Renderer& r) { r.IsLightPinned(300); }, false},
        {"EnableLight above every slot", [](Renderer& r) { r.EnableLight(400, true); }, false},
    };
}

inline void ExpectSlotRefusals(platform::Renderer& renderer) {
    renderer.EnableLight(2, true);
    for (const SlotCall& c : SlotCalls()) {
        SCOPED_TRACE(c.name);
        if (c.refused) {
            EXPECT_THROW(c.call(renderer), platform::PlatformError);
        } else {
            EXPECT_NO_THROW(c.call(renderer));
        }
    }
}

}  // namespace lightslots
