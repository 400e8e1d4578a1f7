/*
 * Plays looping sound effects through SDL2_mixer. MixerSound opens one MixerDevice and shares it
 * with each effect it loads, so the device stays open until the last of them is gone. An effect
 * takes its own channel and works out its position from the time played, which lets Stop remember
 * where it was and PlayLooping resume there.
 */
#include "engine/platform/sdl/MixerSound.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

using namespace platform;

namespace sdlplatform {

namespace {

constexpr int SAMPLE_RATE = 44100;
constexpr int OUTPUT_CHANNELS = 2;
constexpr int CHUNK_FRAMES = 1024;

[[noreturn]] void Refuse(const std::string& what) { throw PlatformError(what + ": " + Mix_GetError()); }

}  // namespace

MixerDevice::MixerDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw PlatformError(std::string("no audio: ") + SDL_GetError());
    }
    if (Mix_OpenAudio(SAMPLE_RATE, AUDIO_S16SYS, OUTPUT_CHANNELS, CHUNK_FRAMES) != 0) {
        // The message is copied before the clean-up, which could replace SDL's stored error.
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw PlatformError("the audio device could not be opened: " + reason);
    }
    int frequency = 0;
    uint16_t format = 0;
    int outputChannels = 0;
    // The device may run in another format than requested, so sizes come from what was opened. For
    // 16-bit stereo at 44100 Hz a frame is 4 bytes and a second 176400.
    Mix_QuerySpec(&frequency, &format, &outputChannels);
    frameSize = static_cast<uint32_t>(SDL_AUDIO_BITSIZE(format) / 8 * outputChannels);
    bytesPerSecond = static_cast<uint32_t>(frequency) * frameSize;
    // Dropping the mixer's default channels makes AllocateChannel's numbers start at 0.
    Mix_AllocateChannels(0);
}

MixerDevice::~MixerDevice() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerDevice::AllocateChannel() {
    ++channels;
    Mix_AllocateChannels(channels);
    Mix_Volume(channels - 1, volume);
    return channels - 1;
}

void MixerDevice::SetVolume(float share) {
    volume = static_cast<int>(std::lround(std::clamp(share, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    Mix_Volume(-1, volume);
}

MixerSoundEffect::MixerSoundEffect(std::shared_ptr<MixerDevice> device, const std::string& path)
    : device(std::move(device)) {
    wave = Mix_LoadWAV(path.c_str());
    if (!wave) {
        Refuse("wave file " + path + " could not be loaded");
    }
    // A wave shorter than one frame is refused, which also keeps the modulo by alen in
    // CurrentPosition from dividing by zero. The chunk is freed by hand because a throwing
    // constructor never reaches the destructor.
    if (wave->alen < this->device->FrameSize()) {
        Mix_FreeChunk(wave);
        throw PlatformError("wave file " + path + " holds no sound");
    }
    channel = this->device->AllocateChannel();
    rotated.resize(wave->alen);
    // The chunk starts zeroed, and a volume of 0 would play silence.
    playing.volume = wave->volume;
}

MixerSoundEffect::~MixerSoundEffect() {
    // The channel must stop first, since the mixer reads from the rotated buffer while it plays.
    Mix_HaltChannel(channel);
    Mix_FreeChunk(wave);
}

uint32_t MixerSoundEffect::CurrentPosition() const {
    if (!started) {
        return position;
    }
    // Rounding down to a whole frame keeps the channels in step: with 4-byte frames at 176400
    // bytes a second, 15 ms is 2646 bytes and counts as 2644.
    const uint64_t elapsed = (SDL_GetTicks64() - startTicks) * device->BytesPerSecond() / 1000;
    return static_cast<uint32_t>((startPosition + elapsed - elapsed % device->FrameSize()) % wave->alen);
}

bool MixerSoundEffect::IsPlaying() const { return started && Mix_Playing(channel) != 0; }

void MixerSoundEffect::PlayLooping() {
    if (started) {
        return;
    }
    // The part from position to the end goes first, then the part before it: 8 bytes at position 4
    // play as 4 to 7, then 0 to 3.
    std::memcpy(rotated.data(), wave->abuf + position, wave->alen - position);
    std::memcpy(rotated.data() + (wave->alen - position), wave->abuf, position);
    playing.abuf = rotated.data();
    playing.alen = wave->alen;
    if (Mix_PlayChannel(channel, &playing, -1) < 0) {
        Refuse("the sound could not be played");
    }
    startPosition = position;
    startTicks = SDL_GetTicks64();
    started = true;
}

void MixerSoundEffect::Stop() {
    if (!started) {
        return;
    }
    // The position must be taken while started is still true; afterwards CurrentPosition just
    // returns the stored value.
    position = CurrentPosition();
    Mix_HaltChannel(channel);
    started = false;
}

void MixerSoundEffect::Rewind() {
    const bool wasPlaying = started;
    Stop();
    position = 0;
    if (wasPlaying) {
        PlayLooping();
    }
}

MixerSound::MixerSound() : device(std::make_shared<MixerDevice>()) {}

void MixerSound::SetVolume(float share) { device->SetVolume(share); }

std::shared_ptr<SoundEffect> MixerSound::LoadEffect(const std::string& path) {
    return std::make_shared<MixerSoundEffect>(device, path);
}

}  // namespace sdlplatform
