// The sharpen operations against plain-loop references on 24-bit, 32-bit and grey
// images, whole and under a soft selection, and their pinned cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "image/ops/thread_pool.h"
#include "filters/tent_reference.h"

namespace {

using blurtest::Canvas;
using blurtest::Plane;

// The channels an operation computes per pixel.
using PixelFn = std::function<void(const Plane& old, int x, int y, int* out, bool& written)>;

// Runs `run` on a noisy image (soft selection or none) and compares every byte with
// old + (result - old) m / 255 where `reference` writes.
void CheckAgainst(int bits, int w, int h, bool soft, int channels, const std::function<bool(CImage&)>& run,
                  const PixelFn& reference) {
  Canvas c(w, h, bits);
  c.Noise(uint32_t(w * 31 + h + bits));
  // Soft masks leave out column 0, rows 0 and 1 and the last two columns, so those pixels must
  // come back untouched. Elsewhere the values run through 0 to 289 and are capped at 255, which
  // mixes partial and full weights.
  if (soft)
    c.Select([&](int32_t x, int32_t y) {
      if (x < 1 || y < 2 || x > w - 3) return 0;
      const int v = (x * 47 + y * 23) % 290;
      return v > 255 ? 255 : v;
    });
  // Both copies are taken before the run: the reference must read original neighbours, and bytes
  // it never writes, such as alpha when channels is 3, are expected back as they were.
  const Plane old = blurtest::PlaneOf(c);
  std::vector<uint8_t> want = c.Bytes();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int m = c.Sel.UseDefaultSetting() ? 255 : c.Sel.Pointer()[y * c.Sel.Stride() + x];
      int q[4] = {0, 0, 0, 0};
      bool written = true;
      reference(old, x, y, q, written);
      if (!written) continue;
      for (int k = 0; k < channels; ++k) {
        const int o = old.Get(x, y, k);
        // The clamp comes before the blend, and the division truncates toward zero. With o = 100,
        // q = -40 and m = 128 the result is 100 + (0 - 100) * 128 / 255 = 100 - 50 = 50; blending
        // the unclamped -40 would give 30.
        want[size_t(y * c.Img.Stride() + x * old.bpp + k)] = uint8_t(o + (std::clamp(q[k], 0, 255) - o) * m / 255);
      }
    }
  EXPECT_TRUE(run(c.Img));
  const std::vector<uint8_t> got = c.Bytes();
  size_t bad = 0;
  for (size_t i = 0; i < got.size(); ++i) bad += got[i] != want[i];
  EXPECT_EQ(bad, 0u) << bits << " bits " << w << "x" << h << (soft ? " soft" : "");
}

// Counts colour bytes only, so for 32-bit pictures the caller expects alpha to stay unchanged.
int ColourChannels(int bits) { return bits == 8 ? 1 : 3; }

TEST(Sharpen, KernelsMatchTheReference) {
  for (bool more : {false, true})
    for (int bits : {24, 32, 8})
      for (bool soft : {false, true})
        for (auto [w, h] : {std::pair{17, 11}, std::pair{1, 1}, std::pair{1, 6}, std::pair{5, 1}}) {
          // The soft mask needs x from 1 to w - 3 and y from 2 up, so anything narrower than 4 or
          // lower than 3 would have nothing selected.
          if (soft && (w < 4 || h < 3)) continue;
          CheckAgainst(
              bits, w, h, soft, ColourChannels(bits),
              [more](CImage& i) { return more ? i.SharpenMore() : i.Sharpen(); },
              [more](const Plane& p, int x, int y, int* out, bool&) {
                for (int k = 0; k < 3 && k < p.bpp; ++k) {
                  const int C = p.Get(x, y, k), ul = p.Get(x - 1, y - 1, k), lr = p.Get(x + 1, y + 1, k);
                  const int ur = p.Get(x + 1, y - 1, k), ll = p.Get(x - 1, y + 1, k);
                  // Both kernels have weights that add up to 4, so a flat area keeps its value.
                  // The two-corner form reads only upper left and lower right. Results may leave 0
                  // to 255 here; CheckAgainst clamps them.
                  out[k] = more ? (8 * C - ul - ur - ll - lr) / 4 : (6 * C - ul - lr) / 4;
                }
              });
        }
}

