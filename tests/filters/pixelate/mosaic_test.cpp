// The mosaic against a plain block-mean loop, its gaps, partly selected cells and a
// selection one pixel wide, and the frame's checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "filters/frame_checks.h"

namespace {

using blurtest::Canvas;

// One cell size and one gap serve both axes. A COLORREF holds red in its low byte, so 0x123456 is
// red 0x56, green 0x34 and blue 0x12: three different bytes, which show up swapped channels.
bool RunMosaic(CImage& img, int32_t cell, int32_t gap, int32_t fillMode, COLORREF back = 0x123456) {
  return img.Mosaic(cell, cell, gap, gap, fillMode, back);
}

// The truncated mean of byte k over the columns x0..x1 and rows y0..y1 of `bytes`.
int32_t BlockMean(const std::vector<uint8_t>& bytes, const CImage& img, int32_t bpp, int32_t k, int32_t x0,
                  int32_t y0, int32_t x1, int32_t y1) {
  // Both ranges include their ends, so the rectangle must hold at least one pixel or the division
  // by n fails.
  int64_t sum = 0, n = 0;
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x, ++n) sum += bytes[size_t(y * img.Stride() + x * bpp + k)];
  return int32_t(sum / n);
}

TEST(Mosaic, EachCellIsTheTruncatedMeanOfItsPixelsAndAlphaStays) {
  // 23 x 17 is no multiple of 4 or 5, so the last cells are cut at the right and bottom. Cell 1
  // must give the picture back, and cell 30 makes it all one cell.
  for (int32_t bits : {24, 32, 8})
    for (int32_t cell : {1, 4, 5, 30}) {
      SCOPED_TRACE(testing::Message() << bits << " bits, cell " << cell);
      Canvas c(23, 17, bits);
      c.Noise(uint32_t(cell + bits));
      const std::vector<uint8_t> before = c.Bytes();
      EXPECT_TRUE(RunMosaic(c.Img, cell, 0, 1));
      const int32_t bpp = c.Bpp(), w = c.Img.Width(), h = c.Img.Height();
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
          // For x = 22 and cell 5 the cell starts at 20 and its end, 24, is held to 22, so the
          // mean covers 3 columns rather than 5.
          const int32_t x0 = x / cell * cell, y0 = y / cell * cell;
          const int32_t x1 = std::min(x0 + cell - 1, w - 1), y1 = std::min(y0 + cell - 1, h - 1);
          for (int32_t k = 0; k < std::min(bpp, 3); ++k)
            ASSERT_EQ(*(c.At(x, y) + k), BlockMean(before, c.Img, bpp, k, x0, y0, x1, y1)) << x << "," << y;
          if (bpp == 4) {
            ASSERT_EQ(c.At(x, y)[3], before[size_t(y * c.Img.Stride() + x * 4 + 3)]);
          }
        }
      EXPECT_EQ(c.Log.Steps(), 1);
    }
}

TEST(Mosaic, GapsTakeTheForegroundColourOrKeepTheirPixels) {
  for (int32_t bits : {24, 8})
    for (int32_t fillMode : {0, 1}) {
      SCOPED_TRACE(testing::Message() << bits << " bits, fill mode " << fillMode);
      Canvas c(30, 27, bits);
      c.Noise(7);
      const std::vector<uint8_t> before = c.Bytes();
      RunMosaic(c.Img, 10, 2, fillMode);
      const int32_t bpp = c.Bpp();
      // Blue 0x12, green 0x34, red 0x56; a grey image takes the blue byte.
      const uint8_t gap[3] = {0x12, 0x34, 0x56};
      for (int32_t y = 0; y < 27; ++y)
        for (int32_t x = 0; x < 30; ++x) {
          // Cell and gap repeat every 12 pixels, gap first: columns 0, 1, 12, 13, 24 and 25.
          // Column 17 has remainder 5, so its cell runs from 17 - 5 + 2 = 14 to 17 - 5 + 11 = 23.
          const bool inGap = x % 12 < 2 || y % 12 < 2;
          for (int32_t k = 0; k < bpp; ++k) {
            const uint8_t old = before[size_t(y * c.Img.Stride() + x * bpp + k)];
            int32_t want;
            if (inGap) want = fillMode == 0 ? gap[k] : old;
            else
              want = BlockMean(before, c.Img, bpp, k, x - x % 12 + 2, y - y % 12 + 2, std::min(x - x % 12 + 11, 29),
                               std::min(y - y % 12 + 11, 26));
            ASSERT_EQ(*(c.At(x, y) + k), want) << x << "," << y;
          }
        }
    }
}

