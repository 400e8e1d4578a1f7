// The renderer's numbered light slots: handed out in order, kept between
// games, closed up when one is removed. The level's own lights are pinned,
// so that the renderer shades them whatever else is enabled; every game's
// flash takes a slot of its own, and those a game leaves on share the
// room the pins leave, newest first (platform::SelectShadingLights).
#include "engine/Renderer.h"

LightHandle EngineRenderer::AddLight(const LightRecord& light) {
    platform::Renderer& backend = Backend();
    backend.SetLight(nextLight, light);
    backend.EnableLight(nextLight, true);
    return nextLight++;
}

LightHandle EngineRenderer::AddPinnedLight(const LightRecord& light) {
    const LightHandle slot = AddLight(light);
    Backend().PinLight(slot, true);
    return slot;
}

// Each slot takes the light, the switch and the pin of the one above; the
// slot given up is left off and unpinned, so AddLight hands it out unpinned.
void EngineRenderer::RemoveLight(LightHandle light) {
    platform::Renderer& backend = Backend();
    for (int32_t slot = light; slot <= nextLight - 2; ++slot) {
        backend.SetLight(slot, backend.GetLight(slot + 1));
        backend.EnableLight(slot, backend.IsLightEnabled(slot + 1));
        backend.PinLight(slot, backend.IsLightPinned(slot + 1));
    }
    backend.EnableLight(nextLight - 1, false);
    backend.PinLight(nextLight - 1, false);
    --nextLight;
}

void EngineRenderer::UpdateLight(LightHandle light, const LightRecord& record) {
    Backend().SetLight(light, record);
}

void EngineRenderer::EnableLight(LightHandle light, bool on) { Backend().EnableLight(light, on); }
