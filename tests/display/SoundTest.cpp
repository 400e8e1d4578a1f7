// Sound buffers on SDL2_mixer with SDL's dummy audio driver, which consumes
// sound in real time without a sound card.
#include <algorithm>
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

    TemporaryDirectory folder;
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

// A looping buffer sounds on past its end and its position wraps round:
// stopped after two and a half lengths it stands where the time played,
// taken modulo the length, puts it. The same buffer played once has
// stopped by then and starts over.
TEST_F(SoundTest, LoopingBufferGoesOnPastItsEndAndWrapsRound) {
    constexpr uint32_t LENGTH = BYTES_PER_SECOND / 10;
    using Clock = std::chrono::steady_clock;
    const auto milliseconds = [](Clock::duration duration) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
    };
    const auto buffer = Load(4410);
    const Clock::time_point beforePlay = Clock::now();
    buffer->Play(platform::SOUND_PLAY_LOOPING);
    const Clock::time_point afterPlay = Clock::now();
    Wait(250);
    EXPECT_TRUE(SoundIsPlaying(*buffer)) << "the looping buffer stopped at its end";
    const Clock::time_point beforeStop = Clock::now();
    buffer->Stop();
    const Clock::time_point afterStop = Clock::now();
    const uint32_t stopped = SoundPosition(*buffer);
    EXPECT_LT(stopped, LENGTH);

    // The time played lies between these two, give or take a millisecond
    // of the tick counter.
    const int64_t shortest = milliseconds(beforeStop - afterPlay) - 2;
    const int64_t longest = milliseconds(afterStop - beforePlay) + 2;
    ASSERT_LT(longest - shortest, 90) << "the machine is too slow to time the buffer";
    bool matches = false;
    for (int64_t played = shortest; played <= longest && !matches; ++played) {
        const uint32_t expected = static_cast<uint32_t>(played * BYTES_PER_SECOND / 1000 % LENGTH);
        const uint32_t distance = stopped > expected ? stopped - expected : expected - stopped;
        matches = std::min(distance, LENGTH - distance) <= 4 * 45;
    }
    EXPECT_TRUE(matches) << "stopped at byte " << stopped << " after " << shortest << " to " << longest
                         << " ms";

    const auto once = Load(4410);
    once->Play(0);
    Wait(250);
    EXPECT_FALSE(SoundIsPlaying(*once)) << "the buffer played once did not stop at its end";
    once->Stop();
    EXPECT_EQ(SoundPosition(*once), 0u);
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
