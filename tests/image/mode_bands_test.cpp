/*
 * Checks that splitting a mode conversion into bands of rows on several threads does not change
 * its bytes. One test converts a large image whole and again as separate 16-row strips; the other
 * runs the same conversion on one, two and eight threads. Both use seeded noise, so a failure
 * repeats, and compare whole rows including their padding.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "mode_test_helpers.h"

using namespace modetest;

namespace {

// Large images are converted in bands of rows on several threads; the result must be
// the one the rows give on their own. Strips of 16 rows keep every row's position in
// the 8 x 8, 4 x 4 and bottom-counted 16 x 16 patterns.
TEST(BandedMode, LargeImagesEqualTheirStrips) {
  constexpr int32_t w = 1000, h = 2048, strip = 16;
  CImagePtr src = Make(w, h, 32);
  uint32_t seed = 7;
  for (int64_t i = 0; i < int64_t(src->Stride()) * h; ++i) {
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    seed = seed * 1664525u + 1013904223u;
    src->Pointer()[i] = uint8_t(seed >> 24);
  }
  CImagePtr grey = src->CloneImage();
  grey->ChangeToGrayMode(0);
  const std::vector<uint32_t> palette = {0xFF000000u, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};

  // A conversion belongs here only if a row's result depends on nothing but the row and its place
  // in the pattern. Method 2 carries errors from row to row, so its strips would differ; the
  // thread test below covers it.
  const std::vector<std::pair<const char*, std::function<CImagePtr(const CImage&)>>> conversions = {
      {"rgb24", [](const CImage& i) { return i.GetRGB24Image(0x123456, false); }},
      {"grey", [](const CImage& i) { CImagePtr c = i.CloneImage(); c->ChangeToGrayMode(2); return c; }},
      {"pattern", [&](const CImage& i) { return i.GetIndexedImage(palette, 3, false, true, 32); }},
      {"bayer", [](const CImage& i) { return i.GetBitmapModeImage(1, 32); }},
      {"matrix16", [](const CImage& i) { return i.GetBitmapModeImage(4, 32); }},
      {"grey to rgb32", [](const CImage& i) { return i.GetRGB32Image(); }},
  };
  for (const auto& [name, convert] : conversions) {
    // The source is chosen by name, so a new conversion that needs grey input must be added here
    // as well.
    const bool fromGrey = std::string(name) == "bayer" || std::string(name) == "matrix16" ||
                          std::string(name) == "grey to rgb32";
    const CImage& whole = fromGrey ? *grey : *src;
    CImagePtr all = convert(whole);
    ASSERT_TRUE(all) << name;
    for (int32_t y0 = 0; y0 < h; y0 += strip) {
      CImagePtr part = Make(w, strip, Utility::GetPixelFormatBits(whole.PixelFormat()));
      part->SetPixelFormat(whole.PixelFormat());
      part->SetPalette(whole.Palette());
      // One copy moves the 16 rows because the strip has the width and format of the whole image
      // and so the same stride.
      std::memcpy(part->Pointer(), At(whole, 0, y0, 0), size_t(whole.Stride()) * strip);
      CImagePtr one = convert(*part);
      ASSERT_EQ(std::memcmp(one->Pointer(), At(*all, 0, y0, 0), size_t(all->Stride()) * strip), 0)
          << name << " rows " << y0 << "..";
    }
  }
}

// Bands are fixed by size, so one thread or many give the same bytes.
TEST(BandedMode, SameBytesOnAnyNumberOfThreads) {
  constexpr int32_t w = 700, h = 1500;
  CImagePtr src = Make(w, h, 32);
  uint32_t seed = 9;
  for (int64_t i = 0; i < int64_t(src->Stride()) * h; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // Every fourth byte is alpha. Where the top bit of the seed is set it becomes 255, otherwise
    // it stays below 128, so opaque and translucent pixels mix.
    src->Pointer()[i] = (i & 3) == 3 && (seed >> 31) ? 255 : uint8_t(seed >> 24);
  }
  CImagePtr src24 = src->GetRGB24Image(0xFFFFFF, true);
  CImagePtr grey = src->CloneImage();
  grey->ChangeToGrayMode(0);
  const auto toGrey = [](const CImage& i) { CImagePtr c = i.CloneImage(); c->ChangeToGrayMode(0); return c; };
  const std::vector<std::pair<const char*, std::function<CImagePtr()>>> conversions = {
      {"grey of 32-bit", [&] { return toGrey(*src); }},
      {"grey of 24-bit", [&] { return toGrey(*src24); }},
      {"threshold", [&] { return grey->GetBitmapModeImage(0, 32); }},
      {"bayer", [&] { return grey->GetBitmapModeImage(1, 32); }},
      {"floyd-steinberg", [&] { return grey->GetBitmapModeImage(2, 32); }},
      {"matrix16", [&] { return grey->GetBitmapModeImage(4, 32); }},
  };
  for (const auto& [name, convert] : conversions) {
    ThreadPool::SetThreadCount(1);
    CImagePtr one = convert();
    for (int32_t threads : {2, 8}) {
      ThreadPool::SetThreadCount(threads);
      CImagePtr many = convert();
      ASSERT_EQ(std::memcmp(one->Pointer(), many->Pointer(), size_t(one->Stride()) * h), 0) << name << ", " << threads;
    }
  }
  // The thread count is static; without this call later tests would run with the 8 set last.
  ThreadPool::SetThreadCount(0);
}

}  // namespace
