// Two-tap filtering in the widest lanes against the plain passes: the same bytes for
// every difference of two samples with every weight, and for whole rows of the axes
// that take the lanes.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "base/simd.h"
#include "platform/gp_draw_image_filter.h"
#include "platform/gp_pair_lanes.h"

namespace {

using namespace platform::gpfilter;

// The vertical pass meets a - b and the second weight only through their product, so
// every difference of two bytes (each once, from 0 or up to 255) with every weight
// pair k0 + k1 = 2^14 covers it; the lengths leave a last step overlapping the one before.
TEST(GpPairLanes, ColumnIsThePlainPassForEveryDifferenceAndWeight) {
  const FilterForms forms = FilterFormsAt(Simd::Active()), plainForms = FilterFormsAt(Simd::kPlain);
  if (!forms.PairColumn) GTEST_SKIP() << "no 512-bit lanes here";
  constexpr int64_t kCount = 511;
  std::vector<uint8_t> a(kCount), b(kCount);
  for (int64_t e = 0; e < kCount; ++e) {
    const int64_t d = e - 255;
    a[size_t(e)] = uint8_t(d < 0 ? -d : 0);
    b[size_t(e)] = uint8_t(a[size_t(e)] + d);
  }
  const uint8_t* rows[2] = {a.data(), b.data()};
  std::vector<int32_t> acc(kCount);
  std::vector<uint8_t> wide(kCount), plain(kCount);
  for (int32_t k1 = 0; k1 <= kWeightOne; ++k1) {
    const int16_t coef[2] = {int16_t(kWeightOne - k1), int16_t(k1)};
    for (int64_t count : {kCount, int64_t(32), int64_t(45)}) {
      ASSERT_TRUE(FilterPairColumn(forms, a.data(), b.data(), coef, count, wide.data()));
      FilterColumn<uint8_t, 255>(plainForms, rows, coef, 2, count, acc.data(), plain.data());
      for (int64_t e = 0; e < count; ++e)
        ASSERT_EQ(wide[size_t(e)], plain[size_t(e)]) << "k1 " << k1 << " a " << int(a[size_t(e)]) << " b "
                                                     << int(b[size_t(e)]) << " of " << count;
    }
  }
  // Weights outside the form, and rows shorter than a step, stay with the plain pass.
  const int16_t negative[2] = {kWeightOne + 100, -100}, unequal[2] = {100, 100}, whole[2] = {kWeightOne, 0};
  EXPECT_FALSE(FilterPairColumn(forms, a.data(), b.data(), negative, kCount, wide.data()));
  EXPECT_FALSE(FilterPairColumn(forms, a.data(), b.data(), unequal, kCount, wide.data()));
  EXPECT_FALSE(FilterPairColumn(forms, a.data(), b.data(), whole, 31, wide.data()));
}

// Rows of the axes through the laid-out weights and through FilterRow, grey and colour,
// on random bytes and on only 0 and 255; each run exactly as long as the weights read,
// so that a read past it shows in the address sanitiser build.
TEST(GpPairLanes, RowIsThePlainPass) {
  const FilterForms forms = FilterFormsAt(Simd::Active());
  if (!forms.PairRow) GTEST_SKIP() << "no 512-bit byte permutes here";
  struct Case { int64_t SrcStart; int32_t Src, Dest, Limit, Channels; Kernel K; bool Widen, Mirror, Lanes; };
  const Case cases[] = {
      {0, 400, 800, 400, 3, Kernel::Bilinear, false, false, true},
      {0, 397, 1201, 397, 3, Kernel::Bilinear, false, false, true},
      {0, 300, 601, 300, 3, Kernel::Bilinear, false, true, true},
      {0, 97, 211, 97, 3, Kernel::Bilinear, true, false, true},
      {0, 641, 640, 641, 3, Kernel::Bilinear, false, false, true},
      {0, 1000, 617, 1000, 3, Kernel::Bilinear, false, false, true},
      {3, 200, 417, 210, 3, Kernel::Bilinear, false, false, true},
      {0, 100, 333, 100, 1, Kernel::Bilinear, false, false, true},
      {0, 71, 70, 71, 1, Kernel::Bilinear, false, true, true},
      {0, 201, 131, 201, 1, Kernel::Bilinear, false, false, true},
      // Windows wider than the lanes take, more taps, pixels off the bitmap, rows too short.
      {0, 4000, 2000, 4000, 3, Kernel::Bilinear, false, false, false},
      {0, 201, 77, 201, 1, Kernel::Bilinear, false, false, false},
      {0, 1000, 500, 1000, 3, Kernel::Bilinear, true, false, false},
      {0, 400, 800, 400, 3, Kernel::Bicubic, false, false, false},
      {-5, 120, 331, 100, 3, Kernel::Bilinear, false, false, false},
      {0, 10, 40, 10, 3, Kernel::Bilinear, false, false, false},
      {0, 5, 3, 5, 3, Kernel::Bilinear, false, false, false},
  };
  std::mt19937 rng(41);
  for (const Case& c : cases) {
    platform::blit::Axis axis;
    axis.SrcStart = c.SrcStart;
    axis.SrcLen = c.Src;
    axis.DestLen = c.Dest;
    axis.Mirror = c.Mirror;
    AxisWeights w;
    std::vector<uint8_t> valid;
    MakeWeights(axis, 0, c.Dest, c.Limit, c.K, c.Widen, true, w, valid);
    PairLanes lanes;
    MakePairLanes(forms, w, c.Channels, lanes);
    ASSERT_EQ(lanes.Ready(), c.Lanes) << c.Src << " -> " << c.Dest << " channels " << c.Channels;
    if (!lanes.Ready()) continue;
    for (int kind = 0; kind < 2; ++kind) {
      std::vector<uint8_t> in(size_t(w.Hi - w.Lo) * size_t(c.Channels));
      for (uint8_t& v : in) v = kind == 0 ? uint8_t(rng()) : uint8_t((rng() & 1) * 255);
      std::vector<uint8_t> wide(size_t(c.Dest) * size_t(c.Channels)), plain(wide.size());
      FilterPairRow(forms, in.data(), lanes, wide.data());
      if (c.Channels == 3) FilterRow<3, uint8_t, 255>(forms, in.data(), w, plain.data());
      else FilterRow<1, uint8_t, 255>(forms, in.data(), w, plain.data());
      ASSERT_EQ(wide, plain) << c.Src << " -> " << c.Dest << " channels " << c.Channels;
    }
  }
  // Turned off, the lanes are not laid out.
  platform::blit::Axis axis;
  axis.SrcLen = 400;
  axis.DestLen = 800;
  AxisWeights w;
  std::vector<uint8_t> valid;
  MakeWeights(axis, 0, 800, 400, Kernel::Bilinear, false, true, w, valid);
  PairLanes lanes;
  MakePairLanes(FilterFormsAt(Simd::kPlain), w, 3, lanes);
  EXPECT_FALSE(lanes.Ready());
}

}  // namespace