TEST(Sharpen, PinnedKernelCases) {
  Canvas a(3, 3, 8);
  std::fill(a.Img.Pointer(), a.Img.Pointer() + a.Img.Stride() * 3, uint8_t(0));
  *a.At(0, 0) = 255;
  *a.At(2, 2) = 255;
  // The centre works out as (6 * 0 - 255 - 255) / 4 = -127, which must stop at 0 and not wrap
  // around as a byte.
  EXPECT_TRUE(a.Img.Sharpen());
  EXPECT_EQ(*a.At(1, 1), 0);
  Canvas b(3, 3, 8);
  std::fill(b.Img.Pointer(), b.Img.Pointer() + b.Img.Stride() * 3, uint8_t(255));
  for (auto [x, y] : {std::pair{0, 0}, {2, 0}, {0, 2}, {2, 2}}) *b.At(x, y) = 0;
  // This is the upper end: (8 * 255 - 0) / 4 = 510 has to stop at 255.
  EXPECT_TRUE(b.Img.SharpenMore());
  EXPECT_EQ(*b.At(1, 1), 255);
  EXPECT_EQ(b.Log.Steps(), 1);
}

TEST(Sharpen, WithoutAnySelectedRectangleNoPixelChanges) {
  for (bool more : {false, true}) {
    Canvas c(8, 6, 24);
    c.Noise(5);
    c.Select([](int32_t, int32_t) { return 0; });
    // Makes sure the all-zero mask really leaves no rectangle, since the checks below are about
    // that case: success is still returned, with no message box.
    ASSERT_TRUE(c.Img.DealRects().empty());
    const std::vector<uint8_t> before = c.Bytes();
    EXPECT_TRUE(more ? c.Img.SharpenMore() : c.Img.Sharpen());
    EXPECT_EQ(c.Bytes(), before);
    EXPECT_TRUE(test::MessageBoxes().Shown.empty());
  }
}

// The lower median of the window clipped to the image; one sample is its own median.
int WindowMedian(const Plane& p, int x, int y, int r, int k) {
  std::vector<int> v;
  for (int yy = y - r; yy <= y + r; ++yy)
    for (int xx = x - r; xx <= x + r; ++xx)
      if (xx >= 0 && yy >= 0 && xx < p.w && yy < p.h) v.push_back(p.Get(xx, yy, k));
  std::sort(v.begin(), v.end());
  // For an even count this takes the lower of the middle two: a corner window of four samples
  // gives index 1, the second smallest. The max keeps a single sample at index 0 instead of going
  // below it.
  return v[size_t(std::max<int>(int(v.size()) / 2, 1) - 1)];
}

// Radius 40 reaches past the whole 23 x 14 picture from any pixel, so each window is the full
// image. Radius -2 is expected to act as 0, where the median is the pixel itself and nothing
// changes.
TEST(SharpByHistGram, MatchesTheSortedWindowMedian) {
  for (int bits : {24, 32, 8})
    for (int r : {1, 3, 10, 40, -2})
      for (bool soft : {false, true})
        CheckAgainst(
            bits, 23, 14, soft, ColourChannels(bits), [r](CImage& i) { return i.SharpByHistGram(r); },
            [r](const Plane& p, int x, int y, int* out, bool&) {
              for (int k = 0; k < 3 && k < p.bpp; ++k) {
                const int old = p.Get(x, y, k);
                out[k] = old - (WindowMedian(p, x, y, std::max(r, 0), k) - old) / 2;
              }
            });
}

