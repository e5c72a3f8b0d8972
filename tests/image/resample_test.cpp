/*
 * Exercises Resample, which changes an image in place: filter accuracy against reference pictures,
 * refusal of impossible sizes, the events sent to listeners, and what survives a change of size.
 * Method 5 copies the nearest pixel, 3 and 6 are triangle filters, 4 and 7 Catmull-Rom ones; 6 and
 * 7 widen their kernel when shrinking. Because the image itself is replaced, tests that compare
 * several methods load or clone a fresh source for each one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "image/cimage.h"
#include "image/mode_test_helpers.h"
#include "platform/pixel_access.h"

namespace {

using modetest::At;
using modetest::Events;
using modetest::Make;
using modetest::PaletteOf;
using modetest::SetBgr;
using modetest::SetBgra;

// A binary PPM (P6, 8-bit) as a 24-bit image.
CImagePtr ReadPpm(const std::string& name) {
  // A file that cannot be opened leaves the magic empty, so the function returns null through the
  // check below instead of throwing.
  std::ifstream in(std::string(TL_FIXTURES_DIR) + "/geometry/" + name, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  // Exactly one whitespace byte separates the header from the pixels. Skipping more could swallow
  // pixel bytes that happen to look like blanks.
  in.get();
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only plain headers pass: a comment line makes the number parsing fail, which leaves max at 0.
  if (magic != "P6" || max != 255 || bytes.size() < size_t(w) * h * 3) return nullptr;
  CImagePtr img = Make(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const char* p = &bytes[(size_t(y) * w + x) * 3];
      // PPM stores red first, the image blue first, hence the reversed indices.
      SetBgr(*img, x, y, uint8_t(p[2]), uint8_t(p[1]), uint8_t(p[0]));
    }
  return img;
}

// The separable filters against an independent resampler (ImageMagick's Triangle and
// Catmull-Rom filters, pixel-centre aligned, kernels widened when shrinking).
TEST(Resample, MatchesAnIndependentResampler) {
  struct Case { int32_t method; int32_t w, h; const char* expected; };
  // The 16 x 12 pattern is halved and doubled. When doubling, 3 shares its reference with 6, and 4
  // with 7, since widened kernels differ only when shrinking.
  const Case cases[] = {
      {6, 8, 6, "half_triangle.ppm"}, {7, 8, 6, "half_catrom.ppm"},
      {3, 32, 24, "double_triangle.ppm"}, {6, 32, 24, "double_triangle.ppm"},
      {4, 32, 24, "double_catrom.ppm"}, {7, 32, 24, "double_catrom.ppm"},
  };
  for (const Case& c : cases) {
    CImagePtr img = ReadPpm("pattern_16x12.ppm");
    CImagePtr ref = ReadPpm(c.expected);
    ASSERT_TRUE(img && ref);
    ASSERT_TRUE(img->Resample(c.w, c.h, c.method));
    ASSERT_EQ(img->Width(), ref->Width());
    // Keeps the largest difference of any channel, over the c.w * 3 colour bytes of a row and not
    // its padding.
    int worst = 0;
    for (int32_t y = 0; y < c.h; ++y)
      for (int32_t x = 0; x < c.w * 3; ++x)
        worst = std::max(worst, std::abs(int(At(*img, 0, y, 3)[x]) - int(At(*ref, 0, y, 3)[x])));
    // Rows are rounded to 8 bits between the two passes, the other tool works in 16.
    EXPECT_LE(worst, 2) << c.method << " " << c.expected;
  }
}

TEST(Resample, SameSizeIsAtOnceTrueWithoutEvents) {
  CImagePtr img = Make(5, 4, 24);
  Events ev;
  img->AddListener(&ev);
  // The size already fits, so the call succeeds without doing work, and listeners hear nothing.
  EXPECT_TRUE(img->Resample(5, 4, 3));
  EXPECT_TRUE(ev.entries.empty());
}

TEST(Resample, SizesThatCannotBeMadeAreRefusedUnchanged) {
  CImagePtr img = Make(5, 4, 24);
  SetBgr(*img, 1, 1, 9, 8, 7);
  // The handle is compared afterwards to show that a refused call has not swapped the bitmap for
  // another one.
  const uint32_t handle = img->Handle();
  Events ev;
  img->AddListener(&ev);
  // Besides zero and negative sides there are two sizes too large to hold: 60000 x 60000 at 24
  // bits needs 10.8 billion bytes, more than a 32-bit count can express, and the last case exceeds
  // it in a single row.
  const int32_t sizes[][2] = {{0, 4}, {5, 0}, {-3, 4}, {5, -1}, {60000, 60000}, {0x7FFFFFFF, 1}};
  for (const auto& s : sizes) EXPECT_FALSE(img->Resample(s[0], s[1], 5)) << s[0] << "x" << s[1];
  EXPECT_TRUE(ev.entries.empty());
  EXPECT_EQ(img->Handle(), handle);
  EXPECT_EQ(img->Width(), 5);
  EXPECT_EQ(At(*img, 1, 1, 3)[0], 9);
}

TEST(Resample, OneStepWithCaptionAndSizeKind) {
  CImagePtr img = Make(5, 4, 24);
  Events ev;
  img->AddListener(&ev);
  modetest::GiveFileProperties(*img);
  ASSERT_TRUE(img->Resample(10, 3, 3));
  // One resample is one step for listeners: a start event and one more, both with the same caption
  // and kind.
  ASSERT_EQ(ev.entries.size(), 2u);
  EXPECT_TRUE(ev.entries[0].start);
  for (const auto& e : ev.entries) {
    EXPECT_EQ(e.name, "缩放");
    EXPECT_EQ(e.kind, 1);
    EXPECT_EQ(e.info, "");
  }
  EXPECT_EQ(img->Width(), 10);
  EXPECT_EQ(img->Height(), 3);
  // The properties given before the resample must still be there, although the pixels were
  // replaced.
  modetest::ExpectFileProperties(*img);
}

TEST(Resample, IndexedKeepsFormatPaletteAndNearestIndices) {
  // Two entries of one colour: only a copy of indices tells them apart.
  const std::vector<uint32_t> entries = {0xFF112233u, 0xFF112233u, 0x00FFFFFFu, 0xFF00FF00u};
  for (int bits : {8, 4, 1}) {
    CImagePtr img = Make(4, 2, bits);
    // A 1-bit image can address only two entries, so it gets the first two and its indices
    // alternate between 0 and 1.
    img->SetPalette(PaletteOf(std::vector<uint32_t>(entries.begin(), entries.begin() + (bits == 1 ? 2 : 4)), 1));
    img->SetPixelFormat(bits == 8 ? PixelFormat8bppIndexed : (bits == 4 ? PixelFormat4bppIndexed : PixelFormat1bppIndexed));
    for (int32_t x = 0; x < 4; ++x) platform::WriteIndex(img->Pointer(), x, bits, uint32_t(x % (bits == 1 ? 2 : 4)));
    const int32_t format = img->PixelFormat();
    ASSERT_TRUE(img->Resample(8, 4, 5));
    EXPECT_EQ(img->PixelFormat(), format);
    EXPECT_EQ(img->Palette().Count, bits == 1 ? 2u : 4u);
    // For 1 bit the third slot was never filled and reads 0; otherwise the transparent entry must
    // come through with its alpha of 0.
    EXPECT_EQ(img->Palette().Entries[2], bits == 1 ? 0u : 0x00FFFFFFu);
    // Doubling four columns repeats each index: 0, 0, 1, 1, 2, 2, 3, 3. Matching by colour would
    // turn the 1s into 0s, as those entries look alike.
    for (int32_t x = 0; x < 8; ++x)
      EXPECT_EQ(platform::ReadIndex(img->Pointer(), x, bits), uint32_t((x / 2) % (bits == 1 ? 2 : 4))) << bits << " " << x;
  }
}

TEST(Resample, IndexedFilteredTakesPaletteEntriesAndTheTransparentOne) {
  CImagePtr img = Make(4, 4, 8);
  // Black, white, transparent (in the middle of the palette, as files put it).
  img->SetPalette(PaletteOf({0xFF000000u, 0x00000000u, 0xFFFFFFFFu}, 1));
  img->SetPixelFormat(PixelFormat8bppIndexed);
  // The left half is transparent (index 1), the right half white (index 2).
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) At(*img, x, y, 1)[0] = uint8_t(x < 2 ? 1 : 2);
  ASSERT_TRUE(img->Resample(8, 8, 3));
  EXPECT_EQ(img->PixelFormat(), PixelFormat8bppIndexed);
  // Black and the transparent entry share the colour 0, so only alpha can lead back to index 1
  // rather than 0.
  EXPECT_EQ(At(*img, 0, 3, 1)[0], 1);
  EXPECT_EQ(At(*img, 7, 3, 1)[0], 2);
  // Blended pixels along the seam must also land on one of the three existing entries.
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) EXPECT_LT(At(*img, x, y, 1)[0], 3);
}

TEST(Resample, GreySixteenAndThirtyTwoBitKeepTheirKind) {
  CImagePtr grey = Make(3, 3, 8);
  grey->FillSolidColor(90);
  ASSERT_TRUE(grey->Resample(7, 5, 7));
  EXPECT_EQ(grey->PixelFormat(), PixelFormat8bppGray);
  EXPECT_EQ(At(*grey, 3, 2, 1)[0], 90);

  CImagePtr sixteen = Make(3, 3, 16);
  sixteen->Hdc()->FillRect({0, 0, 3, 3}, platform::Rgb(255, 0, 80));
  // Filtering may widen the 5-bit channels, but a flat area has to return to the same packed word.
  const uint16_t packed = platform::PackRgb555(255, 0, 80);
  ASSERT_TRUE(sixteen->Resample(6, 6, 3));
  EXPECT_EQ(sixteen->PixelFormat(), PixelFormat16bppRGB555);
  uint16_t v;
  std::memcpy(&v, At(*sixteen, 4, 4, 2), 2);
  EXPECT_EQ(v, packed);

  // Alpha is kept, and colours of faint pixels are not lost to premultiplication.
  CImagePtr argb = Make(3, 3, 32);
  // At alpha 3 a blue of 200 premultiplied in 8 bits becomes 2 and would return as 170, so the
  // exact values below need more precision than that.
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) SetBgra(*argb, x, y, 200, 150, 100, 3);
  // A fully transparent black corner: it must not tint its neighbours, since a pixel of alpha 0
  // has no colour to give.
  SetBgra(*argb, 0, 0, 0, 0, 0, 0);
  for (int32_t method : {5, 3, 7}) {
    CImagePtr img = argb->CloneImage();
    ASSERT_TRUE(img->Resample(9, 9, method));
    EXPECT_EQ(img->PixelFormat(), PixelFormat32bppARGB);
    // Pixel (6, 6) lies at about 1.67 in the source. Method 5 takes pixel (2, 2), 3 blends columns
    // 1 and 2, and 7 reaches back to column 0 and so touches the transparent corner.
    EXPECT_EQ(std::vector<uint8_t>(At(*img, 6, 6, 4), At(*img, 6, 6, 4) + 4), (std::vector<uint8_t>{200, 150, 100, 3}))
        << method;
  }
}

}  // namespace