TEST(Mosaic, APartlySelectedCellShowsTheWholeCellsMeanInItsSelectedPart) {
  Canvas c(8, 8, 24);
  c.Noise(3);
  const std::vector<uint8_t> before = c.Bytes();
  // Columns 0 and 1 fully selected, column 2 half, the rest not.
  c.Select([](int32_t x, int32_t) { return x < 2 ? 255 : (x == 2 ? 128 : 0); });
  RunMosaic(c.Img, 8, 0, 1);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x)
      for (int32_t k = 0; k < 3; ++k) {
        const int32_t src = before[size_t(y * c.Img.Stride() + x * 3 + k)];
        const int32_t mean = BlockMean(before, c.Img, 3, k, 0, 0, 7, 7);
        // The mask only weights the step from the old byte to the mean. With src 100, mean 40 and
        // mask 128, -60 * 128 / 255 truncates to -30, giving 70.
        const int32_t want = x < 2 ? mean : (x == 2 ? src + (mean - src) * 128 / 255 : src);
        ASSERT_EQ(*(c.At(x, y) + k), want) << x << "," << y;
      }
}

TEST(Mosaic, ASelectionOnePixelWideIsMosaickedInItsColumn) {
  Canvas c(12, 6, 24);
  c.Noise(5);
  const std::vector<uint8_t> before = c.Bytes();
  CSelection column;
  ASSERT_TRUE(column.CreateNewSelection(1, 6));
  // The mask has its own stride, which may be wider than its single pixel, so rows cannot be
  // stepped by 1.
  for (int32_t y = 0; y < 6; ++y) column.Pointer()[y * column.Stride()] = 255;
  column.SetLeft(5);
  column.SetUseDefaultSetting(false);
  column.UpdateSelectionRegion();
  c.Img.SetSelection(&column);
  ASSERT_FALSE(c.Img.IsSelectionEmpty());
  RunMosaic(c.Img, 4, 0, 1);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 12; ++x)
      for (int32_t k = 0; k < 3; ++k) {
        // Column 5 lies in the cell of columns 4 to 7 and takes the mean of all four, though three
        // are unselected. At y = 5 the cell is cut to rows 4 and 5.
        const int32_t want = x == 5 ? BlockMean(before, c.Img, 3, k, 4, y / 4 * 4, 7, std::min(y / 4 * 4 + 3, 5))
                                    : before[size_t(y * c.Img.Stride() + x * 3 + k)];
        ASSERT_EQ(*(c.At(x, y) + k), want) << x << "," << y;
      }
}

TEST(Mosaic, CellsOfNoSizeChangeNothingInsideBothEvents) {
  for (int32_t cell : {0, -3}) {
    Canvas c(9, 7, 24);
    c.Noise(2);
    const std::vector<uint8_t> before = c.Bytes();
    EXPECT_TRUE(RunMosaic(c.Img, cell, 0, 0));
    EXPECT_EQ(c.Bytes(), before);
    ASSERT_EQ(c.Log.Entries.size(), 2u);
    EXPECT_EQ(c.Log.Entries[0].Name, "马赛克");
  }
}

TEST(Mosaic, PassesTheFrameChecks) {
  auto run = [](CImage& i) { return RunMosaic(i, 3, 1, 0); };
  blurtest::ExpectRefusal("马赛克", run);
  blurtest::ExpectOtherFormatsUntouched("马赛克", run, true);
  // The second run's gap of 100 in fill mode 0 paints wide stretches of plain colour, which must
  // still stop at unselected pixels.
  blurtest::ExpectFarOutRunsKeepUnselectedPixels({run, [](CImage& i) { return RunMosaic(i, 200, 100, 0); }});
}

}  // namespace
