/*
 * Pins down the image and selection behaviour that analysis code builds on, mostly with small
 * tables of cases run in a loop. Each test makes its own images, so no state passes between tests.
 * The selection tests follow one path: mask bytes are written directly, the selection recomputes
 * its region, and the image then turns that into rectangles in its own pixel coordinates. A failed
 * ASSERT leaves the whole test, so the remaining cases of that table do not run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "image/cimage.h"
#include "image/ops/operation_frame.h"
#include "image/selection/cselection.h"
#include "image/utility_color.h"
#include "image/utility_pixel.h"

// What the analysis operations rely on of the image model, one table per member:
// rows, rectangles, the mask index, new images, both drawing paths, the colour split,
// format bits and release.

namespace {

using platform::Rect;

TEST(ImageServicesContract, StrideRule) {
  struct Case { int32_t bits, width, stride; };
  // Rows are padded to whole 4-byte units. 17 pixels of 24 bits take 51 bytes and so a stride of
  // 52; 33 pixels of 1 bit need a second unit, giving 8.
  const Case cases[] = {{1, 1, 4}, {1, 33, 8}, {4, 9, 8}, {8, 1, 4}, {8, 17, 20}, {16, 3, 8},
                        {24, 1, 4}, {24, 17, 52}, {24, 4, 12}, {32, 5, 20}, {32, 1, 4}};
  for (const Case& c : cases) {
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(c.width, 2, c.bits, 0));
    EXPECT_EQ(img.Stride(), c.stride) << c.bits << " bits, " << c.width << " wide";
    EXPECT_EQ(img.Stride() % 4, 0);
  }
}

TEST(ImageServicesContract, CreateNewImageResults) {
  struct Case { int32_t w, h, bits; bool ok; int32_t format; };
  // A zero or negative side and the depths 12 and 2 are refused. Depth 8 starts as grey, not as
  // indexed.
  const Case cases[] = {{3, 2, 8, true, PixelFormat8bppGray},   {3, 2, 24, true, PixelFormat24bppRGB},
                        {3, 2, 32, true, PixelFormat32bppARGB}, {3, 2, 1, true, PixelFormat1bppIndexed},
                        {3, 2, 4, true, PixelFormat4bppIndexed}, {3, 2, 16, true, PixelFormat16bppRGB555},
                        {0, 2, 24, false, 0}, {3, -1, 24, false, 0}, {3, 2, 12, false, 0}, {3, 2, 2, false, 0}};
  for (const Case& c : cases) {
    CImage img;
    EXPECT_EQ(img.CreateNewImage(c.w, c.h, c.bits, 0), c.ok) << c.w << "x" << c.h << " " << c.bits;
    if (!c.ok) continue;
    EXPECT_EQ(img.PixelFormat(), c.format);
    EXPECT_NE(img.Pointer(), nullptr);
    // Runs over the full stride, so the padding bytes at the row ends must be zero as well.
    for (int32_t i = 0; i < img.Stride() * c.h; ++i) ASSERT_EQ(img.Pointer()[i], 0);
  }
  CImage red;
  // The fill colour carries red in its low byte while pixels are stored blue first, so 0x0000FF
  // becomes the bytes 0, 0, 255.
  ASSERT_TRUE(red.CreateNewImage(3, 2, 24, 0x0000FF));
  EXPECT_EQ(std::vector<uint8_t>(red.Pointer(), red.Pointer() + 3), (std::vector<uint8_t>{0, 0, 255}));
  CImage grey;
  ASSERT_TRUE(grey.CreateNewImage(3, 2, 8, 0x808080));
  // Three grey pixels have a stride of 4, so byte 4 is the first pixel of the second row in
  // memory.
  EXPECT_EQ(grey.Pointer()[4], 0x80);
}

TEST(ImageServicesContract, DealRectsInTheirThreeForms) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(10, 6, 24, 0));
  CSelection sel;
  ASSERT_TRUE(sel.CreateNewSelection(10, 6));
  img.SetSelection(&sel);
  // Right and Bottom are inclusive: a 10 x 6 image gives 9 and 5.
  EXPECT_EQ(img.DealRects(), (std::vector<Rect>{{0, 0, 9, 5}}));  // the default state

  // Two separate areas: rectangles that do not overlap and cover exactly the mask.
  std::memset(sel.Pointer() + 1 * sel.Stride() + 1, 255, 3);
  // Together with the row above this makes a block of columns 1 to 3 on rows 1 and 2; the next
  // line adds the lone pixel (8, 4).
  std::memset(sel.Pointer() + 2 * sel.Stride() + 1, 255, 3);
  sel.Pointer()[4 * sel.Stride() + 8] = 255;
  // The mask was changed through its raw pointer, so the order matters: leave the default state,
  // recompute the selection's region, then have the image derive its rectangles from it.
  sel.SetUseDefaultSetting(false);
  sel.UpdateSelectionRegion();
  img.UpdateSelectionDealRect();
  // Counts how often each pixel is covered. A 2 would reveal overlapping rectangles, a 0 on a set
  // mask byte a gap.
  int32_t covered[6][10] = {};
  for (const Rect& r : img.DealRects())
    for (int32_t y = r.Top; y <= r.Bottom; ++y)
      for (int32_t x = r.Left; x <= r.Right; ++x) ++covered[y][x];
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 10; ++x)
      EXPECT_EQ(covered[y][x], sel.Pointer()[y * sel.Stride() + x] ? 1 : 0) << x << "," << y;

  // Moved off the image: nothing of it lies on the image.
  sel.SetLeft(40);
  // The mask now starts at column 40 and the image ends at column 9. A move needs only the image's
  // update here, as the mask itself is unchanged.
  img.UpdateSelectionDealRect();
  EXPECT_TRUE(img.DealRects().empty());
  EXPECT_TRUE(img.IsSelectionEmpty());
}

TEST(ImageServicesContract, MaskIndexTakesBothOffsets) {
  struct Case { int32_t imgLeft, imgTop, selLeft, selTop; };
  // Image and selection each have their own offset on a shared plane. With the image at (3, 2) and
  // the selection at (1, 1), image pixel (0, 0) reads mask column 2 of row 1, which holds 1 + 2 +
  // 16 = 19.
  const Case cases[] = {{0, 0, 0, 0}, {0, 0, 2, 1}, {3, 2, 0, 0}, {3, 2, 1, 1}};
  for (const Case& c : cases) {
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(6, 5, 8, 0));
    img.SetLeft(c.imgLeft);
    img.SetTop(c.imgTop);
    CSelection sel;
    ASSERT_TRUE(sel.CreateNewSelection(12, 10));
    // Every mask byte is distinct and non-zero (1 to 156), so a wrong index shows up as a wrong
    // value and no pixel counts as unselected.
    for (int32_t y = 0; y < 10; ++y)
      for (int32_t x = 0; x < 12; ++x) sel.Pointer()[y * sel.Stride() + x] = uint8_t(1 + x + 16 * y);
    sel.SetLeft(c.selLeft);
    sel.SetTop(c.selTop);
    sel.SetUseDefaultSetting(false);
    sel.UpdateSelectionRegion();
    img.SetSelection(&sel);
    const MaskReader mask = MaskReader::Of(img);
    ASSERT_FALSE(img.DealRects().empty());
    // Only pixels inside the rectangles are compared. With the selection at (2, 1) and the image
    // at (0, 0), pixel (0, 0) would map to mask column -2.
    for (const Rect& r : img.DealRects())
      for (int32_t y = r.Top; y <= r.Bottom; ++y)
        for (int32_t x = r.Left; x <= r.Right; ++x) {
          const int32_t index = (img.Top() + y - sel.Top()) * sel.Stride() + img.Left() + x - sel.Left();
          ASSERT_EQ(mask.At(x, y), sel.Pointer()[index]) << x << "," << y << " case " << c.imgLeft << c.selLeft;
        }
  }
}

TEST(ImageServicesContract, RenderTakesTheStretchOrTheImagingLibrary) {
  struct Case { int32_t bits; bool force; bool result; };
  // The result tells which path drew: false for the plain stretch, true for the imaging library.
  // 32-bit images take the library unasked, the others only when forced.
  const Case cases[] = {{24, false, false}, {8, false, false}, {32, false, true}, {24, true, true}, {8, true, true}};
  for (const Case& c : cases) {
    CImage img, dest;
    ASSERT_TRUE(img.CreateNewImage(8, 4, c.bits, 0x405060));
    ASSERT_TRUE(dest.CreateNewImage(8, 4, 24, 0));
    // The fill colour has a zero top byte, so alpha is set by hand; at alpha 0 the blend would
    // leave the destination black.
    if (c.bits == 32)
      for (int32_t i = 3; i < img.Stride() * 4; i += 4) img.Pointer()[i] = 255;
    EXPECT_EQ(img.Render(*dest.Hdc(), 0, 0, 0, 0, 0, 0, 0, 0, 5, 4, 255, 0, c.force), c.result)
        << c.bits << (c.force ? " forced" : "");
    // Either path draws the picture.
    EXPECT_NE(dest.Pointer()[0] + dest.Pointer()[1] + dest.Pointer()[2], 0) << c.bits;
  }
  // False also stands for nothing drawn, even when the library path is forced, so callers cannot
  // read it as proof that the stretch ran.
  CImage empty, dest;
  ASSERT_TRUE(dest.CreateNewImage(4, 4, 24, 0x112233));
  const std::vector<uint8_t> before(dest.Pointer(), dest.Pointer() + dest.Stride() * 4);
  EXPECT_FALSE(empty.Render(*dest.Hdc(), 0, 0, 0, 0, 0, 0, 0, 0, 5, 4, 255, 0, true));
  EXPECT_EQ(std::vector<uint8_t>(dest.Pointer(), dest.Pointer() + dest.Stride() * 4), before);
}

TEST(ImageServicesContract, SplitRgbAndFormatBits) {
  int32_t r = 7, g = 8, b = 9;
  // A colour of -1 means none: the outputs keep their earlier values, so callers must set them
  // beforehand.
  Utility::SplitRgb(-1, r, g, b);
  EXPECT_EQ((std::vector<int32_t>{r, g, b}), (std::vector<int32_t>{7, 8, 9}));
  Utility::SplitRgb(0x00332211, r, g, b);
  EXPECT_EQ((std::vector<int32_t>{r, g, b}), (std::vector<int32_t>{0x11, 0x22, 0x33}));

  struct Case { int32_t format, bits; };
  const Case cases[] = {{PixelFormat8bppGray, 8},     {PixelFormat8bppIndexed, 8},  {PixelFormat24bppRGB, 24},
                        {PixelFormat32bppARGB, 32},   {PixelFormat32bppRGB, 32},    {PixelFormat32bppPARGB, 32},
                        {PixelFormat16bppRGB555, 16}, {PixelFormat16bppRGB565, 16}, {PixelFormat4bppIndexed, 4},
                        {PixelFormat1bppIndexed, 1},  {0x12345, 0}};
  for (const Case& c : cases) EXPECT_EQ(Utility::GetPixelFormatBits(c.format), c.bits) << std::hex << c.format;
}

TEST(ImageServicesContract, DisposeResourceTwice) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(5, 3, 32, 0));
  // Release can be repeated, and it leaves the image in the empty state with zero sizes and a null
  // pointer.
  img.DisposeResource();
  img.DisposeResource();
  EXPECT_EQ(img.Width(), 0);
  EXPECT_EQ(img.Height(), 0);
  EXPECT_EQ(img.Pointer(), nullptr);
}

}  // namespace
