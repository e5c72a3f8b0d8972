#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "image/cimage.h"
#include "image/modes/mode_bitmap_methods.h"
#include "image/ops/thread_pool.h"
#include "mode_test_helpers.h"

using namespace modetest;

namespace {

CImagePtr Grey(int32_t w, int32_t h, uint8_t value) {
  CImagePtr img = Make(w, h, 8);
  img->FillSolidColor(value);
  return img;
}

CImagePtr GreyRows(const std::vector<std::vector<uint8_t>>& rows) {
  CImagePtr img = Make(int32_t(rows[0].size()), int32_t(rows.size()), 8);
  for (size_t y = 0; y < rows.size(); ++y) std::memcpy(At(*img, 0, int32_t(y), 1), rows[y].data(), rows[y].size());
  return img;
}

bool White(const CImage& img, int32_t x, int32_t y) {
  return (At(img, 0, y, 1)[x >> 3] >> (7 - (x & 7))) & 1;
}

std::vector<uint8_t> FirstBytes(const CImage& img, int32_t y, int32_t n) {
  return std::vector<uint8_t>(At(img, 0, y, 1), At(img, 0, y, 1) + n);
}

TEST(BitmapMode, MatricesHoldEveryThresholdOnce) {
  std::vector<int> bayer(&ModeBitmap::BayerMatrix8[0][0], &ModeBitmap::BayerMatrix8[0][0] + 64);
  std::vector<int> t16(&ModeBitmap::ThresholdMatrix16[0][0], &ModeBitmap::ThresholdMatrix16[0][0] + 256);
  std::sort(bayer.begin(), bayer.end());
  std::sort(t16.begin(), t16.end());
  for (int i = 0; i < 64; ++i) EXPECT_EQ(bayer[size_t(i)], i);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(t16[size_t(i)], i);
}

TEST(BitmapMode, UniformImagesUnderEveryMethod) {
  for (int32_t method = 0; method <= 4; ++method) {
    CImagePtr black = Grey(20, 18, 0)->GetBitmapModeImage(method, 32);
    ASSERT_TRUE(black);
    for (int32_t y = 0; y < 18; ++y)
      for (int32_t x = 0; x < 20; ++x) ASSERT_FALSE(White(*black, x, y)) << method;
  }
  for (int32_t method : {0, 1, 3}) {
    CImagePtr white = Grey(20, 18, 255)->GetBitmapModeImage(method, 32);
    for (int32_t y = 0; y < 18; ++y)
      for (int32_t x = 0; x < 20; ++x) ASSERT_TRUE(White(*white, x, y)) << method;
  }
  // Method 4 keeps the one position of each 16 x 16 tile whose threshold is 255
  // (matrix row 6, column 7), rows counted from the bottom.
  CImagePtr tiles = Grey(32, 32, 255)->GetBitmapModeImage(4, 32);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x)
      EXPECT_EQ(White(*tiles, x, y), !(x % 16 == 7 && (31 - y) % 16 == 6)) << x << "," << y;
}

TEST(BitmapMode, ThresholdsAtTheirEdges) {
  CImagePtr mid = Grey(1, 1, 128);
  EXPECT_TRUE(White(*mid->GetBitmapModeImage(0, 32), 0, 0));
  EXPECT_FALSE(White(*mid->GetBitmapModeImage(3, 32), 0, 0));
  EXPECT_FALSE(White(*Grey(1, 1, 127)->GetBitmapModeImage(0, 32), 0, 0));

  // Bayer: the threshold 252 (entry 63, row 7, column 0) falls on x = 7 of row 7
  // because the first pixel of a row uses column 1.
  CImagePtr b252 = Grey(16, 16, 252)->GetBitmapModeImage(1, 32);
  CImagePtr b253 = Grey(16, 16, 253)->GetBitmapModeImage(1, 32);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      EXPECT_EQ(White(*b252, x, y), !(x % 8 == 7 && y % 8 == 7)) << x << "," << y;
      EXPECT_TRUE(White(*b253, x, y));
    }

  // Method 4 with height 17: the first and the last row both use matrix row 0, whose
  // only zero is in column 0.
  CImagePtr t = Grey(17, 17, 1)->GetBitmapModeImage(4, 32);
  for (int32_t y = 0; y < 17; ++y)
    for (int32_t x = 0; x < 17; ++x)
      EXPECT_EQ(White(*t, x, y), (x == 0 || x == 16) && (y == 0 || y == 16)) << x << "," << y;
}

TEST(BitmapMode, RowsPackHighBitFirst) {
  CImagePtr out = Grey(10, 2, 200)->GetBitmapModeImage(0, 32);
  EXPECT_EQ(out->Stride(), 4);
  EXPECT_EQ(out->PixelFormat(), PixelFormat1bppIndexed);
  for (int32_t y = 0; y < 2; ++y) EXPECT_EQ(FirstBytes(*out, y, 4), (std::vector<uint8_t>{0xFF, 0xC0, 0, 0}));
}

