#pragma once
// Counts calls of the global operator new in this program. The benchmark
// replaces the global allocation functions, so every allocation made by the
// game, the engine and the C++ library shows up here; allocations of C
// libraries (SDL, Mesa) go through malloc and are not counted.
#include <cstdint>

namespace bench {

uint64_t AllocationCount();

}  // namespace bench
