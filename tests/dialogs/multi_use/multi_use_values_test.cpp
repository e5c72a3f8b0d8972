/*
 * Pins the plain number rules behind the multi-use dialog by calling its functions directly, with
 * no dialog or canvas open. The first group feeds tables of inputs to the size, opacity, rotation,
 * drag and best-fit helpers. The second builds index palettes and checks which entries come first,
 * which give way and where the transparent one lands. The tests share no state, so each can run
 * alone.
 */
#include <gtest/gtest.h>

#include "base/byte_size_text.h"
#include "dialogs/multi_use/index_palette.h"
#include "dialogs/multi_use/multi_use_values.h"
#include "image/cpalette.h"
#include "image/pixel_format.h"

using namespace multi_use;

TEST(MultiUseValues, SizeReadOutByFormat) {
  struct Case {
    int32_t format, w, h;
    const char* text;
  };
  // Rows are padded to a multiple of 4 bytes before the height multiplies them: 200 pixels at 1
  // bit take 25 bytes, padded to 28, and 28 x 100 = 2800 bytes read as 2.73KB.
  const Case cases[] = {
      {PixelFormat24bppRGB, 100, 100, "29.30KB"}, {PixelFormat8bppIndexed, 8, 8, "64字节"},
      {PixelFormat32bppARGB, 512, 512, "1.00MB"}, {PixelFormat1bppIndexed, 200, 100, "2.73KB"},
      {PixelFormat1bppIndexed, 32, 288, "1.13KB"}, {PixelFormat4bppIndexed, 3, 1, "4字节"},
      {PixelFormat16bppRGB555, 3, 2, "16字节"},  {PixelFormat8bppGray, 5, 1, "8字节"},
  };
  for (const Case& c : cases) EXPECT_EQ(ByteSizeText(ImageSizeBytes(c.format, c.w, c.h)), c.text) << c.w << "x" << c.h;
  // Beyond 32 bits the count stays exact.
  EXPECT_EQ(ImageSizeBytes(PixelFormat32bppARGB, 600000, 6000), uint64_t(600000) * 4 * 6000);
  EXPECT_EQ(ImageSizeBytes(PixelFormat16bppARGB1555, 10, 10), 0u);
}

TEST(MultiUseValues, OpacityRotationAndStoredNumbers) {
  // Percent of 255 with halves going to the even byte: 30% is 76.5 and gives 76, while 50% is
  // 127.5 and gives 128.
  const std::pair<int32_t, int32_t> opacity[] = {{50, 128}, {30, 76}, {10, 26}, {1, 3}, {100, 255}};
  for (auto [percent, byte] : opacity) EXPECT_EQ(OpacityByte(percent), byte) << percent;

  EXPECT_EQ(RotationAngle(90, false), 270);
  EXPECT_EQ(RotationAngle(90, true), 90);
  EXPECT_EQ(RotationAngle(0, false), 0);  // not 360: nothing to turn
  EXPECT_EQ(RotationAngle(0, true), 0);
  EXPECT_EQ(RotationAngle(359, false), 1);

  EXPECT_EQ(StoredNumber("7", 0, 8), 7);
  for (const char* bad : {"99", "-1", "abc", "", "1.5", "12345678901", "+"})
    EXPECT_FALSE(StoredNumber(bad, 0, 8).has_value()) << bad;
}

TEST(MultiUseValues, OpacityDragCountsFromThePress) {
  struct Case {
    int32_t atPress, dx, value;
  };
  // One move each: the values a single move event gives; a move past a bound sets it.
  const Case cases[] = {{95, 15, 96}, {95, 10, 95}, {95, 75, 100}, {5, -60, 1}, {50, -14, 50}, {50, -15, 49}};
  // Fifteen pixels make one step and the remainder is dropped toward zero, so 14 pixels to the
  // left keep 50 and 15 give 49.
  for (const Case& c : cases) EXPECT_EQ(DraggedOpacity(c.atPress, 100, 100 + c.dx, 1, 100), c.value) << c.dx;
  // A slow drag, 5 pixels a move, still gets there: 30 pixels are two steps.
  int32_t value = 40;
  for (int32_t x = 105; x <= 130; x += 5) value = DraggedOpacity(40, 100, x, 1, 100);
  EXPECT_EQ(value, 42);
}

