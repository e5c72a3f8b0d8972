#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::Rnd {

// The process-wide uniform generator that every operation with random elements draws
// from: Next() lies in [0, 1). Reseeding with the same seed repeats the sequence.
double Next();
// The next n draws into out, the values n calls of Next() give, under one hold of the
// generator: for a caller that takes a run of draws one after the other.
void NextMany(double* out, size_t n);
void Seed(uint64_t seed);
void SeedFromClock();

// Test seam: the next draws are `draws`, in order, whatever seeding happens meanwhile;
// once they are used up the generator serves again. An empty list ends a script.
void ScriptDraws(std::vector<double> draws);
// Scripted draws not yet taken.
size_t ScriptedDrawsLeft();

}  // namespace platform::Rnd
