// The two passes of the separable image filters against their formula: every output
// sample is clamp((sum of weight x sample + 2^13) >> 14) to the sample range, however
// the passes go about it (whole vectors, the last samples one by one).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "platform/gp_draw_image.h"
#include "platform/gp_draw_image_filter.h"
#include "support/golden_table.h"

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
  const FilterForms forms = FilterFormsAt(Simd::Active());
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
      FilterRow<3, uint8_t, 255>(forms, in.data(), w, out.data());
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
  const FilterForms forms = FilterFormsAt(Simd::Active());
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
    FilterColumn<uint8_t, 255>(forms, pointers.data(), coef.data(), taps, count, acc.data(), out.data());
    for (int64_t e = 0; e < count; ++e) {
      int64_t sum = 0;
      for (int32_t t = 0; t < taps; ++t) sum += int64_t(coef[size_t(t)]) * rows[size_t(t)][size_t(e)];
      ASSERT_EQ(out[size_t(e)], Formula(sum)) << "taps " << taps << " sample " << e << " of " << count;
    }
  }
}

// Exact halving weighs every pair of samples 2^13 and 2^13. The passes then take the
// pair means; the shortcut must give the formula's byte for each of the 65,536 pairs,
// as must the general sums it stands in for. The vertical pass meets only the bytes
// the horizontal one makes, so every pair there covers the two passes together.
TEST(GpDrawImageFilter, HalvingIsTheFormulaForEveryPairOfBytes) {
  const FilterForms forms = FilterFormsAt(Simd::Active());
  constexpr int64_t kPairs = 65536;
  auto expected = [](int64_t pair) { return Formula((kWeightOne / 2) * ((pair & 255) + (pair >> 8))); };
  AxisWeights w;
  w.Taps = 2;
  w.Lo = 0;
  w.Hi = 2 * kPairs;
  w.Halves = true;
  for (int64_t d = 0; d < kPairs; ++d) w.Start.push_back(2 * d);
  w.Coef.assign(size_t(2 * kPairs), int16_t(kWeightOne / 2));
  // Grey pixels hold the pairs in order; the three channels of colour pixels hold them
  // from three different starts, so every channel sees every pair.
  auto pairOf = [](int64_t d, int c) { return (d + c * 21845) % kPairs; };
  std::vector<uint8_t> grey(static_cast<size_t>(2 * kPairs)), bgr(static_cast<size_t>(6 * kPairs));
  for (int64_t d = 0; d < kPairs; ++d) {
    grey[size_t(2 * d)] = uint8_t(d & 255);
    grey[size_t(2 * d + 1)] = uint8_t(d >> 8);
    for (int c = 0; c < 3; ++c) {
      bgr[size_t(6 * d + c)] = uint8_t(pairOf(d, c) & 255);
      bgr[size_t(6 * d + 3 + c)] = uint8_t(pairOf(d, c) >> 8);
    }
  }
  constexpr size_t kCount = kPairs;
  std::vector<uint8_t> rowA(kCount), rowB(kCount);
  for (int64_t e = 0; e < kPairs; ++e) {
    rowA[size_t(e)] = uint8_t(e & 255);
    rowB[size_t(e)] = uint8_t(e >> 8);
  }
  const int16_t halves[3] = {kWeightOne / 2, kWeightOne / 2, 0};
  for (bool shortcut : {true, false}) {
    SetHalvingShortcut(shortcut);
    std::vector<uint8_t> outGrey(kCount), outBgr(3 * kCount), outColumn(kCount), outThree(kCount);
    std::vector<int32_t> acc(kCount);
    FilterRow<1, uint8_t, 255>(forms, grey.data(), w, outGrey.data());
    FilterRow<3, uint8_t, 255>(forms, bgr.data(), w, outBgr.data());
    const uint8_t* rows[3] = {rowA.data(), rowB.data(), rowA.data()};
    FilterColumn<uint8_t, 255>(forms, rows, halves, 2, kPairs, acc.data(), outColumn.data());
    // A third row of weight 0: the general sums whatever the switch says.
    FilterColumn<uint8_t, 255>(forms, rows, halves, 3, kPairs, acc.data(), outThree.data());
    for (int64_t d = 0; d < kPairs; ++d) {
      ASSERT_EQ(outGrey[size_t(d)], expected(d)) << "grey row, pair " << d << " shortcut " << shortcut;
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(outBgr[size_t(3 * d + c)], expected(pairOf(d, c))) << "colour row, pixel " << d << " channel " << c;
      ASSERT_EQ(outColumn[size_t(d)], expected(d)) << "column, pair " << d << " shortcut " << shortcut;
      ASSERT_EQ(outThree[size_t(d)], expected(d)) << "general column, pair " << d;
    }
  }
  SetHalvingShortcut(true);
}

