#pragma once
// Sound effects on SDL2_mixer, each on a channel of its own. SDL2_mixer has
// no play position, so the position is kept here from the time played, and
// playing from a position plays the wave rotated to start there: looping
// that is the same as looping the wave from that position.
#include <cstdint>
#include <memory>
#include <vector>

#include <SDL_mixer.h>

#include "engine/platform/Platform.h"

namespace sdlplatform {

// The opened audio device.
class MixerDevice {
public:
    MixerDevice();
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    int AllocateChannel();
    // Every channel's volume, those allocated later too.
    void SetVolume(float share);
    uint32_t BytesPerSecond() const { return bytesPerSecond; }
    uint32_t FrameSize() const { return frameSize; }

private:
    int channels = 0;
    int volume = MIX_MAX_VOLUME;
    uint32_t bytesPerSecond = 0;
    uint32_t frameSize = 0;
};

class MixerSoundEffect : public platform::SoundEffect {
public:
    MixerSoundEffect(std::shared_ptr<MixerDevice> device, const std::string& path);
    ~MixerSoundEffect() override;

    void PlayLooping() override;
    void Stop() override;
    void Rewind() override;
    // In bytes of the wave as the device plays it.
    uint32_t CurrentPosition() const;
    bool IsPlaying() const;

private:
    std::shared_ptr<MixerDevice> device;
    Mix_Chunk* wave = nullptr;
    int channel = 0;
    std::vector<uint8_t> rotated;
    Mix_Chunk playing{};
    uint32_t position = 0;
    bool started = false;
    uint64_t startTicks = 0;
    uint32_t startPosition = 0;
};

class MixerSound : public platform::Sound {
public:
    MixerSound();

    std::shared_ptr<platform::SoundEffect> LoadEffect(const std::string& path) override;
    void SetVolume(float share) override;

private:
    std::shared_ptr<MixerDevice> device;
};

}  // namespace sdlplatform
