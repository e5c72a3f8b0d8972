// The turn by any angle against a plain copy of the routine it was first written as:
// one pixel after another along each row with a bounds test per pixel. The faster walk
// must give the same bytes on random pictures, at angles whose steps are zero or
// almost so, and at sizes whose rows end anywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/simd.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "platform/colors.h"
#include "support/golden_table.h"

namespace {

struct Turned {
  int32_t W = 0, H = 0;
  std::vector<uint8_t> Bytes;  // rows of W * b bytes, no padding
};

// The routine as first written, on the picture's own rows.
Turned PlainTurn(const CImage& img, int32_t angle, COLORREF backColor) {
  const int b = img.Section()->BitCount() / 8;
  const int32_t w = img.Width(), h = img.Height();
  const double radians = double(angle) / 180.0 * 3.1415925;
  const double s = std::sin(radians), c = std::cos(radians);
  Turned t;
  t.W = int32_t(std::floor(std::fabs(c) * w + std::fabs(s) * h + 0.5));
  t.H = int32_t(std::floor(std::fabs(s) * w + std::fabs(c) * h + 0.5));
  const int32_t r = int32_t(backColor & 0xFF), g = int32_t((backColor >> 8) & 0xFF), bl = int32_t((backColor >> 16) & 0xFF);
  uint8_t back[4] = {uint8_t(bl), uint8_t(g), uint8_t(r), 0};
  if (b == 1) back[0] = uint8_t((bl + 2 * g + r) / 4);
  auto at = [&](int32_t x, int32_t y, int k) -> int32_t {
    if (x < 0 || x >= w || y < 0 || y >= h) return back[k];
    return img.Pointer()[int64_t(y) * img.Stride() + int64_t(x) * b + k];
  };
  t.Bytes.assign(size_t(t.W) * size_t(t.H) * size_t(b), 0);
  double x0 = -(double(t.W) - 1.0) / 2.0 * c + (double(t.H) - 1.0) / 2.0 * s + (double(w) - 1.0) / 2.0;
  double y0 = -(double(t.W) - 1.0) / 2.0 * s - (double(t.H) - 1.0) / 2.0 * c + (double(h) - 1.0) / 2.0;
  for (int32_t row = 0; row < t.H; ++row) {
    double x = x0, y = y0;
    uint8_t* out = t.Bytes.data() + size_t(row) * size_t(t.W) * size_t(b);
    for (int32_t col = 0; col < t.W; ++col, out += b) {
      if (x >= -1.0 && x < double(w) && y >= -1.0 && y < double(h)) {
        int32_t ix = int32_t(x), iy = int32_t(y);
        if (x < ix) --ix;
        if (y < iy) --iy;
        const int32_t fx = int32_t(std::nearbyint((x - ix) * 1024.0)), fy = int32_t(std::nearbyint((y - iy) * 1024.0));
        for (int k = 0; k < b; ++k) {
          const int32_t top = at(ix + 1, iy, k) * fx + at(ix, iy, k) * (1024 - fx);
          const int32_t under = at(ix + 1, iy + 1, k) * fx + at(ix, iy + 1, k) * (1024 - fx);
          out[k] = uint8_t((top * (1024 - fy) + under * fy) >> 20);
        }
      } else {
        std::memcpy(out, back, size_t(b));
      }
      x += c;
      y += s;
    }
    x0 -= s;
    y0 += c;
  }
  return t;
}

CImagePtr RandomPicture(golden::Fmt f, int32_t w, int32_t h, uint32_t seed) {
  CImagePtr img = golden::Fixture(f, w, h);
  const int b = img->Section()->BitCount() / 8;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t i = 0; i < w * b; ++i) {
      seed = seed * 1664525u + 1013904223u;
      img->Pointer()[int64_t(y) * img->Stride() + i] = uint8_t(seed >> 24);
    }
  return img;
}

