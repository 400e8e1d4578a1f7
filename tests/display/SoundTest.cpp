// Sound effects on SDL2_mixer with SDL's dummy audio driver, which consumes
// sound in real time without a sound card. What an effect plays is judged
// by what the mixer hands to the audio device: every frame of the test
// waves carries its own frame number, so the mixed output tells which part
// of the wave sounded, and in which order, whatever the speed of the
// machine. Waits run until the output shows what is awaited or a deadline
// passes; no check depends on how long a wait took.
#include <SDL_mixer.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "DisplayFixture.h"
#include "engine/platform/sdl/SdlPlatform.h"

using namespace displaytest;
using sdlplatform::testing::SoundIsPlaying;
using sdlplatform::testing::SoundPosition;

namespace {

constexpr uint32_t BYTES_PER_FRAME = 4;
constexpr int32_t SILENCE = -1;
// Frame numbers are spread over both channels: the left one counts within
// a block, the right one counts blocks, each from 1 so that no frame of a
// wave is silent.
constexpr int32_t BLOCK = 30000;

int16_t LeftOf(int32_t frame) { return static_cast<int16_t>(frame % BLOCK + 1); }
int16_t RightOf(int32_t frame) { return static_cast<int16_t>(frame / BLOCK + 1); }

// The frames of the test wave that sounded, in the order the mixer sent
// them, with SILENCE where nothing sounded.
using Sent = std::vector<int32_t>;

// The frames that sounded, silence left out.
Sent Sounded(const Sent& sent) {
    Sent sounded;
    for (const int32_t frame : sent) {
        if (frame != SILENCE) {
            sounded.push_back(frame);
        }
    }
    return sounded;
}

// How often the sounded frames run from the wave's last frame straight on
// to its first.
int Wraps(const Sent& sounded, int32_t frames) {
    int wraps = 0;
    for (size_t i = 1; i < sounded.size(); ++i) {
        wraps += sounded[i - 1] == frames - 1 && sounded[i] == 0;
    }
    return wraps;
}

// The first place where a sounded frame does not follow the one before
// (the wave's last frame followed by its first counts as following, since
// the effects loop), or -1 when every frame follows.
int64_t FirstBreak(const Sent& sounded, int32_t frames) {
    for (size_t i = 1; i < sounded.size(); ++i) {
        const int32_t next = sounded[i - 1] + 1;
        if (sounded[i] != next && !(next == frames && sounded[i] == 0)) {
            return static_cast<int64_t>(i);
        }
    }
    return -1;
}

// Records what the mixer hands to the audio device, from the audio thread.
class MixerOutput {
public:
    MixerOutput() { Mix_SetPostMix(&MixerOutput::Record, this); }
    ~MixerOutput() { Mix_SetPostMix(nullptr, nullptr); }
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    // Where the output stands now; a mark taken before a call sees all
    // that the mixer sent after it.
    size_t Mark() const {
        std::lock_guard<std::mutex> lock(mutex);
        return sent.size();
    }

    Sent Since(size_t mark) const {
        std::lock_guard<std::mutex> lock(mutex);
        return Sent(sent.begin() + static_cast<std::ptrdiff_t>(mark), sent.end());
    }

    // Waits until what was sent since the mark satisfies `done`, for at
    // most ten seconds of real time; false when it never did.
    bool WaitFor(size_t mark, const std::function<bool(const Sent&)>& done) const {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(10), [&] {
            return done(Sent(sent.begin() + static_cast<std::ptrdiff_t>(mark), sent.end()));
        });
    }

private:
    static void SDLCALL Record(void* self, Uint8* stream, int length) {
        auto& output = *static_cast<MixerOutput*>(self);
        const auto* samples = reinterpret_cast<const int16_t*>(stream);
        {
            std::lock_guard<std::mutex> lock(output.mutex);
            for (int frame = 0; frame < length / static_cast<int>(BYTES_PER_FRAME); ++frame) {
                const int16_t left = samples[2 * frame];
                const int16_t right = samples[2 * frame + 1];
                output.sent.push_back(left == 0 && right == 0 ? SILENCE : (right - 1) * BLOCK + (left - 1));
            }
        }
        output.arrived.notify_all();
    }