// The centre moves away from the median by half their difference, truncated toward zero: 120 -
// (100 - 120) / 2 = 130, while 120 - (101 - 120) / 2 = 120 + 9 = 129. The odd difference pins the
// rounding.
TEST(SharpByHistGram, PinnedHalfDifferences) {
  // A 3 x 3 grey window: the median of nine is the fourth smallest.
  for (auto [median, want] : {std::pair{100, 130}, std::pair{101, 129}}) {
    Canvas c(3, 3, 8);
    const int levels[9] = {10, 20, 30, median, 120, 200, 210, 220, 230};
    for (int i = 0; i < 9; ++i) *c.At(i % 3, i / 3) = uint8_t(levels[i]);
    ASSERT_EQ(*c.At(1, 1), 120);
    // Only the centre is written, yet the window must still count its eight unselected neighbours,
    // because the median is one of them.
    c.Select([](int32_t x, int32_t y) { return x == 1 && y == 1 ? 255 : 0; });
    EXPECT_TRUE(c.Img.SharpByHistGram(1));
    EXPECT_EQ(*c.At(1, 1), want);
  }
}

// The tent blur of the whole image (colour and alpha as the blurs compute them).
struct TentOf {
  blurtest::Plane Blur;
  std::vector<bool> Has;
  // The second pass works on the first one's output, and only its flags are kept in Has; those of
  // the first pass are dropped.
  explicit TentOf(const Plane& p, int r) {
    std::vector<bool> first;
    const Plane cols = blurtest::TentPass(p, r, true, first);
    Blur = blurtest::TentPass(cols, r, false, Has);
  }
};

TEST(UnsharpMask, MatchesTheTentBlurReference) {
  for (int bits : {24, 32, 8})
    for (int r : {1, 3, 10, 40, 250})
      for (bool soft : {false, true}) {
        const int amount = 180, threshold = 6;
        // Filled on the reference's first call, because the original plane exists only inside
        // CheckAgainst. A new pointer for each combination keeps one picture's blur from serving
        // another.
        std::shared_ptr<TentOf> tent;
        CheckAgainst(
            bits, 29, 13, soft, bits / 8,
            [&](CImage& i) {
              int32_t a = amount, rr = r, t = threshold;
              return i.UnsharpMask(a, rr, t);
            },
            [&](const Plane& p, int x, int y, int* out, bool& written) {
              if (!tent) tent = std::make_shared<TentOf>(p, r);
              written = tent->Has[size_t(y * p.w + x)];
              for (int k = 0; k < p.bpp; ++k) {
                const int old = p.Get(x, y, k), diff = old - tent->Blur.Get(x, y, k);
                // The threshold itself counts as enough: a difference of 6 adds 180 * 6 / 100 =
                // 10, while 5 leaves the byte alone. Alpha follows the same rule, as bits / 8
                // channels are compared.
                out[k] = std::abs(diff) >= threshold ? old + amount * diff / 100 : old;
              }
            });
      }
}

TEST(UnsharpMask, BytesDoNotDependOnTheThreadCount) {
  std::vector<uint8_t> results[2];
  for (int t = 0; t < 2; ++t) {
    ThreadPool::SetThreadCount(t == 0 ? 1 : 8);
    Canvas c(300, 170, 32);
    c.Noise(9);
    int32_t a = 90, r = 7, th = 2;
    // The three operations run on each other's output, so one comparison at the end covers them
    // all.
    EXPECT_TRUE(c.Img.UnsharpMask(a, r, th));
    EXPECT_TRUE(c.Img.Sharpen());
    EXPECT_TRUE(c.Img.SharpByHistGram(3));
    results[t] = c.Bytes();
  }
  // The thread count is shared by the whole process, so it must not stay at 8 for later tests.
  ThreadPool::SetThreadCount(0);
  EXPECT_EQ(results[0], results[1]);
}

}  // namespace