// Only an axis drawn at exactly half size, sampled at pixel centres with the narrow
// triangle and lying wholly on the bitmap, halves.
TEST(GpDrawImageFilter, OnlyExactHalvingOnTheBitmapHalves) {
  struct Case { int64_t SrcStart; int32_t Src, Dest, Limit; Kernel K; bool Widen, HalfOffset, Mirror, Halves; };
  const Case cases[] = {
      {0, 4000, 2000, 4000, Kernel::Bilinear, false, true, false, true},
      {1, 30, 15, 31, Kernel::Bilinear, false, true, false, true},
      {0, 2, 1, 2, Kernel::Bilinear, false, true, false, true},
      {0, 4001, 2000, 4001, Kernel::Bilinear, false, true, false, false},
      {0, 4000, 2000, 4000, Kernel::Bilinear, true, true, false, false},
      {0, 4000, 2000, 4000, Kernel::Bilinear, false, false, false, false},
      {0, 4000, 2000, 4000, Kernel::Bicubic, false, true, false, false},
      {0, 4000, 2000, 4000, Kernel::Bilinear, false, true, true, false},
      {-2, 30, 15, 40, Kernel::Bilinear, false, true, false, false},
      {12, 30, 15, 40, Kernel::Bilinear, false, true, false, false},
  };
  for (const Case& c : cases) {
    platform::blit::Axis axis;
    axis.SrcStart = c.SrcStart;
    axis.SrcLen = c.Src;
    axis.DestLen = c.Dest;
    axis.Mirror = c.Mirror;
    AxisWeights w;
    w.Halves = !c.Halves;  // a stale value must not survive
    std::vector<uint8_t> valid;
    MakeWeights(axis, 0, c.Dest, c.Limit, c.K, c.Widen, c.HalfOffset, w, valid);
    EXPECT_EQ(w.Halves, c.Halves) << c.SrcStart << " + " << c.Src << " of " << c.Limit << " -> " << c.Dest;
  }
}

// The whole draw at half size, shortcut against general sums, on random pictures of
// even and odd sizes (an odd source halved through a block of it), every layout the
// filters see, and over enough rows for several bands at 1, 2 and 8 threads.
TEST(GpDrawImageFilter, HalvedDrawIsTheGeneralDraw) {
  using golden::Fmt;
  struct Case { Fmt Format; int32_t W, H, Sx, Sy, Sw, Sh; };
  const Case cases[] = {
      {golden::Rgb24, 64, 48, 0, 0, 64, 48}, {golden::Rgb24, 30, 18, 0, 0, 30, 18},
      {golden::Rgb24, 31, 17, 1, 0, 30, 16}, {golden::Rgb24, 2, 2, 0, 0, 2, 2},
      {golden::Grey8, 202, 6, 0, 0, 202, 6}, {golden::Grey8, 33, 35, 1, 2, 32, 30},
      {golden::Argb32, 46, 26, 0, 0, 46, 26}, {golden::Argb32, 47, 27, 0, 1, 46, 26},
      {golden::Rgb24, 6000, 300, 0, 0, 6000, 300},
  };
  std::mt19937 rng(23);
  for (const Case& c : cases) {
    CImagePtr src = golden::Fixture(c.Format, c.W, c.H);
    for (int64_t i = 0; i < int64_t(src->Stride()) * c.H; ++i) src->Pointer()[i] = uint8_t(rng());
    const int32_t w = c.Sw / 2, h = c.Sh / 2;
    auto draw = [&](bool shortcut, int32_t threads) {
      SetHalvingShortcut(shortcut);
      ThreadPool::SetThreadCount(threads);
      CImagePtr dst = CImage::New();
      EXPECT_TRUE(dst->CreateNewImage(w, h, 24, 0x102030));
      EXPECT_TRUE(src->Render(*dst->Hdc(), 0, 0, w, h, c.Sx, c.Sy, c.Sw, c.Sh, platform::InterpolationMode::Bilinear,
                              platform::PixelOffsetMode::HighQuality, 255, 0, true));
      return golden::Checksum(dst);
    };
    const uint32_t general = draw(false, 1);
    for (int32_t threads : {1, 2, 8})
      EXPECT_EQ(draw(true, threads), general) << golden::NameOf(c.Format) << " " << c.W << "x" << c.H << " block "
                                              << c.Sx << "," << c.Sy << " " << c.Sw << "x" << c.Sh << " threads "
                                              << threads;
  }
  SetHalvingShortcut(true);
  ThreadPool::SetThreadCount(0);
}

}  // namespace