    mutable std::mutex mutex;
    mutable std::condition_variable arrived;
    Sent sent;
};

// Waits until done() holds, for at most ten seconds of real time.
bool Eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        platform = CreateSdlPlatform(folder.Path().string());
        sound = platform->OpenSound();
        output = std::make_unique<MixerOutput>();
    }

    void TearDown() override { output.reset(); }

    // A wave whose every frame carries its frame number.
    std::shared_ptr<platform::SoundEffect> Load(int32_t frames) {
        const auto path = folder.Path() / "Count.wav";
        WriteWave(path, frames, LeftOf, RightOf);
        return sound->LoadEffect(path.string());
    }

    // Plays the effect and waits until `frames` frames of it have sounded;
    // returns those frames.
    Sent PlayAndHear(platform::SoundEffect& effect, size_t frames) {
        const size_t mark = output->Mark();
        effect.PlayLooping();
        EXPECT_TRUE(output->WaitFor(mark, [&](const Sent& sent) { return Sounded(sent).size() >= frames; }))
            << "the mixer did not send " << frames << " frames of the sound";
        return Sounded(output->Since(mark));
    }

    TemporaryDirectory folder;
    std::unique_ptr<platform::Platform> platform;
    std::shared_ptr<platform::Sound> sound;
    std::unique_ptr<MixerOutput> output;
};

TEST_F(SoundTest, StopKeepsThePositionPlayResumesThereAndRewindStartsOver) {
    // Five seconds: no wait here comes near the end.
    constexpr int32_t FRAMES = 5 * 44100;
    const auto effect = Load(FRAMES);

    const Sent first = PlayAndHear(*effect, 8820);
    EXPECT_TRUE(SoundIsPlaying(*effect));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), 0) << "the sound did not start at its beginning";
    EXPECT_EQ(FirstBreak(first, FRAMES), -1) << "the sound skipped";
    effect->Stop();
    EXPECT_FALSE(SoundIsPlaying(*effect));
    const uint32_t stopped = SoundPosition(*effect);
    EXPECT_EQ(stopped % BYTES_PER_FRAME, 0u);
    EXPECT_LT(stopped, FRAMES * BYTES_PER_FRAME);
    // The mixer sends at most a few blocks of 1024 frames before their
    // time: the position, which counts the time played, cannot lie far
    // behind the frames already sent.
    const size_t sentFrames = Sounded(output->Since(0)).size();
    EXPECT_GE(stopped / BYTES_PER_FRAME + 4096, sentFrames * 95 / 100)
        << "stopped at frame " << stopped / BYTES_PER_FRAME << " after " << sentFrames << " frames sounded";

    // Stopped, it stands still while the mixer goes on sending silence.
    const size_t quiet = output->Mark();
    ASSERT_TRUE(output->WaitFor(quiet, [](const Sent& sent) { return sent.size() >= 4096; }));
    EXPECT_TRUE(Sounded(output->Since(quiet)).empty()) << "the stopped effect went on sounding";
    EXPECT_EQ(SoundPosition(*effect), stopped);

    // Played again, it sounds on from where it stopped.
    const size_t resumed = output->Mark();
    effect->PlayLooping();
    ASSERT_TRUE(output->WaitFor(resumed, [](const Sent& sent) { return Sounded(sent).size() >= 2048; }));
    // Playing while it plays goes on without starting over.
    effect->PlayLooping();
    ASSERT_TRUE(output->WaitFor(resumed, [](const Sent& sent) { return Sounded(sent).size() >= 8192; }));
    const Sent again = Sounded(output->Since(resumed));
    EXPECT_EQ(again.front(), static_cast<int32_t>(stopped / BYTES_PER_FRAME));
    EXPECT_EQ(FirstBreak(again, FRAMES), -1) << "the sound started over or skipped";

    // Rewound when stopped, it starts from its first frame.
    effect->Stop();
    effect->Rewind();
    EXPECT_EQ(SoundPosition(*effect), 0u);
    const Sent rewound = PlayAndHear(*effect, 1024);
    EXPECT_TRUE(SoundIsPlaying(*effect));
    ASSERT_FALSE(rewound.empty());
    EXPECT_EQ(rewound.front(), 0);
}

