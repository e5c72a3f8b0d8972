// The byte kernels with wide forms on rows of every length and start: each level gives
// the plain form's bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/byte_fill.h"
#include "base/byte_lanes.h"
#include "support/lane_sweep.h"

namespace {

// Pixels (of three or four bytes) to bytes of their own and back, 16 and 32 at a step.
TEST(BaseLanesSweep, SpreadsSplitsAndJoins) {
  lanesweep::Sweep({1, 3, 1, {16, 32}}, [](const uint8_t* in, uint8_t* out, const lanesweep::Rows& r) {
    ByteLanes::SpreadThree(ByteLanes::FormsAt(Simd::Active()), in, r.width, out);
    return std::vector<int64_t>{};
  });
  lanesweep::Sweep({1, 4, 1, {8, 32}}, [](const uint8_t* in, uint8_t* out, const lanesweep::Rows& r) {
    ByteLanes::SpreadFour(ByteLanes::FormsAt(Simd::Active()), in, r.width, r.width % 2 ? 0x00010101u : 0x01010101u, out);
    return std::vector<int64_t>{};
  });
  lanesweep::Sweep({3, 3, 1, {16, 32}}, [](const uint8_t* in, uint8_t* out, const lanesweep::Rows& r) {
    const int32_t w = r.width;
    ByteLanes::SplitThree(ByteLanes::FormsAt(Simd::Active()), in, w, out, out + w, out + 2 * w);
    std::vector<uint8_t> back(size_t(w) * 3);
    ByteLanes::JoinThree(ByteLanes::FormsAt(Simd::Active()), out, out + w, out + 2 * w, w, back.data());
    return std::vector<int64_t>(back.begin(), back.end());
  });
}

// A blend of new bytes into old ones by mask bytes, 32 at a step.
TEST(BaseLanesSweep, BlendBytes) {
  lanesweep::Sweep({2, 1, 1, {32, 64}}, [](const uint8_t* in, uint8_t* out, const lanesweep::Rows& r) {
    ByteLanes::BlendBytes(ByteLanes::FormsAt(Simd::Active()), out, in, in + r.width, size_t(r.width));
    return std::vector<int64_t>{};
  });
}

// A fill of every length and start, 32 bytes a store and four stores a step.
TEST(BaseLanesSweep, FillBytes) {
  lanesweep::Sweep({1, 1, 1, {32, 128, 160}}, [](const uint8_t*, uint8_t* out, const lanesweep::Rows& r) {
    FillBytes(ByteFill::FormsAt(Simd::Active()), out, uint8_t(r.width * 7), size_t(r.width));
    return std::vector<int64_t>{};
  });
}

}  // namespace
