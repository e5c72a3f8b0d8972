// The diffusion runs its rows side by side; these checks hold it to the plain walk in
// scan order over one working copy, byte for byte, at one thread and many.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/cimage.h"
#include "image/modes/mode_codes.h"
#include "image/modes/mode_index_lookup.h"
#include "image/ops/thread_pool.h"
#include "mode_test_helpers.h"

using namespace modetest;

namespace {

// Integer blend over white: c = 0 with a = 128 gives 0 + 255 - 128 = 127, while c = 255 stays 255
// at every a.
uint8_t OverWhite(int32_t c, int32_t a) { return uint8_t(c * a / 255 + 255 - a); }

// The walk as written first: one copy of the whole picture, pixel after pixel.
std::vector<uint8_t> PlainDiffusion(const CImage& src, const std::vector<uint32_t>& palette, bool preserve,
                                    bool opacity, int32_t amount) {
  const int bpp = src.PixelFormat() == PixelFormat24bppRGB ? 3 : 4;
  const int32_t n = int32_t(palette.size());
  // With opacity the last entry stays out of the lookup, so no colour can land on the transparent
  // index; the 2-colour case then has only black to choose.
  const ModeIndex::PaletteLookup lut(palette, opacity ? n - 1 : n);
  const int32_t w = src.Width(), h = src.Height(), stride = src.Stride();
  std::vector<uint8_t> work(src.Pointer(), src.Pointer() + int64_t(stride) * h), out(size_t(w) * h);
  // Only the working copy is blended; the exact-colour checks below still read the raw bytes of
  // src.
  if (bpp == 4 && !opacity)
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t* p = work.data() + int64_t(y) * stride + x * 4;
        if (p[3] != 255)
          for (int c = 0; c < 3; ++c) p[c] = OverWhite(p[c], p[3]);
      }
  auto share = [](int32_t pct, int32_t err) { return std::max(-255, std::min(255, pct * err / 100)); };
  auto add = [](uint8_t* p, const int32_t* s) {
    // Clamping after each addition makes the order of the shares matter: 250 + 20 - 20 ends at
    // 235, but 250 - 20 + 20 ends at 250. A different order of rows can therefore change bytes.
    for (int c = 0; c < 3; ++c) p[c] = uint8_t(std::max(0, std::min(255, p[c] + s[c])));
  };
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* s = src.Pointer() + int64_t(y) * stride + x * bpp;
      uint8_t* p = work.data() + int64_t(y) * stride + x * bpp;
      uint8_t& d = out[size_t(y) * w + x];
      // A pixel with alpha below 127 takes no part: the error it has gathered is dropped and it
      // passes none on.
      if (bpp == 4 && opacity && s[3] < 127) {
        d = uint8_t(n - 1);
        continue;
      }
      const uint8_t exact = lut.Lookup(s[2], s[1], s[0]);
      // On 24 bits the untouched source colour decides, so a colour the palette holds keeps its
      // index whatever error has gathered in p.
      if (bpp == 3 && preserve && lut.Equals(exact, s[2], s[1], s[0])) {
        d = exact;
        continue;
      }
      d = lut.Lookup(p[2], p[1], p[0]);
      // On 32 bits the index already comes from the gathered colour; a match with the source only
      // stops the error from going further.
      if (bpp == 4 && preserve && lut.Equals(d, s[2], s[1], s[0])) continue;
      const uint8_t* e = lut.Bgr(d);
      const int32_t err[3] = {p[0] - e[0], p[1] - e[1], p[2] - e[2]};
      // The limit is on the sum of the channels: (1, 1, 1) stops here, (2, 1, 1) is spread.
      if (std::abs(err[0]) + std::abs(err[1]) + std::abs(err[2]) <= 3) continue;
      const int32_t right[3] = {share(amount, err[0]), share(amount, err[1]), share(amount, err[2])};
      // The halving is in integers: amount 75 gives 12 % to each lower neighbour, and 99 gives
      // them 0, so error then moves only to the right.
      const int32_t down[3] = {share((100 - amount) / 2, err[0]), share((100 - amount) / 2, err[1]),
                               share((100 - amount) / 2, err[2])};
      // Past the last column, p + bpp would be row padding or the next row's first pixel.
      if (x < w - 1) add(p + bpp, right);
      if (y < h - 1) {
        add(p + stride, down);
        if (x < w - 1) add(p + stride + bpp, down);
      }
    }
  return out;
}

// Drops the stride padding, which gives the same packed layout as the result of PlainDiffusion.
std::vector<uint8_t> Indices(const CImage& img) {
  std::vector<uint8_t> out;
  for (int32_t y = 0; y < img.Height(); ++y) {
    const uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
    out.insert(out.end(), row, row + img.Width());
  }
  return out;
}

// Noise over a slow ramp, alpha of every kind on 32 bits; some runs of one colour that
// the palette holds exactly.
CImagePtr Noisy(int32_t w, int32_t h, int bits, uint32_t seed) {
  CImagePtr img = Make(w, h, bits);
  const int bpp = bits / 8;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = At(*img, x, y, bpp);
      seed = seed * 1103515245u + 12345u;
      // About one pixel in five is pure black, which Palette puts at index 0, so preserve has
      // exact matches to keep.
      const bool flat = (seed >> 20) % 5 == 0;
      for (int c = 0; c < 3; ++c) p[c] = flat ? 0 : uint8_t(x * 3 + y * (c + 1) + (seed >> (8 + 4 * c) & 63));
      if (bpp == 4) p[3] = (seed >> 28) < 4 ? uint8_t(seed >> 13) : 255;
    }
  return img;
}

std::vector<uint32_t> Palette(int32_t n, uint32_t seed) {
  std::vector<uint32_t> p{0xFF000000u};
  while (int32_t(p.size()) < n) {
    seed = seed * 1664525u + 1013904223u;
    p.push_back(0xFF000000u | (seed >> 8));
  }
  p.back() &= 0x00FFFFFFu;  // the transparent entry when alpha decides
  return p;
}

TEST(IndexDiffusion, RowsSideBySideGiveThePlainWalksBytes) {
  struct Case {
    int32_t w, h, bits, colours, amount;
  };
  // Single pixels, single rows and columns, and more rows than the ring of working rows.
  const Case cases[] = {{1, 1, 24, 2, 32},  {7, 1, 32, 16, 50},   {1, 150, 24, 16, 99},
                        {97, 150, 24, 256, 32}, {64, 131, 32, 256, 0}, {33, 70, 32, 5, 75}};
  for (const Case& c : cases)
    for (int flags = 0; flags < 4; ++flags) {
      const bool preserve = flags & 1, opacity = flags & 2;
      CImagePtr img = Noisy(c.w, c.h, c.bits, uint32_t(c.w * 31 + c.h));
      const std::vector<uint32_t> pal = Palette(c.colours, uint32_t(c.colours + flags));
      const std::vector<uint8_t> want = PlainDiffusion(*img, pal, preserve, opacity, c.amount);
      for (int32_t threads : {1, 8}) {
        ThreadPool::SetThreadCount(threads);
        CImagePtr out = img->GetIndexedImage(pal, IndexDitherMethod::Diffusion, preserve, opacity, c.amount);
        ASSERT_TRUE(out);
        EXPECT_EQ(Indices(*out), want) << c.w << "x" << c.h << " " << c.bits << " bits, flags " << flags
                                       << ", " << threads << " threads";
      }
    }
  // The count belongs to no image, so it would otherwise stay at 8 for tests that run later.
  ThreadPool::SetThreadCount(0);
}

}  // namespace
