// Mode changes convert between their start and end events, and one whose new pixels
// cannot be had leaves the picture as it was, records nothing and says why.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "image/modes/mode_codes.h"
#include "image/ops/operation_frame.h"
#include "image/pixel_format.h"
#include "mode_test_helpers.h"
#include "support/address_limit.h"
#include "support/recording_message_box.h"

namespace {

using modetest::Events;
using modetest::Make;

struct Change {
  const char* Caption;
  int Bits;  // of the picture it starts from
  std::function<void(CImage&)> Run;
};

const std::vector<Change>& Changes() {
  static const std::vector<Change> changes = {
      {"灰度模式", 24, [](CImage& i) { i.ChangeToGrayMode(0); }},
      {"Bitmap模式", 8, [](CImage& i) { i.ChangeToBitmapMode(BitmapConversionMethod::Threshold50, 0); }},
      {"Index模式", 24,
       [](CImage& i) { i.ChangeToIndexMode({0xFF000000u, 0xFFFFFFFFu}, IndexDitherMethod::None, false, false, 0); }},
      {"RGB24模式", 8, [](CImage& i) { i.ChangeToRGB24Mode(0xFFFFFF, false); }},
      {"RGB32模式", 24, [](CImage& i) { i.ChangeToRGBA32Mode(); }},
  };
  return changes;
}

CImagePtr Start(const Change& c, int32_t w, int32_t h) {
  CImagePtr img = Make(w, h, c.Bits);
  if (c.Bits == 8) img->SetPixelFormat(PixelFormat8bppGray);  // black either way
  return img;
}

// The start event's listener writes white into the first pixel of a black picture: the
// conversion, which runs after it, turns that white pixel, so its result is white.
TEST(ModeEvents, StartListenerSeesTheOldPixels) {
  struct WhiteAtStart : IImageEvents {
    CImage* Img = nullptr;
    int Bytes = 0;
    void ProgressStart(bool, const std::string&, int32_t) override {
      for (int b = 0; b < Bytes; ++b) Img->Pointer()[b] = 255;
    }
    void ProgressEnd(bool, const std::string&, int32_t, const std::string&) override {}
  };
  for (const Change& c : Changes()) {
    SCOPED_TRACE(c.Caption);
    CImagePtr img = Start(c, 4, 2);
    WhiteAtStart white;
    white.Img = img.get();
    white.Bytes = c.Bits / 8;
    img->AddListener(&white);
    c.Run(*img);
    img->RemoveListener(&white);
    const uint8_t first = img->Pointer()[0];
    // Bitmap: the first pixel is the high bit; index: the white entry is 1.
    if (img->PixelFormat() == PixelFormat1bppIndexed) EXPECT_EQ(first & 0x80, 0x80);
    else if (img->PixelFormat() == PixelFormat8bppIndexed) EXPECT_EQ(first, 1);
    else EXPECT_EQ(first, 255);
    EXPECT_EQ(img->Pointer()[img->Stride()], 0) << "the second row stays black";
  }
}

// A 4000 x 3000 picture with 1 MB of address space to spare: no new pixel memory fits
// (the smallest, 1-bit, needs 1.5 MB).
TEST(ModeEvents, RefusedChangeKeepsThePictureAndSaysWhy) {
  if (!test::AddressLimitAvailable()) GTEST_SKIP() << "no address limit under the sanitizers";
  // Every picture stays until the end: pixel memory let go is kept for reuse, and would
  // give a later change the block it is to be refused.
  std::vector<CImagePtr> kept;
  for (const Change& c : Changes()) {
    SCOPED_TRACE(c.Caption);
    CImagePtr img = kept.emplace_back(Start(c, 4000, 3000));
    for (int32_t i = 0; i < 64; ++i) img->Pointer()[int64_t(i) * 4099] = uint8_t(i * 3 + 1);
    const int32_t format = img->PixelFormat();
    const std::vector<uint8_t> before(img->Pointer(), img->Pointer() + int64_t(img->Stride()) * img->Height());
    Events log;
    img->AddListener(&log);
    test::MessageBoxes().Clear();
    ASSERT_TRUE(test::WithAddressLimit(1ull << 20, [&] { c.Run(*img); })) << "the address space could not be limited";
    img->RemoveListener(&log);
    EXPECT_EQ(img->PixelFormat(), format);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), img->Pointer())) << "pixels changed";
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[1].kind, kRefusedChange) << "nothing to record";
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
    EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, OutOfMemoryMessage(c.Caption));
  }
}

}  // namespace