// Rewound while it plays, the effect sounds on from its first frame: the
// frames sent run on up to some frame and then from the first again,
// without a stop.
TEST_F(SoundTest, RewindWhilePlayingStartsOverAndPlaysOn) {
    constexpr int32_t FRAMES = 5 * 44100;
    const auto effect = Load(FRAMES);
    const size_t start = output->Mark();
    PlayAndHear(*effect, 8820);
    effect->Rewind();
    EXPECT_TRUE(SoundIsPlaying(*effect));
    const auto soundsOnAfterARestart = [](const Sent& sent) {
        const Sent sounded = Sounded(sent);
        const int64_t restart = FirstBreak(sounded, FRAMES);
        return restart >= 0 && sounded.size() >= static_cast<size_t>(restart) + 4096;
    };
    ASSERT_TRUE(output->WaitFor(start, soundsOnAfterARestart)) << "the rewound effect did not sound on";
    const Sent sounded = Sounded(output->Since(start));
    const int64_t restart = FirstBreak(sounded, FRAMES);
    EXPECT_GE(sounded[static_cast<size_t>(restart) - 1], 8820 - 1)
        << "the effect was cut short before the rewind";
    EXPECT_EQ(sounded[static_cast<size_t>(restart)], 0)
        << "the rewound effect did not start from its first frame";
    const Sent after(sounded.begin() + restart, sounded.end());
    EXPECT_EQ(FirstBreak(after, FRAMES), -1) << "the rewound effect skipped";
}

// A looping effect sounds on past its end, from its first frame again; its
// position keeps moving and stays within the wave, and playing it again
// after a stop goes on from there.
TEST_F(SoundTest, LoopingEffectGoesOnPastItsEndAndWrapsRound) {
    // Not a whole number of milliseconds long.
    constexpr int32_t FRAMES = 4411;
    constexpr uint32_t LENGTH = FRAMES * BYTES_PER_FRAME;
    const auto effect = Load(FRAMES);

    const size_t start = output->Mark();
    effect->PlayLooping();
    ASSERT_TRUE(output->WaitFor(start, [&](const Sent& sent) { return Wraps(Sounded(sent), FRAMES) >= 2; }))
        << "the looping effect did not go on past its end";
    EXPECT_TRUE(SoundIsPlaying(*effect)) << "the looping effect stopped at its end";
    const Sent loops = Sounded(output->Since(start));
    EXPECT_EQ(loops.front(), 0);
    EXPECT_EQ(FirstBreak(loops, FRAMES), -1) << "the loop skipped";

    const uint32_t early = SoundPosition(*effect);
    EXPECT_LT(early, LENGTH);
    uint32_t later = early;
    const auto positionMoves = [&] {
        later = SoundPosition(*effect);
        return later != early;
    };
    EXPECT_TRUE(Eventually(positionMoves))
        << "the position of the looping effect stood still at byte " << early;
    EXPECT_LT(later, LENGTH);

    effect->Stop();
    const uint32_t stopped = SoundPosition(*effect);
    EXPECT_LT(stopped, LENGTH);
    const Sent resumed = PlayAndHear(*effect, 2 * FRAMES);
    EXPECT_EQ(resumed.front(), static_cast<int32_t>(stopped / BYTES_PER_FRAME));
    EXPECT_EQ(FirstBreak(resumed, FRAMES), -1) << "the resumed loop skipped";
}

TEST_F(SoundTest, MissingOrBrokenWaveFileIsRefused) {
    const auto broken = folder.Path() / "Broken.wav";
    std::ofstream(broken) << "RIFF but nothing else";
    for (const auto& path : {folder.Path() / "Missing.wav", broken}) {
        EXPECT_THROW(sound->LoadEffect(path.string()), platform::PlatformError) << path;
    }
}

}  // namespace
