#pragma once
#include <cstdint>

namespace platform::Rnd {

// The process-wide uniform generator that every operation with random elements draws
// from: Next() lies in [0, 1). Reseeding with the same seed repeats the sequence.
double Next();
void Seed(uint64_t seed);
void SeedFromClock();

}  // namespace platform::Rnd
