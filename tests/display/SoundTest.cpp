// Sound effects on SDL2_mixer with SDL's dummy audio driver, which consumes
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
        sound = platform->OpenSound();
    }

    std::shared_ptr<platform::SoundEffect> Load(int32_t frames) {
        const auto path = folder.Path() / "Tone.wav";
        WriteWave(path, frames, [](int32_t frame) { return static_cast<int16_t>(frame % 100 * 300); });
        return sound->LoadEffect(path.string());
    }

    TemporaryDirectory folder;
    std::unique_ptr<platform::Platform> platform;
    std::shared_ptr<platform::Sound> sound;
};

TEST_F(SoundTest, StopKeepsThePositionPlayResumesThereAndRewindStartsOver) {
    const auto effect = Load(44100);
    effect->PlayLooping();
    EXPECT_TRUE(SoundIsPlaying(*effect));
    Wait(200);
    effect->Stop();
    EXPECT_FALSE(SoundIsPlaying(*effect));
    const uint32_t stopped = SoundPosition(*effect);
    EXPECT_GT(stopped, BYTES_PER_SECOND / 10);
    EXPECT_LT(stopped, BYTES_PER_SECOND / 2);

    Wait(100);
    EXPECT_EQ(SoundPosition(*effect), stopped);

    effect->PlayLooping();
    Wait(100);
    // Playing again goes on without restarting.
    effect->PlayLooping();
    EXPECT_GT(SoundPosition(*effect), stopped + BYTES_PER_SECOND / 20);

    effect->Stop();
    effect->Rewind();
    EXPECT_EQ(SoundPosition(*effect), 0u);
    effect->PlayLooping();
    EXPECT_LT(SoundPosition(*effect), BYTES_PER_SECOND / 20);
    EXPECT_TRUE(SoundIsPlaying(*effect));
}

// A looping effect sounds on past its end and its position wraps round:
// stopped after two and a half lengths it stands where the time played,
// taken modulo the length, puts it.
TEST_F(SoundTest, LoopingEffectGoesOnPastItsEndAndWrapsRound) {
    constexpr uint32_t LENGTH = BYTES_PER_SECOND / 10;
    using Clock = std::chrono::steady_clock;
    const auto milliseconds = [](Clock::duration duration) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
    };
    const auto effect = Load(4410);
    const Clock::time_point beforePlay = Clock::now();
    effect->PlayLooping();
    const Clock::time_point afterPlay = Clock::now();
    Wait(250);
    EXPECT_TRUE(SoundIsPlaying(*effect)) << "the looping effect stopped at its end";
    const Clock::time_point beforeStop = Clock::now();
    effect->Stop();
    const Clock::time_point afterStop = Clock::now();
    const uint32_t stopped = SoundPosition(*effect);
    EXPECT_LT(stopped, LENGTH);

    // The time played lies between these two, give or take a millisecond
    // of the tick counter.
    const int64_t shortest = milliseconds(beforeStop - afterPlay) - 2;
    const int64_t longest = milliseconds(afterStop - beforePlay) + 2;
    ASSERT_LT(longest - shortest, 90) << "the machine is too slow to time the effect";
    bool matches = false;
    for (int64_t played = shortest; played <= longest && !matches; ++played) {
        const uint32_t expected = static_cast<uint32_t>(played * BYTES_PER_SECOND / 1000 % LENGTH);
        const uint32_t distance = stopped > expected ? stopped - expected : expected - stopped;
        matches = std::min(distance, LENGTH - distance) <= 4 * 45;
    }
    EXPECT_TRUE(matches) << "stopped at byte " << stopped << " after " << shortest << " to " << longest
                         << " ms";
}

// Rewinding a playing effect goes on playing from the start.
TEST_F(SoundTest, RewindWhilePlayingStartsOverAndPlaysOn) {
    const auto effect = Load(44100);
    effect->PlayLooping();
    Wait(200);
    effect->Rewind();
    EXPECT_TRUE(SoundIsPlaying(*effect));
    EXPECT_LT(SoundPosition(*effect), BYTES_PER_SECOND / 20);
}

TEST_F(SoundTest, MissingOrBrokenWaveFileIsRefused) {
    const auto broken = folder.Path() / "Broken.wav";
    std::ofstream(broken) << "RIFF but nothing else";
    for (const auto& path : {folder.Path() / "Missing.wav", broken}) {
        EXPECT_THROW(sound->LoadEffect(path.string()), platform::PlatformError) << path;
    }
}

}  // namespace
