#pragma once
// The game's two sound effects as the engine plays them.
#include <memory>
#include <string>

#include "engine/platform/Platform.h"

enum class GameSound { Shoot, Walk };

// Every operation before the sound is loaded, and every refused call,
// throws.
class EngineAudio {
public:
    // Opens the sound device and loads the shot, then the footsteps.
    void Open(platform::Platform& platform, const std::string& shootPath, const std::string& walkPath);
    void Close();

    // Plays from where the sound stands, looping; a playing sound goes on
    // undisturbed.
    void Play(GameSound sound);
    // Stops and keeps the position.
    void Stop(GameSound sound);
    void Rewind(GameSound sound);
    // The player's volume from 0 to 1, kept and handed to the sound device
    // now and whenever it opens. Never throws.
    void SetVolume(float share);

private:
    platform::SoundEffect& Effect(GameSound sound) const;

    std::shared_ptr<platform::Sound> device;
    std::shared_ptr<platform::SoundEffect> shoot;
    std::shared_ptr<platform::SoundEffect> walk;
    float volume = 1.0f;
};
