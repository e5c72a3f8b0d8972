#pragma once
// Plain per-pixel expectations for the stylize operations: the image as it was before,
// the result Q of each channel written out in loops, and the mask blend over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/simd.h"
#include "blur_fixture.h"

namespace stylizetest {

using blurtest::Canvas;

// A tight copy of the pixels, read with positions clamped to the image.
struct Before {
  int32_t W = 0, H = 0, Bpp = 1;
  std::vector<uint8_t> V;
  explicit Before(Canvas& c) : W(c.Img.Width()), H(c.Img.Height()), Bpp(c.Bpp()) {
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x)
        for (int32_t k = 0; k < Bpp; ++k) V.push_back(c.At(x, y)[k]);
  }
  bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < W && y < H; }
  int32_t At(int32_t x, int32_t y, int32_t k) const { return V[size_t((y * W + x) * Bpp + k)]; }
  int32_t Clamped(int64_t x, int64_t y, int32_t k) const {
    return At(int32_t(std::clamp<int64_t>(x, 0, W - 1)), int32_t(std::clamp<int64_t>(y, 0, H - 1)), k);
  }
};

// Checks every pixel: channels below `channels` must hold old + (Q - old) * m / 255 with
// Q = expected(x, y, k), the others their old byte. mask(x, y) is m (255: whole image).
inline void ExpectResult(Canvas& c, const Before& old, int32_t channels,
                         const std::function<int32_t(int32_t, int32_t, int32_t)>& expected,
                         const std::function<int32_t(int32_t, int32_t)>& mask, const std::string& what) {
  int faults = 0;
  for (int32_t y = 0; y < old.H; ++y)
    for (int32_t x = 0; x < old.W; ++x)
      for (int32_t k = 0; k < old.Bpp; ++k) {
        const int32_t was = old.At(x, y, k), m = mask(x, y);
        const int32_t want = k < channels && m > 0 ? was + (expected(x, y, k) - was) * m / 255 : was;
        if (c.At(x, y)[k] != want && ++faults <= 5)
          ADD_FAILURE() << what << " at " << x << "," << y << " channel " << k << ": " << int(c.At(x, y)[k])
                        << " != " << want;
      }
}

// A soft selection: a ramp of mask bytes over a rectangle off the image's border.
inline int32_t SoftMask(int32_t x, int32_t y) {
  if (x < 2 || y < 1 || x > 12 || y > 8) return 0;
  return std::min(255, 40 + 30 * (x - 2) + 7 * y);
}

// tests/fixtures/<name>.bin, which must hold `size` bytes.
inline std::vector<uint8_t> ReadFixture(const std::string& name, size_t size) {
  std::ifstream in(std::string(TL_FIXTURES_DIR) + "/" + name + ".bin", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.size(), size) << name;
  bytes.resize(size);
  return bytes;
}

// Tight blue-green-red bytes into a 24-bit or 32-bit canvas of their size; alpha(x) the
// alpha of column x on 32-bit canvases.
inline void PutBgr(Canvas& c, const std::vector<uint8_t>& bgr, const std::function<uint8_t(int32_t)>& alpha) {
  const int32_t w = c.Img.Width();
  for (int32_t y = 0; y < c.Img.Height(); ++y)
    for (int32_t x = 0; x < w; ++x) {
      std::copy_n(&bgr[size_t((y * w + x) * 3)], 3, c.At(x, y));
      if (c.Bpp() == 4) c.At(x, y)[3] = alpha(x);
    }
}

// The formats with a path, and the number of channels each operation writes.
constexpr int32_t kBits[] = {8, 24, 32};

// Runs op on a w x h canvas of `bits` filled by Noise(seed) and selected by `mask` (none
// when empty) at every lane level the processor reaches; each level's bytes must equal
// the plain level's.
inline void ExpectEveryLevelGivesThePlainBytes(int32_t w, int32_t h, int32_t bits, uint32_t seed,
                                               const std::function<int32_t(int32_t, int32_t)>& mask,
                                               const std::function<void(CImage&)>& op) {
  std::vector<uint8_t> plain;
  for (const Simd::Level level : Simd::kEveryLevel) {
    const Simd::ScopedCap cap(level);
    if (Simd::Active() != level) continue;
    Canvas c(w, h, bits);
    c.Noise(seed);
    if (mask) c.Select(mask);
    op(c.Img);
    const std::vector<uint8_t> now(c.Img.Pointer(), c.Img.Pointer() + size_t(c.Img.Stride()) * size_t(h));
    if (level == Simd::kPlain) plain = now;
    else EXPECT_EQ(now, plain) << "level " << int(level);
  }
}

}  // namespace stylizetest
