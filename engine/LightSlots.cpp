// The 3D device's numbered light slots: handed out in order, kept between
// games, closed up when one is removed.
#include "engine/Zi3v.h"

int16_t Zi3v::AddLight(const LightRecord& light) {
    platform::Device& device = Required(Device);
    device.SetLight(NextLightIndex, light);
    device.LightEnable(NextLightIndex, true);
    return NextLightIndex++;
}

void Zi3v::RemoveLight(int16_t index) {
    platform::Device& device = Required(Device);
    for (int32_t slot = index; slot <= NextLightIndex - 2; ++slot) {
        device.SetLight(slot, device.GetLight(slot + 1));
        device.LightEnable(slot, device.GetLightEnable(slot + 1));
    }
    device.LightEnable(NextLightIndex - 1, false);
    --NextLightIndex;
}

void Zi3v::UpdateLight(int16_t index, const LightRecord& light) { Required(Device).SetLight(index, light); }

void Zi3v::EnableLight(int16_t index, bool on) { Required(Device).LightEnable(index, on); }
