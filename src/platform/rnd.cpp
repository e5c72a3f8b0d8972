#include "platform/rnd.h"

#include <bit>
#include <mutex>
#include <utility>

#include "platform/clock.h"

// xoshiro256** seeded through splitmix64: fast, 2^256 - 1 period, and every seed
// (0 too) gives a well-mixed state.
namespace platform::Rnd {

namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

struct Generator {
  std::mutex mutex;
  uint64_t s[4];
  std::vector<double> script;
  size_t scripted = 0;  // draws of the script taken
  explicit Generator(uint64_t seed) { Reseed(seed); }
  void Reseed(uint64_t seed) {
    for (uint64_t& w : s) w = SplitMix64(seed);
  }
  uint64_t Next() {
    const uint64_t result = std::rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = std::rotl(s[3], 45);
    return result;
  }
};

// A fixed start, so a run that never reseeds repeats itself.
Generator& TheGenerator() {
  static Generator generator(0x5DEECE66Dull);
  return generator;
}

// One draw; the caller holds the generator.
double Draw(Generator& g) {
  if (g.scripted < g.script.size()) return g.script[g.scripted++];
  // The top 53 bits fill a double's mantissa exactly; the result stays below 1.
  return static_cast<double>(g.Next() >> 11) * 0x1.0p-53;
}

}  // namespace

double Next() {
  Generator& g = TheGenerator();
  std::lock_guard lock(g.mutex);
  return Draw(g);
}

void NextMany(double* out, size_t n) {
  Generator& g = TheGenerator();
  std::lock_guard lock(g.mutex);
  for (size_t i = 0; i < n; ++i) out[i] = Draw(g);
}

void Seed(uint64_t seed) {
  Generator& g = TheGenerator();
  std::lock_guard lock(g.mutex);
  g.Reseed(seed);
}

void ScriptDraws(std::vector<double> draws) {
  Generator& g = TheGenerator();
  std::lock_guard lock(g.mutex);
  g.script = std::move(draws);
  g.scripted = 0;
}

size_t ScriptedDrawsLeft() {
  Generator& g = TheGenerator();
  std::lock_guard lock(g.mutex);
  return g.script.size() - g.scripted;
}

void SeedFromClock() { Seed(std::bit_cast<uint32_t>(Clock::SecondsSinceMidnight())); }

}  // namespace platform::Rnd
