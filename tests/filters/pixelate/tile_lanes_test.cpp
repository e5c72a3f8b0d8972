// The cubism tile's wide row steps against the plain formulas they stand for: a row's
// quarter coverage from its four spans, and the opacities from the coverage and the
// shading ramp (single-precision lanes with doubtful pixels redone), on random rows and
// on ramps that put f x sum on the rounding ties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "filters/pixelate/tile_rows_lanes.h"
#include "filters/pixelate/tile_spans_lanes.h"

namespace {

#ifdef TL_HAVE_LANES

TEST(TileLanes, CoverageCountsEachPixelsQuarters) {
  if (!Simd::At(Simd::kAvx2)) GTEST_SKIP() << "no wide lanes";
  std::mt19937 gen(5);
  std::vector<uint8_t> quarters(1024);
  for (int32_t trial = 0; trial < 20000; ++trial) {
    const int32_t width = trial % 3 == 0 ? 200 : 40;  // rows of several 32-pixel windows too
    const int32_t q0 = int32_t(gen() % 64) - 400, q1 = q0 + 4 * int32_t(1 + gen() % width);
    int32_t left[4], right[4];
    for (int32_t s = 0; s < 4; ++s) {
      left[s] = q0 - 20 + int32_t(gen() % uint32_t(q1 - q0 + 40));
      right[s] = trial % 7 == 0 ? left[s] - int32_t(gen() % 5) : left[s] + int32_t(gen() % uint32_t(q1 - q0 + 20));
    }
    tilespans::RowCover row;
    const bool any = tilespans::CoverRow(left, right, q0, q1, quarters.data(), row);
    // The plain count: every pixel the clipped spans reach, and nothing else.
    int32_t first = INT32_MAX, last = INT32_MIN;
    for (int32_t s = 0; s < 4; ++s) {
      const int32_t l = std::max(left[s], q0), r = std::min(right[s], q1);
      if (l < r) first = std::min(first, l >> 2), last = std::max(last, (r - 1) >> 2);
    }
    ASSERT_EQ(any, first <= last) << trial;
    if (!any) continue;
    ASSERT_EQ(row.First, first) << trial;
    ASSERT_EQ(row.Count, last - first + 1) << trial;
    for (int32_t px = first; px <= last; ++px) {
      int32_t count = 0;
      for (int32_t s = 0; s < 4; ++s) {
        const int32_t l = std::max({left[s], q0, px * 4}), r = std::min({right[s], q1, px * 4 + 4});
        count += std::max(0, r - l);
      }
      ASSERT_EQ(quarters[size_t(px - first)], count) << trial << " pixel " << px;
    }
  }
}

void ExpectPlainOpacities(const tilerows::Shade& s, int32_t px0, const std::vector<uint8_t>& quarters, int32_t n) {
  std::vector<uint8_t> alpha(size_t(n) + 32);
  tilerows::OpacitiesOfQuarters(quarters.data(), n, px0, s, alpha.data());
  for (int32_t i = 0; i < n; ++i)
    ASSERT_EQ(alpha[size_t(i)], tilerows::OpacityOf(quarters[size_t(i)] * 255, px0 + i, s))
        << "X0 " << s.X0 << " Gx " << s.Gx << " row " << s.RowTerm << " px " << px0 + i << " q " << int(quarters[size_t(i)]);
}

TEST(TileLanes, OpacitiesMatchThePlainRamp) {
  if (!Simd::At(Simd::kAvx2)) GTEST_SKIP() << "no wide lanes";
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<uint8_t> quarters(96);
  for (int32_t trial = 0; trial < 40000; ++trial) {
    const int32_t n = 1 + int32_t(gen() % 64), px0 = int32_t(gen() % 5000) - 500;
    for (uint8_t& q : quarters) q = uint8_t(trial % 2 ? 16 : gen() % 17);
    // A tile's ramp from 0 to 1 over its width, from tiny tiles to ones far past the
    // lanes' margin, turned either way; now and then switched off.
    const double width = trial % 50 == 0 ? 1e6 * unit(gen) : 1 + 60 * unit(gen);
    const double gx = (gen() % 2 ? 1 : -1) * unit(gen) / width;
    const double x0 = px0 - 40 + 80 * unit(gen);
    tilerows::Shade s{trial % 97 != 0, x0, gx, 2 * unit(gen) - 0.5};
    ExpectPlainOpacities(s, px0, quarters, n);
  }
}

// Ramps whose f x sum lands on or right next to 16m - 1/2, the ties of the rounding.
TEST(TileLanes, OpacitiesOnRoundingTies) {
  if (!Simd::At(Simd::kAvx2)) GTEST_SKIP() << "no wide lanes";
  std::vector<uint8_t> quarters(96);
  for (int32_t q = 1; q <= 16; ++q) {
    std::fill(quarters.begin(), quarters.end(), uint8_t(q));
    const double sum = 255.0 * q;
    for (int32_t m = 1; 16 * m <= 255 * q; ++m)
      for (int32_t nudge = -2; nudge <= 2; ++nudge) {
        // f = RowTerm on every pixel (no slope), one unit in the last place apart.
        double f = (16.0 * m - 0.5) / sum;
        for (int32_t k = 0; k < std::abs(nudge); ++k) f = std::nextafter(f, nudge < 0 ? 0.0 : 2.0);
        ExpectPlainOpacities(tilerows::Shade{true, 0.0, 0.0, f}, 100, quarters, 24);
        // And the same value reached along a slope at the row's middle pixel.
        ExpectPlainOpacities(tilerows::Shade{true, 112.0, 1.0 / 64, f}, 100, quarters, 24);
      }
  }
}

// A block painted in one pass gives the plain opacities and blend on every byte it
// covers, and leaves the bytes after it as they were.
template <int32_t Bpp, int32_t Pixels>
TL_LANES256 void ExpectBlocksMatchThePlainRows() {
  std::mt19937 gen(Bpp * 100 + Pixels);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int32_t trial = 0; trial < 4000; ++trial) {
    alignas(32) uint8_t quarters[32];
    for (uint8_t& q : quarters) q = uint8_t(trial % 3 == 0 ? 16 : gen() % 17);
    const int32_t px0 = int32_t(gen() % 3000) - 200;
    // Ramps of tiles 8 to 68 pixels wide, within the lanes' margin.
    const double width = 8 + 60 * unit(gen);
    const tilerows::Shade s{true, px0 - 8 + 16 * unit(gen), (gen() % 2 ? 1 : -1) * unit(gen) / width,
                            2 * unit(gen) - 0.5};
    const double margin = tilerows::RampMargin(std::abs(px0 - s.X0) + 40, s.Gx, std::abs(s.RowTerm));
    ASSERT_LT(margin, tilerows::kLaneMargin);
    float ramp[48];
    tilerows::RampOfColumns(double(px0) - s.X0, s.Gx, 40, ramp);
    const uint32_t colour[3] = {uint32_t(gen() % 256), uint32_t(gen() % 256), uint32_t(gen() % 256)};
    std::vector<uint8_t> bytes(Pixels * Bpp + 16), plain;
    for (uint8_t& b : bytes) b = uint8_t(gen());
    plain = bytes;
    for (int32_t i = 0; i < Pixels; ++i) {
      const uint8_t a = tilerows::OpacityOf(quarters[i] * 255, px0 + i, s);
      for (int32_t k = 0; k < std::min(Bpp, 3); ++k) {
        uint8_t& b = plain[size_t(i * Bpp + k)];
        b = tilerows::BlendOver(colour[Bpp == 1 ? 0 : k], b, a);
      }
    }
    tilerows::BlockPainter painter;
    painter.Set(colour, Bpp, margin);
    __m256i q;
    std::memcpy(&q, quarters, 32);
    painter.Paint<Bpp, Pixels>(bytes.data(), q, ramp, _mm256_set1_ps(float(s.RowTerm)), px0, s);
    ASSERT_EQ(bytes, plain) << "Bpp " << Bpp << " pixels " << Pixels << " trial " << trial;
  }
}

TEST(TileLanes, BlocksMatchThePlainRows) {
  if (!Simd::At(Simd::kAvx2)) GTEST_SKIP() << "no wide lanes";
  ExpectBlocksMatchThePlainRows<1, 16>();
  ExpectBlocksMatchThePlainRows<1, 32>();
  ExpectBlocksMatchThePlainRows<3, 16>();
  ExpectBlocksMatchThePlainRows<3, 32>();
  ExpectBlocksMatchThePlainRows<4, 16>();
  ExpectBlocksMatchThePlainRows<4, 32>();
}

#endif

}  // namespace
