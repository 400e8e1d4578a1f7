// Sound buffers on SDL2_mixer with SDL's dummy audio driver, which consumes
// sound in real time without a sound card.
#include <chrono>
#include <fstream>
#include <thread>

#include "DisplayFixture.h"
#include "engine/platform/sdl/SdlPlatform.h"

using namespace displaytest;
using sdlplatform::testing::SoundIsPlaying;
using sdlplatform::testing::SoundPosition;

namespace {

// 44100 frames of 4 bytes.
constexpr uint32_t BYTES_PER_SECOND = 176400;

void Wait(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        platform = CreateSdlPlatform(folder.Path().string());
        sound = platform->CreateSound();
        sound->SetCooperativeLevel(platform::SOUND_COOP_NORMAL);
    }

    std::shared_ptr<platform::SoundBuffer> Load(int32_t frames) {
        const auto path = folder.Path() / "Tone.wav";
        WriteWave(path, frames, [](int32_t frame) { return static_cast<int16_t>(frame % 100 * 300); });
        return sound->CreateSoundBufferFromFile(path.string());
    }

    TempFolder folder;
    std::unique_ptr<platform::Platform> platform;
    std::shared_ptr<platform::Sound> sound;
};

TEST_F(SoundTest, StopKeepsThePositionPlayResumesThereAndRewindStartsOver) {
    const auto buffer = Load(44100);
    buffer->Play(platform::SOUND_PLAY_LOOPING);
    EXPECT_TRUE(SoundIsPlaying(*buffer));
    Wait(200);
    buffer->Stop();
    EXPECT_FALSE(SoundIsPlaying(*buffer));
    const uint32_t stopped = SoundPosition(*buffer);
    EXPECT_GT(stopped, BYTES_PER_SECOND / 10);
    EXPECT_LT(stopped, BYTES_PER_SECOND / 2);

    Wait(100);
    EXPECT_EQ(SoundPosition(*buffer), stopped);

    buffer->Play(platform::SOUND_PLAY_LOOPING);
    Wait(100);
    // Playing again goes on without restarting.
    buffer->Play(platform::SOUND_PLAY_LOOPING);
    EXPECT_GT(SoundPosition(*buffer), stopped + BYTES_PER_SECOND / 20);

    buffer->Stop();
    buffer->SetCurrentPosition(0);
    EXPECT_EQ(SoundPosition(*buffer), 0u);
    buffer->Play(platform::SOUND_PLAY_LOOPING);
    EXPECT_LT(SoundPosition(*buffer), BYTES_PER_SECOND / 20);
    EXPECT_TRUE(SoundIsPlaying(*buffer));
}

TEST_F(SoundTest, LoopingBufferGoesOnPastItsEnd) {
    const auto buffer = Load(4410);
    buffer->Play(platform::SOUND_PLAY_LOOPING);
    Wait(250);
    EXPECT_TRUE(SoundIsPlaying(*buffer));
    EXPECT_LT(SoundPosition(*buffer), BYTES_PER_SECOND / 10);
}

TEST_F(SoundTest, MissingOrBrokenWaveFileIsRefused) {
    const auto broken = folder.Path() / "Broken.wav";
    std::ofstream(broken) << "RIFF but nothing else";
    for (const auto& path : {folder.Path() / "Missing.wav", broken}) {
        EXPECT_THROW(sound->CreateSoundBufferFromFile(path.string()), platform::PlatformError) << path;
    }
}

TEST_F(SoundTest, PositionOutsideTheSoundIsRefused) {
    const auto buffer = Load(100);
    EXPECT_THROW(buffer->SetCurrentPosition(400), platform::PlatformError);
    EXPECT_THROW(buffer->SetCurrentPosition(-4), platform::PlatformError);
}

}  // namespace
