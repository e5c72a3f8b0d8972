// The wide form of the caustics' ray bends against the plain one: on rays anywhere the
// pictures reach, and through the whole operation over every row width and start of the
// sweep and on random pictures, selections and settings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "filters/filter_lane_sweep.h"
#include "filters/texture/caustics_rays.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"
#include "platform/clock.h"
#include "platform/rnd.h"

namespace {

constexpr int32_t kBack = 0x00C08040;

void FreezeRandom() {
  platform::Clock::FreezeSecondsSinceMidnight(4321.25f);
  platform::Rnd::Seed(17);
}

TEST(CausticsLanes, BendsEqualThePlainOnesBitForBit) {
  const caustics::CausticsForms plain = caustics::CausticsFormsAt(Simd::kPlain);
  const caustics::CausticsForms wide = caustics::CausticsFormsAt(Simd::Active());
  if (wide.RayBends == plain.RayBends) GTEST_SKIP() << "no wide lanes here";
  std::mt19937 rnd(5);
  for (const double seed : {0.125, 0.5, 0.8125}) {
    const PerlinNoise noise(seed);
    for (const int32_t scale : {1, 2, 3, 7, 32, 99, 200}) {
      const double strength = (std::uniform_int_distribution<int32_t>(0, 100)(rnd) / 100.0 + 0.1) * scale;
      const caustics::RayField field{1.0 / scale, strength, std::sin(0.1), std::cos(0.1), 0.95};
      // Rays near the origin (the cells below zero), on whole and half cell coordinates
      // (the rounding's ties), and far out on the widest pictures.
      std::vector<double> hx, hy;
      for (int32_t k = 0; k < 4099; ++k) {
        const int32_t kind = k % 4;
        const double far = std::uniform_real_distribution<double>(0, 7e8)(rnd);
        const double near = std::uniform_real_distribution<double>(-2, 50)(rnd);
        const double tie = std::uniform_int_distribution<int32_t>(-4, 9000)(rnd) * 0.5 * scale;
        hx.push_back(kind == 0 ? near : kind == 1 ? tie : kind == 2 ? far : near * 80);
        hy.push_back(kind == 0 ? near * 3 : kind == 1 ? tie + 0.95 * scale : kind == 2 ? far / 9 : near);
      }
      for (const int32_t n : {1, 2, 3, 4, 5, 7, 4099}) {
        const size_t count = static_cast<size_t>(n);
        std::vector<double> px(count), py(count), wx(count), wy(count);
        plain.RayBends(noise, field, hx.data(), hy.data(), n, px.data(), py.data());
        wide.RayBends(noise, field, hx.data(), hy.data(), n, wx.data(), wy.data());
        ASSERT_EQ(std::memcmp(px.data(), wx.data(), px.size() * sizeof(double)), 0) << scale << " " << n;
        ASSERT_EQ(std::memcmp(py.data(), wy.data(), py.size() * sizeof(double)), 0) << scale << " " << n;
      }
    }
  }
}

// The whole operation at every lane level, the light of three channels dispersed (three
// landings a ray) on colour and one channel on grey.
TEST(CausticsLanes, SweepOfTheOperation) {
  const filtersweep::Shape shape{1, 1, 2};
  lanesweep::SweepImage({golden::Rgb24}, shape, [](CImage& i) {
    FreezeRandom();
    i.Caustics(3, 60, 40, kBack);
  });
  lanesweep::SweepImage({golden::Grey8}, shape, [](CImage& i) {
    FreezeRandom();
    i.Caustics(5, 50, 0, kBack);
  });
  platform::Clock::UnfreezeSecondsSinceMidnight();
}

// Random sizes, selections and settings: the bytes of the lanes are the plain loop's.
TEST(CausticsLanes, RandomPicturesGiveThePlainBytes) {
  std::mt19937 rnd(11);
  auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rnd); };
  const int32_t formats[] = {8, 24, 32};
  for (int32_t round = 0; round < 24; ++round) {
    const int32_t w = pick(1, 300), h = pick(1, 90), bits = formats[round % 3];
    const int32_t scale = pick(1, 120), amount = pick(0, 100), dispersion = round % 2 ? 0 : pick(0, 100);
    const uint32_t fill = uint32_t(rnd());
    const int32_t x0 = pick(0, w - 1), y0 = pick(0, h - 1);
    std::vector<uint8_t> out[2];
    for (int32_t wide = 0; wide < 2; ++wide) {
      const Simd::ScopedCap cap(wide ? Simd::kAvx512Vbmi : Simd::kPlain);
      CImage img;
      ASSERT_TRUE(img.CreateNewImage(w, h, bits, 0));
      const size_t bytes = size_t(img.Stride()) * size_t(h);
      lanesweep::FillRuns(img.Pointer(), bytes, fill);
      CSelection sel;
      ASSERT_TRUE(sel.CreateNewSelection(w, h));
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
          sel.Pointer()[int64_t(y) * sel.Stride() + x] = uint8_t(x >= x0 && y >= y0 ? 255 - (x * 7 + y) % 200 : 0);
      sel.SetUseDefaultSetting(false);
      sel.UpdateSelectionRegion();
      img.SetSelection(&sel);
      FreezeRandom();
      img.Caustics(scale, amount, dispersion, kBack);
      img.SetSelection(nullptr);
      out[wide].assign(img.Pointer(), img.Pointer() + bytes);
    }
    ASSERT_TRUE(out[0] == out[1]) << w << "x" << h << " " << bits << " bits, " << scale << " " << amount << " "
                              << dispersion;
  }
  platform::Clock::UnfreezeSecondsSinceMidnight();
}

// Bands of rows share their light through windows reused from band to band: one thread
// and eight give the same bytes.
TEST(CausticsLanes, OneThreadAndEightGiveTheSameBytes) {
  std::vector<uint8_t> out[2];
  for (int32_t t = 0; t < 2; ++t) {
    ThreadPool::SetThreadCount(t == 0 ? 1 : 8);
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(203, 419, 24, 0));
    lanesweep::FillRuns(img.Pointer(), size_t(img.Stride()) * 419, 7);
    FreezeRandom();
    img.Caustics(3, 70, 30, kBack);
    out[t].assign(img.Pointer(), img.Pointer() + size_t(img.Stride()) * 419);
  }
  ThreadPool::SetThreadCount(0);
  platform::Clock::UnfreezeSecondsSinceMidnight();
  EXPECT_TRUE(out[0] == out[1]);
}

}  // namespace
