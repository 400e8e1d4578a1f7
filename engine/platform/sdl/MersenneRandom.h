#pragma once
#include <random>

#include "engine/platform/Platform.h"

namespace sdlplatform {

// Uniform numbers in [0, 1) from a Mersenne twister.
class MersenneRandom : public platform::RandomSource {
public:
    void Seed(float seed) override;
    float Next() override;

private:
    std::mt19937 generator;
};

}  // namespace sdlplatform