// Every grey value at every bit position of a byte, on rows whose width leaves a
// partial last byte: white exactly from 128 up, and nothing past the last pixel.
TEST(BitmapMode, ThresholdOfEveryValueAtEveryPosition) {
  std::vector<std::vector<uint8_t>> rows(8, std::vector<uint8_t>(261));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 261; ++x) rows[size_t(y)][size_t(x)] = uint8_t((x + y * 37) % 256);
  CImagePtr out = GreyRows(rows)->GetBitmapModeImage(0, 32);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 261; ++x) ASSERT_EQ(White(*out, x, y), rows[size_t(y)][size_t(x)] >= 128) << x << "," << y;
    for (int32_t x = 261; x < out->Stride() * 8; ++x) ASSERT_FALSE(White(*out, x, y)) << x << "," << y;
  }
}

// The threshold rows, checked bit by bit against the rule (white from 128 up, the first
// pixel in the high bit, nothing past the last pixel). Widths 1..100 cover every mix of
// 64-, 16- and 8-pixel steps and a partial last byte; 256 rows give every
// grey value at every column. The large odd-sized picture goes through many bands.
void ExpectThresholdRule(const CImage& grey, const CImage& out, const std::string& what) {
  for (int32_t y = 0; y < grey.Height(); ++y) {
    const uint8_t* s = At(grey, 0, y, 1);
    const uint8_t* d = At(out, 0, y, 1);
    for (int32_t i = 0; i < out.Stride(); ++i) {
      uint8_t want = 0;
      for (int32_t b = 0; b < 8; ++b) {
        const int32_t x = i * 8 + b;
        if (x < grey.Width() && s[x] >= 128) want |= uint8_t(0x80u >> b);
      }
      ASSERT_EQ(d[i], want) << what << ", row " << y << ", byte " << i;
    }
  }
}

TEST(BitmapMode, ThresholdRowsOfEveryWidthAndLargePictures) {
  for (int32_t w = 1; w <= 100; ++w) {
    CImagePtr grey = Make(w, 256, 8);
    for (int32_t y = 0; y < 256; ++y)
      for (int32_t x = 0; x < w; ++x) At(*grey, 0, y, 1)[x] = uint8_t((x * 7 + y) % 256);
    CImagePtr out = grey->GetBitmapModeImage(0, 32);
    ASSERT_TRUE(out);
    ExpectThresholdRule(*grey, *out, "width " + std::to_string(w));
  }

  constexpr int32_t w = 4001, h = 3001;
  CImagePtr grey = Make(w, h, 8);
  uint32_t seed = 11;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      At(*grey, 0, y, 1)[x] = uint8_t(seed >> 24);
    }
  CImagePtr first;
  for (int32_t threads : {1, 2, 8}) {
    ThreadPool::SetThreadCount(threads);
    CImagePtr out = grey->GetBitmapModeImage(0, 32);
    ASSERT_TRUE(out);
    if (!first) {
      ExpectThresholdRule(*grey, *out, "large");
      first = out;
    } else {
      ASSERT_EQ(std::memcmp(first->Pointer(), out->Pointer(), size_t(out->Stride()) * h), 0) << threads;
    }
  }
  ThreadPool::SetThreadCount(0);
}

TEST(BitmapMode, FloydSteinbergDividesTheError) {
  // Mean 133. Pixel 0 (100) is black; its error 100 / Value reaches pixel 1 seven-fold:
  // 143.75 (white) for 16, 121.875 (black) for 32.
  CImagePtr img = GreyRows({{100, 100, 200}});
  EXPECT_EQ(FirstBytes(*img->GetBitmapModeImage(2, 16), 0, 1)[0], 0x60);
  EXPECT_EQ(FirstBytes(*img->GetBitmapModeImage(2, 32), 0, 1)[0], 0x20);
  // A Value below 1 counts as 1 rather than dividing by zero.
  EXPECT_EQ(FirstBytes(*img->GetBitmapModeImage(2, 0), 0, 1), FirstBytes(*img->GetBitmapModeImage(2, 1), 0, 1));

  // Shares below: (0, 0) = 100 black, e = 6.25 ; (1, 0) = 243.75 white, e = -0.703125;
  // (0, 1) = 50 + 31.25 - 2.109375 black, e = 4.946...; (1, 1) = 150 + 6.25 - 3.515625 +
  // 34.62... white.
  CImagePtr square = GreyRows({{100, 200}, {50, 150}});
  CImagePtr fs = square->GetBitmapModeImage(2, 16);
  EXPECT_EQ(FirstBytes(*fs, 0, 1)[0], 0x40);
  EXPECT_EQ(FirstBytes(*fs, 1, 1)[0], 0x40);
}

