/*
 * Runs image operations on 1, 2 and 8 threads and requires identical bytes from each run. Every
 * case starts from a fixed noise image, is run with a whole-image selection and with an irregular
 * one, and works on a fresh clone each time. The single-threaded run comes first and is the
 * reference for the other two. Some cases return a new image and others change the clone in place,
 * so the comparison picks whichever holds the result.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "image/cimage.h"
#include "image/modes/mode_codes.h"
#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"

namespace {

// Large enough for many bands of rows in every format below.
constexpr int32_t kW = 1024, kH = 768;

// The fixed seed gives the same image on every run. The top byte of the state is used because the
// low bits of a generator of this kind repeat after short periods. Row padding is filled too.
CImagePtr Noise(int bits) {
  CImagePtr img = CImage::New();
  EXPECT_TRUE(img->CreateNewImage(kW, kH, bits, 0));
  uint32_t seed = 99;
  for (int64_t i = 0; i < int64_t(img->Stride()) * kH; ++i) {
    seed = seed * 1664525u + 1013904223u;
    img->Pointer()[i] = uint8_t(seed >> 24);
  }
  return img;
}

// Two overlapping ellipse-like bands with soft edges and a hole, so the rows of the
// selection come from many rectangles and the mask is partial at the edges.
void SelectShape(CSelection& sel) {
  ASSERT_TRUE(sel.CreateNewSelection(kW, kH));
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      // Dividing dx * dx by 4 makes the shape twice as wide as high: the full-weight part reaches
      // 300 rows and 600 columns from its centre, cut off at the image edges.
      const int32_t dx = x - 500, dy = y - 380, d = dx * dx / 4 + dy * dy;
      // The soft edge falls from 250 at d = 90000 through 125 at d = 100000 to 0, so the quotient
      // fits in a byte.
      uint8_t m = d < 90000 ? 255 : (d < 110000 ? uint8_t((110000 - d) / 80) : 0);
      if (x > 700 && x < 760) m = 0;
      // Comes after the hole, so rows 51 to 69 get weight 128 over their whole width, including
      // the columns just cleared.
      if (y > 50 && y < 70) m = 128;
      sel.Pointer()[int64_t(y) * sel.Stride() + x] = m;
    }
  sel.SetUseDefaultSetting(false);
  sel.UpdateSelectionRegion();
}

// Copies whole strides, so a difference in the row padding also fails the comparison.
std::vector<uint8_t> Bytes(const CImage& img) {
  return std::vector<uint8_t>(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height());
}

const std::vector<int32_t> kColors = {int32_t(0xFF102030), int32_t(0x80F0A050), int32_t(0xFF20FF90)};
const std::vector<float> kPositions = {0.0f, 0.4f, 1.0f};

struct Case {
  const char* Name;
  int Bits;                                          // of the source
  std::function<CImagePtr(CImage&)> Run;             // the result to compare
};

// Adapts an operation that changes its image to the signature of Run; the null result tells the
// test to compare the image itself.
CImagePtr InPlace(CImage& img, const std::function<void(CImage&)>& change) {
  change(img);
  return nullptr;
}

// Every threaded operation gives the same bytes on 1, 2 and 8 threads, with the
// whole image and with a selection of many rectangles.
TEST(ThreadedOperations, SameBytesOnAnyThreadCount) {
  const std::vector<uint32_t> palette = {0xFF000000u, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  const std::vector<Case> cases = {
      {"grey mode from 24-bit", 24, [](CImage& i) { return InPlace(i, [](CImage& c) { c.ChangeToGrayMode(2); }); }},
      {"grey mode from 32-bit", 32, [](CImage& i) { return InPlace(i, [](CImage& c) { c.ChangeToGrayMode(0); }); }},
      {"rgb24 over a colour", 32, [](CImage& i) { return i.GetRGB24Image(0x123456, false); }},
      {"rgb32 from 24-bit", 24, [](CImage& i) { return i.GetRGB32Image(); }},
      {"index by pattern", 24, [&](CImage& i) { return i.GetIndexedImage(palette, IndexDitherMethod::Pattern, true, false, 32); }},
      {"index nearest", 32, [&](CImage& i) { return i.GetIndexedImage(palette, IndexDitherMethod::None, false, true, 32); }},
      {"bitmap threshold", 8, [](CImage& i) { return i.GetBitmapModeImage(BitmapConversionMethod::Threshold50, 32); }},
      {"bitmap bayer", 8, [](CImage& i) { return i.GetBitmapModeImage(BitmapConversionMethod::Bayer8, 32); }},
      {"bitmap matrix", 8, [](CImage& i) { return i.GetBitmapModeImage(BitmapConversionMethod::Threshold16, 32); }},
      {"linear gradient", 24, [](CImage& i) {
         return InPlace(i, [](CImage& c) { c.FillGradient(100, 90, 900, 700, kColors, kPositions, 0, 0, 230, false, false, true, 4); });
       }},
      {"round gradient, blended", 32, [](CImage& i) {
         return InPlace(i, [](CImage& c) { c.FillGradient(500, 380, 900, 100, kColors, kPositions, 1, 5, 200, true, false, true, 4); });
       }},
      {"diamond gradient", 24, [](CImage& i) {
         return InPlace(i, [](CImage& c) { c.FillGradient(500, 380, 800, 300, kColors, kPositions, 4, 0, 255, false, false, true, 5); });
       }},
      {"dithered gradient", 24, [](CImage& i) {
         return InPlace(i, [](CImage& c) { c.FillGradient(0, 0, 1023, 767, kColors, kPositions, 0, 0, 255, false, true, false, 4); });
       }},
      {"fill with colour", 24, [](CImage& i) { return InPlace(i, [](CImage& c) { c.FillWithColor(0x4080C0, 200, 3, true); }); }},
      {"fill over alpha", 32, [](CImage& i) { return InPlace(i, [](CImage& c) { c.FillWithColor(0x4080C0, 150, 0, false); }); }},
      {"fill whole colour", 24, [](CImage& i) { return InPlace(i, [](CImage& c) { c.FillWithColor(0x4080C0, 255, 28, true); }); }},
  };
  CSelection shape;
  SelectShape(shape);
  CSelection whole;
  ASSERT_TRUE(whole.CreateNewSelection(kW, kH));
  for (const Case& c : cases) {
    CImagePtr source = Noise(c.Bits == 8 ? 24 : c.Bits);
    // The grey source is made by converting 24-bit noise, outside the part that is compared.
    if (c.Bits == 8) source->ChangeToGrayMode(0);
    for (CSelection* sel : {&whole, &shape}) {
      std::vector<uint8_t> first;
      // 1 must stay first in the list, because that pass fills the reference bytes.
      for (int32_t threads : {1, 2, 8}) {
        ThreadPool::SetThreadCount(threads);
        // In-place operations alter their image, so each thread count needs its own copy of the
        // source.
        CImagePtr img = source->CloneImage();
        img->SetSelection(sel);
        CImagePtr out = c.Run(*img);
        const std::vector<uint8_t> bytes = Bytes(out ? *out : *img);
        if (threads == 1) {
          first = bytes;
          // An operation that did nothing would agree on any thread count, so the reference must
          // also differ from the source.
          EXPECT_NE(bytes, Bytes(*source)) << c.Name << ": the operation changed nothing";
        } else {
          EXPECT_EQ(bytes, first) << c.Name << (sel == &shape ? " in a selection" : "") << " on " << threads
                                  << " threads";
        }
      }
    }
  }
  // The thread count is shared by the whole process; 0 puts the default back for later tests.
  ThreadPool::SetThreadCount(0);
}

}  // namespace