TEST(MultiUseValues, BestFitRoundsHalvesToEven) {
  struct Case {
    int32_t sw, sh, x, y, w, h;
  };
  const Case cases[] = {{100, 50, 206, 231, 100, 50}, {1024, 514, 0, 127, 512, 258}, {1024, 1024, 0, 0, 512, 512},
                        {514, 1024, 127, 0, 258, 512}, {1, 1, 255, 255, 1, 1}};
  for (const Case& c : cases) {
    // Starting at -1 makes an output the function leaves unset fail the comparison.
    int32_t x = -1, y = -1, w = -1, h = -1;
    GetBestFitInfoEx(c.sw, c.sh, 512, 512, x, y, w, h);
    EXPECT_EQ(std::make_tuple(x, y, w, h), std::make_tuple(c.x, c.y, c.w, c.h)) << c.sw << "x" << c.sh;
  }
}

TEST(IndexPalette, ForcedColoursNeverRunPastThePalette) {
  // One exact colour and the eight primaries: the palette grows to hold them.
  std::vector<uint32_t> palette{0xFF123456u};
  // Forced colours go in front, so the single exact colour is pushed out once the eight have taken
  // their places.
  AddForcedColors(palette, ForceRow::Primaries);
  EXPECT_EQ(palette, ForcedColors(ForceRow::Primaries));
  palette = {1, 2, 3, 4, 5};
  AddForcedColors(palette, ForceRow::BlackWhite);
  EXPECT_EQ(palette, (std::vector<uint32_t>{0xFF000000u, 0xFFFFFFFFu, 1, 2, 3}));
  AddForcedColors(palette, ForceRow::None);
  EXPECT_EQ(palette.size(), 5u);

  // The forced colours plus one entry for transparency, 8 + 1 = 9 for the primaries; with none
  // forced, one ordinary entry is still required.
  EXPECT_EQ(MinimumColorCount(ForceRow::Primaries, false), 8);
  EXPECT_EQ(MinimumColorCount(ForceRow::Primaries, true), 9);
  EXPECT_EQ(MinimumColorCount(ForceRow::RedGreenBlue, true), 4);
  EXPECT_EQ(MinimumColorCount(ForceRow::None, false), 1);
  EXPECT_EQ(MinimumColorCount(ForceRow::None, true), 2);
}

TEST(IndexPalette, PalettesOfTheRows) {
  std::vector<uint32_t> octree;
  // Every entry differs, so a palette shifted by one place cannot pass the comparisons.
  for (uint32_t i = 0; i < 256; ++i) octree.push_back(0xFF000000u | (i * 0x010203u));
  auto build = [&](int32_t row, int32_t count, int32_t force, bool opacity) {
    return BuildPalette({row, count, force, opacity}, {}, octree, octree);
  };
  EXPECT_EQ(build(PaletteRow::Web, 256, 0, false).size(), 216u);
  const std::vector<uint32_t> web = build(PaletteRow::Web, 256, 0, true);
  ASSERT_EQ(web.size(), 217u);
  EXPECT_EQ(web.back() >> 24, 0u);

  const std::vector<uint32_t> bw = build(PaletteRow::Octree, 16, ForceRow::BlackWhite, false);
  ASSERT_EQ(bw.size(), 16u);
  EXPECT_EQ(bw[0], 0xFF000000u);
  EXPECT_EQ(bw[1], 0xFFFFFFFFu);
  EXPECT_TRUE(std::equal(bw.begin() + 2, bw.end(), octree.begin()));
  // Three forced colours, twelve searched ones and the transparent entry make up the 16, so the
  // last takes its RGB from octree[12] with alpha cleared.
  const std::vector<uint32_t> rgb = build(PaletteRow::Popularity, 16, ForceRow::RedGreenBlue, true);
  ASSERT_EQ(rgb.size(), 16u);
  EXPECT_EQ(rgb[2], 0xFF0000FFu);
  EXPECT_TRUE(std::equal(rgb.begin() + 3, rgb.end() - 1, octree.begin()));
  EXPECT_EQ(rgb.back(), octree[12] & 0x00FFFFFFu);

  // Count 1 with transparency keeps a searched entry beside the transparent one.
  const std::vector<uint32_t> two = build(PaletteRow::Octree, 1, 0, true);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], octree[0]);

  // The cube: 27 gives the levels 0, 128, 255; counts below 8 still give the 8 corners.
  const std::vector<uint32_t> cube = build(PaletteRow::Uniform, 27, 0, false);
  ASSERT_EQ(cube.size(), 27u);
  // The low byte changes fastest, so the first three entries walk through all three levels.
  EXPECT_EQ(cube[1] & 0xFF, 128u);
  EXPECT_EQ(cube[2] & 0xFF, 255u);
  for (int32_t count = 2; count < 8; ++count) EXPECT_EQ(build(PaletteRow::Uniform, count, 0, false).size(), 8u);
}