// The diffusion as written: a whole single-precision plane with its margin, every
// share added where it lands, one pixel after the other.
std::vector<uint8_t> FloydSteinbergAsWritten(const CImage& img, int32_t value, int32_t outStride) {
  const int32_t w = img.Width(), h = img.Height();
  std::vector<float> plane(size_t(w + 2) * size_t(h + 1), 0.0f);
  int64_t sum = 0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      plane[size_t(y) * size_t(w + 2) + size_t(x) + 1] = At(img, 0, y, 1)[x];
      sum += At(img, 0, y, 1)[x];
    }
  const float mean = float(sum / (int64_t(w) * h)), divisor = float(value);
  std::vector<uint8_t> bits(size_t(outStride) * size_t(h), 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      float* p = &plane[size_t(y) * size_t(w + 2) + size_t(x) + 1];
      float* below = p + (w + 2);
      float e;
      if (*p > mean) {
        bits[size_t(y) * size_t(outStride) + size_t(x >> 3)] |= uint8_t(0x80 >> (x & 7));
        e = (*p - 255.0f) / divisor;
      } else {
        e = *p / divisor;
      }
      if (y + 1 < h) {
        below[-1] += 3.0f * e;
        below[0] += 5.0f * e;
        below[1] += e;
      }
      p[1] += 7.0f * e;
    }
  return bits;
}

TEST(BitmapMode, FloydSteinbergFollowsTheWrittenOrder) {
  uint32_t seed = 3;
  for (const auto& [w, h] : std::vector<std::pair<int32_t, int32_t>>{{1, 5}, {2, 3}, {3, 4}, {9, 7}, {64, 33}, {301, 40}}) {
    CImagePtr img = Make(w, h, 8);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        seed = seed * 1664525u + 1013904223u;
        At(*img, 0, y, 1)[x] = uint8_t(((x * 255) / w + (seed >> 27)) & 0xFF);
      }
    for (int32_t value : {1, 7, 16, 32, 48}) {
      CImagePtr out = img->GetBitmapModeImage(2, value);
      const std::vector<uint8_t> expected = FloydSteinbergAsWritten(*img, value, out->Stride());
      ASSERT_EQ(std::vector<uint8_t>(out->Pointer(), out->Pointer() + expected.size()), expected)
          << w << " x " << h << ", value " << value;
    }
  }
}

TEST(BitmapMode, AlternatingDiffusionByHand) {
  // (0,0) 200 white, e -55: (1,0) 100 - 20.625 -> 79, (0,1) -> 79, (1,1) 100 - 13.75 -> 86.
  // (1,0) 79 black, e 79: (1,1) + 29.625 -> 116, (0,1) + 19.75 -> 99.
  // (0,1) 99 black, e 99: (1,1) + 37.125 -> 153 white.
  CImagePtr img = GreyRows({{200, 100}, {100, 100}});
  CImagePtr out = img->GetBitmapModeImage(3, 32);
  EXPECT_EQ(FirstBytes(*out, 0, 1)[0], 0x80);
  EXPECT_EQ(FirstBytes(*out, 1, 1)[0], 0x40);
  // 127 + 3/8 x 4 = 128.5 rounds to the even 128, which is not above 128.
  EXPECT_EQ(FirstBytes(*GreyRows({{4, 127}})->GetBitmapModeImage(3, 32), 0, 1)[0], 0x00);
  // An even pixel in the last column spreads nothing, not even downward.
  CImagePtr column = GreyRows({{100}, {120}});
  CImagePtr c = column->GetBitmapModeImage(3, 32);
  EXPECT_FALSE(White(*c, 0, 0));
  EXPECT_FALSE(White(*c, 0, 1));
}

TEST(BitmapMode, ChangeOnlyFromGrey) {
  CImagePtr img = Grey(10, 3, 200);
  GiveFileProperties(*img);
  Events ev;
  img->AddListener(&ev);
  img->ChangeToBitmapMode(0, 32);
  ExpectOneModeStep(ev, "Bitmap模式");
  ExpectFileProperties(*img);
  EXPECT_EQ(img->PixelFormat(), PixelFormat1bppIndexed);
  EXPECT_EQ(img->Palette().Count, 2u);
  EXPECT_EQ(img->Palette().Entries[1], 0xFFFFFFFFu);
  EXPECT_EQ(FirstBytes(*img, 2, 4), (std::vector<uint8_t>{0xFF, 0xC0, 0, 0}));
  img->RemoveListener(&ev);

  for (int bits : {1, 4, 24, 32}) {
    CImagePtr other = Make(4, 2, bits);
    Events none;
    other->AddListener(&none);
    EXPECT_FALSE(other->GetBitmapModeImage(0, 32));
    const int32_t format = other->PixelFormat();
    other->ChangeToBitmapMode(0, 32);
    EXPECT_TRUE(none.entries.empty()) << bits;
    EXPECT_EQ(other->PixelFormat(), format);
    other->RemoveListener(&none);
  }
  CImagePtr indexed = Grey(4, 2, 9);
  indexed->SetPixelFormat(PixelFormat8bppIndexed);
  indexed->ChangeToBitmapMode(0, 32);
  EXPECT_EQ(indexed->PixelFormat(), PixelFormat8bppIndexed);
  EXPECT_EQ(indexed->Pointer()[0], 9);
}

}  // namespace
