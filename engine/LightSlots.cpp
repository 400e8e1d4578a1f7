// The renderer's numbered light slots: handed out in order, kept between
// games, closed up when one is removed. The level's own lights are pinned,
// so that the renderer shades them whatever else is enabled; every game's
// flash takes a slot of its own, and those a game leaves on share the
// room the pins leave, newest first (platform::SelectShadingLights).
#include "engine/Zi3v.h"

int16_t Zi3v::AddLight(const LightRecord& light) {
    platform::Renderer& renderer = Required(Renderer);
    renderer.SetLight(NextLightIndex, light);
    renderer.EnableLight(NextLightIndex, true);
    return NextLightIndex++;
}

int16_t Zi3v::AddPinnedLight(const LightRecord& light) {
    const int16_t slot = AddLight(light);
    Required(Renderer).PinLight(slot, true);
    return slot;
}

// Each slot takes the light, the switch and the pin of the one above; the
// slot given up is left off and unpinned, so AddLight hands it out unpinned.
void Zi3v::RemoveLight(int16_t index) {
    platform::Renderer& renderer = Required(Renderer);
    for (int32_t slot = index; slot <= NextLightIndex - 2; ++slot) {
        renderer.SetLight(slot, renderer.GetLight(slot + 1));
        renderer.EnableLight(slot, renderer.IsLightEnabled(slot + 1));
        renderer.PinLight(slot, renderer.IsLightPinned(slot + 1));
    }
    renderer.EnableLight(NextLightIndex - 1, false);
    renderer.PinLight(NextLightIndex - 1, false);
    --NextLightIndex;
}

void Zi3v::UpdateLight(int16_t index, const LightRecord& light) { Required(Renderer).SetLight(index, light); }

void Zi3v::EnableLight(int16_t index, bool on) { Required(Renderer).EnableLight(index, on); }