TEST(RotateAnyAngle, SameBytesAsThePlainWalk) {
  struct Size { int32_t W, H; };
  // Odd widths and heights, a single row and column, and one large enough for many
  // strips and bands of rows.
  const Size sizes[] = {{1, 1}, {1, 7}, {9, 1}, {2, 2}, {37, 23}, {64, 65}, {130, 97}, {401, 263}};
  // Steps of exactly or almost zero, the sides of 45 degrees, and every quarter.
  const int32_t angles[] = {1, -1, 359, 361, 44, 45, 46, -45, -90, -180, 270 + 360, 135, -135, 30, -17, 200, 89, 91};
  uint32_t seed = 7;
  for (golden::Fmt f : {golden::Grey8, golden::Rgb24, golden::Argb32})
    for (const Size& sz : sizes)
      for (int32_t angle : angles) {
        const CImagePtr source = RandomPicture(f, sz.W, sz.H, ++seed);
        const COLORREF back = platform::Rgb(int(seed % 251), 40, 200);
        const Turned want = PlainTurn(*source, angle, back);
        for (int32_t threads : {1, 3}) {
          ThreadPool::SetThreadCount(threads);
          CImagePtr img = source->CloneImage();
          ASSERT_TRUE(img->Rotate(angle, back));
          const std::string what = std::string(golden::NameOf(f)) + " " + std::to_string(sz.W) + "x" +
                                   std::to_string(sz.H) + " at " + std::to_string(angle) + " on " +
                                   std::to_string(threads);
          ASSERT_EQ(img->Width(), want.W) << what;
          ASSERT_EQ(img->Height(), want.H) << what;
          const size_t rowBytes = size_t(want.W) * (img->Section()->BitCount() / 8);
          for (int32_t y = 0; y < want.H; ++y)
            ASSERT_EQ(0, std::memcmp(img->Pointer() + int64_t(y) * img->Stride(), want.Bytes.data() + y * rowBytes, rowBytes))
                << what << " row " << y;
        }
      }
  ThreadPool::SetThreadCount(0);
}

// The lanes against the plain loop of the same build, on pictures whose rows end at
// every point of a group of eight and of a strip, at turns whose positions run just
// below 0 and -1 and just short of and past the far edges.
TEST(RotateAnyAngle, LanesGiveThePlainLoopsBytes) {
  if (!Simd::At(Simd::kAvx512)) GTEST_SKIP() << "no 512-bit lanes here";
  struct Size { int32_t W, H; };
  const Size sizes[] = {{3, 5}, {1, 9}, {17, 11}, {63, 31}, {130, 67}, {257, 131}};
  const int32_t angles[] = {1, -1, 359, 360, -360, 361, 89, 91, -89, 179, 181, -181, 269, 271, -271, 30, -30, 45, 123, -200};
  uint32_t seed = 11;
  for (golden::Fmt f : {golden::Grey8, golden::Rgb24, golden::Argb32, golden::Rgb555})
    for (const Size& sz : sizes)
      for (int32_t angle : angles) {
        const CImagePtr source = RandomPicture(f, sz.W, sz.H, ++seed);
        const COLORREF back = platform::Rgb(int(seed % 253), int(seed % 7) * 30, 170);
        ThreadPool::SetThreadCount(1);
        CImagePtr plain = source->CloneImage();
        {
          const Simd::ScopedCap plainOnly(Simd::kPlain);
          ASSERT_TRUE(plain->Rotate(angle, back));
        }
        for (int32_t threads : {1, 2, 8}) {
          ThreadPool::SetThreadCount(threads);
          CImagePtr wide = source->CloneImage();
          ASSERT_TRUE(wide->Rotate(angle, back));
          const std::string what = std::string(golden::NameOf(f)) + " " + std::to_string(sz.W) + "x" +
                                   std::to_string(sz.H) + " at " + std::to_string(angle) + " on " +
                                   std::to_string(threads);
          ASSERT_EQ(wide->Width(), plain->Width()) << what;
          ASSERT_EQ(wide->Height(), plain->Height()) << what;
          ASSERT_EQ(wide->Stride(), plain->Stride()) << what;
          ASSERT_EQ(0, std::memcmp(wide->Pointer(), plain->Pointer(), size_t(plain->Stride()) * plain->Height())) << what;
        }
      }
  ThreadPool::SetThreadCount(0);
}

}  // namespace
