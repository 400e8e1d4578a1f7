/*
 * Drives two looping effects on one sound device; the volume outlives the device, while playing,
 * stopping or rewinding an effect that is not loaded throws through Required.
 */
#include "engine/Audio.h"

void EngineAudio::Open(platform::Platform& platform, const std::string& shootPath,
                       const std::string& walkPath) {
    device = platform.OpenSound();
    // A volume chosen before the device existed reaches it here, ahead of both loads.
    device->SetVolume(volume);
    shoot = device->LoadEffect(shootPath);
    walk = device->LoadEffect(walkPath);
}

void EngineAudio::Close() {
    walk.reset();
    shoot.reset();
    device.reset();
}

platform::SoundEffect& EngineAudio::Effect(GameSound sound) const {
    return Required(sound == GameSound::Shoot ? shoot : walk);
}

void EngineAudio::Play(GameSound sound) { Effect(sound).PlayLooping(); }

void EngineAudio::Stop(GameSound sound) { Effect(sound).Stop(); }

void EngineAudio::Rewind(GameSound sound) { Effect(sound).Rewind(); }

void EngineAudio::SetVolume(float share) {
    volume = share;
    if (device) {
        device->SetVolume(share);
    }
}
