// The renderer's numbered light slots: handed out in order, kept between
// games, closed up when one is removed.
#include "engine/Renderer.h"

LightHandle EngineRenderer::AddLight(const LightRecord& light) {
    platform::Renderer& backend = Backend();
    backend.SetLight(nextLight, light);
    backend.EnableLight(nextLight, true);
    return nextLight++;
}

void EngineRenderer::RemoveLight(LightHandle light) {
    platform::Renderer& backend = Backend();
    for (int32_t slot = light; slot <= nextLight - 2; ++slot) {
        backend.SetLight(slot, backend.GetLight(slot + 1));
        backend.EnableLight(slot, backend.IsLightEnabled(slot + 1));
    }
    backend.EnableLight(nextLight - 1, false);
    --nextLight;
}

void EngineRenderer::UpdateLight(LightHandle light, const LightRecord& record) {
    Backend().SetLight(light, record);
}

void EngineRenderer::EnableLight(LightHandle light, bool on) { Backend().EnableLight(light, on); }
