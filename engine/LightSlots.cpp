// The renderer's numbered light slots: handed out in order, kept between
// games, closed up when one is removed.
#include "engine/Zi3v.h"

int16_t Zi3v::AddLight(const LightRecord& light) {
    platform::Renderer& renderer = Required(Renderer);
    renderer.SetLight(NextLightIndex, light);
    renderer.EnableLight(NextLightIndex, true);
    return NextLightIndex++;
}

void Zi3v::RemoveLight(int16_t index) {
    platform::Renderer& renderer = Required(Renderer);
    for (int32_t slot = index; slot <= NextLightIndex - 2; ++slot) {
        renderer.SetLight(slot, renderer.GetLight(slot + 1));
        renderer.EnableLight(slot, renderer.IsLightEnabled(slot + 1));
    }
    renderer.EnableLight(NextLightIndex - 1, false);
    --NextLightIndex;
}

void Zi3v::UpdateLight(int16_t index, const LightRecord& light) { Required(Renderer).SetLight(index, light); }

void Zi3v::EnableLight(int16_t index, bool on) { Required(Renderer).EnableLight(index, on); }
