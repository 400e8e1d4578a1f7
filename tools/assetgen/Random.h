#pragma once
// Fixed-seed random numbers and lattice noise. The generator must write the
// same bytes on every run, so nothing here reads a clock or the C library's
// generator; every stream starts from a seed chosen in the code.
#include <cstdint>

namespace assetgen {

class Random {
public:
    explicit Random(uint64_t seed) : State(seed) {}

    uint64_t NextBits();
    // Uniform in [0, 1).
    double Unit();
    // Uniform in [low, high).
    double Between(double low, double high);

private:
    uint64_t State;
};

// Integer hash of a lattice point mapped to [0, 1).
double LatticeValue(int x, int y, uint32_t seed);

// Smooth value noise in [0, 1) that repeats every `period` lattice cells in
// both directions, so textures built from it tile without seams.
double TilingNoise(double x, double y, int period, uint32_t seed);

// Several octaves of TilingNoise; the period doubles with each octave so the
// sum still tiles.
double TilingFractal(double x, double y, int period, int octaves, uint32_t seed);

}  // namespace assetgen
