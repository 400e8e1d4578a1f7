/*
 * Produces repeatable random streams and tiling noise from integer arithmetic. Random advances its
 * own state with each draw, whereas the noise functions keep none and hash the lattice point and
 * seed anew, so their call order doesn't matter.
 */
#include "Random.h"

#include <cmath>

namespace assetgen {

// splitmix64: tiny, fast and well mixed; quality is ample for textures and noise.
uint64_t Random::NextBits() {
    State += 0x9E3779B97F4A7C15ull;
    uint64_t z = State;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
// stays below 1.
double Random::Unit() { return static_cast<double>(NextBits() >> 11) * (1.0 / 9007199254740992.0); }

double Random::Between(double low, double high) { return low + Unit() * (high - low); }

double LatticeValue(int x, int y, uint32_t seed) {
    // The casts make negative coordinates and overflow wrap in a defined way.
    uint32_t h =
        static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<double>(h) / 4294967296.0;
}

static int Wrap(int value, int period) {
    const int r = value % period;
    // The % operator keeps the sign of value: -1 with period 4 gives -1, which becomes 3.
    return r < 0 ? r + period : r;
}

// The slope is zero at 0 and 1, so neighbouring cells meet without a crease.
static double SmoothStep(double t) { return t * t * (3.0 - 2.0 * t); }

double TilingNoise(double x, double y, int period, uint32_t seed) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int x0 = Wrap(static_cast<int>(fx), period);
    const int y0 = Wrap(static_cast<int>(fy), period);
    const int x1 = Wrap(x0 + 1, period);
    const int y1 = Wrap(y0 + 1, period);
    // Fractions use the unwrapped floor: x = -0.25 with period 4 lies 0.75 of the way from column
    // 3 to column 0.
    const double tx = SmoothStep(x - fx);
    const double ty = SmoothStep(y - fy);
    const double top =
        LatticeValue(x0, y0, seed) + (LatticeValue(x1, y0, seed) - LatticeValue(x0, y0, seed)) * tx;
    const double bottom =
        LatticeValue(x0, y1, seed) + (LatticeValue(x1, y1, seed) - LatticeValue(x0, y1, seed)) * tx;
    return top + (bottom - top) * ty;
}

double TilingFractal(double x, double y, int period, int octaves, uint32_t seed) {
    double sum = 0.0;
    double weight = 0.5;
    double total = 0.0;
    for (int octave = 0; octave < octaves; octave++) {
        // A different seed per octave keeps the layers from repeating one pattern.
        sum += TilingNoise(x, y, period, seed + static_cast<uint32_t>(octave)) * weight;
        total += weight;
        x *= 2.0;
        y *= 2.0;
        period *= 2;
        weight *= 0.5;
    }
    // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875; dividing by that restores the full range.
    // octaves must be at least 1, or this is 0 / 0.
    return sum / total;
}

}  // namespace assetgen
