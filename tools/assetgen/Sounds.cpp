// The two looping sound effects. Each loop is a whole number of identical
// periods that start from silence and fade back to it, so the game can play
// them looping without a click at the seam.
#include <cmath>
#include <numbers>
#include <vector>

#include "Families.h"
#include "Random.h"
#include "Wave.h"

namespace assetgen {

// Fades the last few milliseconds of every period to exactly zero.
static void FadePeriodEnds(std::vector<double>& samples, int period) {
    const int fade = SAMPLE_RATE / 200;
    for (size_t start = 0; start < samples.size(); start += static_cast<size_t>(period)) {
        for (int i = 0; i < fade; i++) {
            samples[start + static_cast<size_t>(period - 1 - i)] *= static_cast<double>(i) / fade;
        }
    }
}

// One shot: a sharp noise crack over a falling low thump.
static void AddShot(std::vector<double>& samples, size_t start, int length, Random& random) {
    double smoothed = 0.0;
    double phase = 0.0;
    for (int i = 0; i < length; i++) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double attack = std::min(1.0, t / 0.0008);
        smoothed += (random.Between(-1.0, 1.0) - smoothed) * 0.45;
        const double crack = smoothed * std::exp(-t / 0.018);
        phase += 2.0 * std::numbers::pi * (45.0 + 110.0 * std::exp(-t / 0.02)) / SAMPLE_RATE;
        const double thump = std::sin(phase) * std::exp(-t / 0.035);
        samples[start + static_cast<size_t>(i)] += std::tanh(attack * (1.1 * crack + 0.9 * thump)) * 0.85;
    }
}

// Exactly ten shots in one second: the weapon fires ten bullets a second.
static std::vector<double> ShootLoop() {
    constexpr int shots = 10;
    constexpr int period = SAMPLE_RATE / shots;
    std::vector<double> samples(static_cast<size_t>(period) * shots, 0.0);
    Random random(0x5400);
    for (int shot = 0; shot < shots; shot++) {
        AddShot(samples, static_cast<size_t>(shot) * period, period, random);
    }
    FadePeriodEnds(samples, period);
    return samples;
}

// One footstep: a soft heel thud and, a moment later, the scuff of the toe.
static void AddStep(std::vector<double>& samples, size_t start, int length, Random& random) {
    double smoothed = 0.0;
    double phase = 0.0;
    for (int i = 0; i < length; i++) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double attack = std::min(1.0, t / 0.003);
        smoothed += (random.Between(-1.0, 1.0) - smoothed) * 0.08;
        phase += 2.0 * std::numbers::pi * 70.0 / SAMPLE_RATE;
        const double heel = (std::sin(phase) * 0.5 + smoothed * 3.0) * std::exp(-t / 0.03);
        const double toeTime = t - 0.07;
        const double toe = toeTime > 0.0
                               ? smoothed * 2.0 * std::exp(-toeTime / 0.025) * std::min(1.0, toeTime / 0.003)
                               : 0.0;
        samples[start + static_cast<size_t>(i)] += attack * (heel + toe) * 0.6;
    }
}

// Two steps in 0.9 seconds, an easy walking pace.
static std::vector<double> WalkLoop() {
    constexpr int steps = 2;
    constexpr int period = SAMPLE_RATE * 9 / 20;
    std::vector<double> samples(static_cast<size_t>(period) * steps, 0.0);
    Random random(0x3A1C);
    for (int step = 0; step < steps; step++) {
        AddStep(samples, static_cast<size_t>(step) * period, period, random);
    }
    FadePeriodEnds(samples, period);
    return samples;
}

void WriteSounds(const OutputFolder& out) {
    out.WriteBytes("Sounds/Shoot.wav", EncodeWave(ShootLoop()));
    out.WriteBytes("Sounds/Walk.wav", EncodeWave(WalkLoop()));
}

}  // namespace assetgen
