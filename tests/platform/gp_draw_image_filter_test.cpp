// The two passes of the separable image filters against their formula: every output
// sample is clamp((sum of weight x sample + 2^13) >> 14) to the sample range, however
// the passes go about it (whole vectors, the last samples one by one).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/gp_draw_image_filter.h"

namespace {

using namespace platform::gpfilter;

uint8_t Formula(int64_t sum) { return uint8_t(std::clamp<int64_t>((sum + (kWeightOne >> 1)) >> kWeightBits, 0, 255)); }

// Source rows of random bytes, of only 0 and 255 (the sums furthest out), or of a ramp.
std::vector<uint8_t> Samples(std::mt19937& rng, size_t n, int kind) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = kind == 0 ? uint8_t(rng()) : kind == 1 ? uint8_t((rng() & 1) * 255) : uint8_t(i);
  return v;
}

TEST(GpDrawImageFilter, RowPassOfBytesIsTheFormula) {
  struct Case { int32_t Src, Dest; Kernel K; bool Widen; bool Mirror; };
  const Case cases[] = {
      {4000, 2000, Kernel::Bilinear, false, false}, {400, 800, Kernel::Bilinear, false, false},
      {400, 200, Kernel::Bicubic, false, false},    {300, 601, Kernel::Bicubic, false, true},
      {397, 211, Kernel::Bilinear, false, false},   {97, 43, Kernel::Bicubic, true, false},
      {5, 3, Kernel::Bilinear, false, false},       {1, 9, Kernel::Bicubic, false, false},
      {641, 640, Kernel::Bicubic, false, true},     {16, 5, Kernel::Bilinear, true, false},
  };
  std::mt19937 rng(11);
  for (const Case& c : cases) {
    platform::blit::Axis axis;
    axis.DestLen = c.Dest;
    axis.SrcLen = c.Src;
    axis.Mirror = c.Mirror;
    AxisWeights w;
    std::vector<uint8_t> valid;
    MakeWeights(axis, 0, c.Dest, c.Src, c.K, c.Widen, true, w, valid);
    ASSERT_GT(w.Taps, 0);
    for (int kind = 0; kind < 3; ++kind) {
      // Exactly the run the weights read, so that reads past it would be caught by the
      // address sanitiser build.
      const std::vector<uint8_t> in = Samples(rng, size_t(w.Hi - w.Lo) * 3, kind);
      std::vector<uint8_t> out(size_t(c.Dest) * 3);
      FilterRow<3, uint8_t, 255>(in.data(), w, out.data());
      for (int32_t d = 0; d < c.Dest; ++d)
        for (int ch = 0; ch < 3; ++ch) {
          int64_t sum = 0;
          for (int32_t t = 0; t < w.Taps; ++t)
            sum += int64_t(w.Coef[size_t(d) * w.Taps + t]) * in[size_t((w.Start[d] - w.Lo + t) * 3 + ch)];
          ASSERT_EQ(out[size_t(d) * 3 + ch], Formula(sum))
              << c.Src << " -> " << c.Dest << " taps " << w.Taps << " pixel " << d << " channel " << ch;
        }
    }
  }
}

TEST(GpDrawImageFilter, ColumnPassOfBytesIsTheFormula) {
  std::mt19937 rng(5);
  for (int trial = 0; trial < 400; ++trial) {
    const int32_t taps = 1 + int32_t(rng() % 9);
    const int64_t count = 1 + int64_t(rng() % 90);
    std::vector<std::vector<uint8_t>> rows;
    std::vector<const uint8_t*> pointers;
    for (int32_t t = 0; t < taps; ++t) rows.push_back(Samples(rng, size_t(count), trial % 3));
    for (const auto& r : rows) pointers.push_back(r.data());
    // Weights over the whole 16-bit range, not only those a kernel gives.
    std::vector<int16_t> coef(static_cast<size_t>(taps));
    for (int16_t& k : coef) k = int16_t(int32_t(rng() % 65536) - 32768);
    std::vector<int32_t> acc(static_cast<size_t>(count));
    std::vector<uint8_t> out(static_cast<size_t>(count));
    FilterColumn<uint8_t, 255>(pointers.data(), coef.data(), taps, count, acc.data(), out.data());
    for (int64_t e = 0; e < count; ++e) {
      int64_t sum = 0;
      for (int32_t t = 0; t < taps; ++t) sum += int64_t(coef[size_t(t)]) * rows[size_t(t)][size_t(e)];
      ASSERT_EQ(out[size_t(e)], Formula(sum)) << "taps " << taps << " sample " << e << " of " << count;
    }
  }
}

}  // namespace
