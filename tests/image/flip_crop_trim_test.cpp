/*
 * Tests flipping, mirroring, cropping and trimming by painting small images, running one operation
 * and comparing pixels, size and recorded steps. The flip tests use one-row or one-column images,
 * so a result reads as a plain list of values at each bit depth. The crop tests attach a selection
 * whose mask and region are prepared first. The trim tests clear or fill the background and place
 * a few differing pixels whose bounding box is the expected result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "image/mode_test_helpers.h"
#include "image/geometry/trim_base_point.h"
#include "platform/pixel_access.h"
#include "support/recording_message_box.h"

namespace {

using modetest::At;
using modetest::Events;
using modetest::Make;
using modetest::PaletteOf;
using modetest::SetBgra;

// A one-row or one-column image holding the given palette indices (or grey bytes).
CImagePtr Line(const std::vector<uint32_t>& values, int bits, bool vertical) {
  // For 1 and 4 bits the image gets a full palette of one grey before its indexed format is set.
  // Equal colours do no harm, as these tests compare indices.
  const int32_t n = int32_t(values.size());
  CImagePtr img = Make(vertical ? 1 : n, vertical ? n : 1, bits);
  if (bits < 8) {
    img->SetPalette(PaletteOf(std::vector<uint32_t>(size_t(1) << bits, 0xFF808080u)));
    img->SetPixelFormat(bits == 1 ? PixelFormat1bppIndexed : PixelFormat4bppIndexed);
  }
  for (int32_t i = 0; i < n; ++i) {
    uint8_t* row = img->Pointer() + int64_t(vertical ? i : 0) * img->Stride();
    const int32_t x = vertical ? 0 : i;
    if (bits < 8) platform::WriteIndex(row, x, bits, values[size_t(i)]);
    else std::memset(row + x * (bits / 8), int(values[size_t(i)]), size_t(bits / 8));
  }
  return img;
}

// Reads back what Line wrote, taking the direction from the size: width 1 and height above 1 is a
// column, so a single pixel counts as a row.
std::vector<uint32_t> Values(const CImage& img) {
  std::vector<uint32_t> v;
  const int bits = img.Section()->BitCount();
  const bool vertical = img.Width() == 1 && img.Height() > 1;
  const int32_t n = vertical ? img.Height() : img.Width();
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* row = img.Pointer() + int64_t(vertical ? i : 0) * img.Stride();
    const int32_t x = vertical ? 0 : i;
    v.push_back(bits < 8 ? platform::ReadIndex(row, x, bits) : row[x * (bits / 8)]);
  }
  return v;
}

TEST(FlipMirror, RowsAndColumnsInEveryFormat) {
  // Lambdas without captures convert to plain function pointers, which lets one table hold all six
  // operations.
  struct Case { const char* name; bool vertical; bool (*apply)(CImage&); std::vector<uint32_t> expected; };
  // Rows have five pixels and columns four, so both an odd length, whose centre stays put, and an
  // even one without a centre are covered.
  const Case cases[] = {
      {"mirror left onto right", false, [](CImage& i) { return i.MirrorX(true); }, {1, 2, 3, 2, 1}},
      {"mirror right onto left", false, [](CImage& i) { return i.MirrorX(false); }, {5, 4, 3, 4, 5}},
      {"flip horizontal", false, [](CImage& i) { return i.FlipHorizontal(); }, {5, 4, 3, 2, 1}},
      {"mirror top onto bottom", true, [](CImage& i) { return i.MirrorY(true); }, {1, 2, 2, 1}},
      {"mirror bottom onto top", true, [](CImage& i) { return i.MirrorY(false); }, {4, 3, 3, 4}},
      {"flip vertical", true, [](CImage& i) { return i.FlipVertical(); }, {4, 3, 2, 1}},
  };
  // At 4 bits two pixels share a byte, so values must also swap within bytes.
  for (int bits : {4, 8, 16, 24, 32})
    for (const Case& c : cases) {
      CImagePtr img = Line(c.vertical ? std::vector<uint32_t>{1, 2, 3, 4} : std::vector<uint32_t>{1, 2, 3, 4, 5},
                           bits, c.vertical);
      EXPECT_TRUE(c.apply(*img));
      EXPECT_EQ(Values(*img), c.expected) << c.name << ", " << bits << "-bit";
    }
  // 1-bit across a byte boundary.
  std::vector<uint32_t> bitsRow = {1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 1};
  // Eleven pixels fill one byte and three bits of the next. Reversing whole bytes would bring the
  // unused bits into the row.
  CImagePtr m = Line(bitsRow, 1, false);
  m->FlipHorizontal();
  EXPECT_EQ(Values(*m), std::vector<uint32_t>(bitsRow.rbegin(), bitsRow.rend()));
}

TEST(FlipMirror, StepsAndDegenerateSizes) {
  CImagePtr img = Make(1, 1, 24);
  Events ev;
  img->AddListener(&ev);
  EXPECT_TRUE(img->FlipVertical());
  EXPECT_TRUE(img->FlipHorizontal());
  EXPECT_TRUE(img->MirrorX(true));
  EXPECT_TRUE(img->MirrorY(false));
  const char* names[] = {"垂直翻转", "水平翻转", "水平镜像", "垂直镜像"};
  // Each operation gives two entries, so i / 2 picks its name. Steps are recorded even though a
  // single pixel cannot change.
  ASSERT_EQ(ev.entries.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(ev.entries[i].name, names[i / 2]);
    EXPECT_EQ(ev.entries[i].kind, 0);
  }
  // Twice upside down is the start again, padding and all.
  CImagePtr tall = Make(5, 7, 24);
  for (int32_t y = 0; y < 7; ++y) std::memset(At(*tall, 0, y, 3), y * 9, 15);
  CImagePtr copy = tall->CloneImage();
  tall->FlipVertical();
  // The old bottom row, 6, is now on top, and 6 * 9 = 54.
  EXPECT_EQ(At(*tall, 0, 0, 3)[0], 54);
  tall->FlipVertical();
  // The comparison covers full strides: 5 pixels take 15 bytes in a row padded to 16, so the
  // padding byte must survive as well.
  EXPECT_EQ(0, std::memcmp(tall->Pointer(), copy->Pointer(), size_t(tall->Stride()) * 7));
}

class CropTest : public ::testing::Test {
 protected:
  void SetUp() override { test::MessageBoxes().Clear(); }
  // The mask is given without padding and copied row by row, because the selection's stride can
  // exceed the width. The region is updated last, once the bytes are in place and the default
  // state is left, as it is derived from both.
  void Select(CImage& img, CSelection& sel, const std::vector<uint8_t>& mask) {
    ASSERT_TRUE(sel.CreateNewSelection(img.Width(), img.Height()));
    for (int32_t y = 0; y < img.Height(); ++y)
      std::memcpy(sel.Pointer() + int64_t(y) * sel.Stride(), &mask[size_t(y) * img.Width()], size_t(img.Width()));
    sel.SetUseDefaultSetting(false);
    sel.UpdateSelectionRegion();
    img.SetSelection(&sel);
  }
};

TEST_F(CropTest, WholeImageKeepsPixelsAndStillRecordsAStep) {
  CImagePtr img = Make(6, 4, 24);
  for (int32_t y = 0; y < 4; ++y) std::memset(At(*img, 0, y, 3), y + 1, 18);
  CSelection sel;
  // The selection stays in its default state, which stands for the whole image.
  ASSERT_TRUE(sel.CreateNewSelection(6, 4));
  img->SetSelection(&sel);
  CImagePtr before = img->CloneImage();
  Events ev;
  img->AddListener(&ev);
  ASSERT_TRUE(img->CropImage());
  EXPECT_EQ(img->Width(), 6);
  EXPECT_EQ(0, std::memcmp(img->Pointer(), before->Pointer(), size_t(img->Stride()) * 4));
  ASSERT_EQ(ev.entries.size(), 2u);
  EXPECT_EQ(ev.entries[0].name, "裁剪");
  // Crop and trim steps are recorded as kind 1, while flips and mirrors use kind 0.
  EXPECT_EQ(ev.entries[0].kind, 1);
}

TEST_F(CropTest, EllipseKeepsItsUnselectedCornersAndFourBitKeepsIndices) {
  // A diamond inside the box (2..8, 1..5) of a 4-bit 11 x 7 image, left edge not on a byte.
  CImagePtr img = Make(11, 7, 4);
  img->SetPalette(PaletteOf({0xFF000000u, 0xFFFF0000u, 0x0000FF00u}, 1));
  img->SetPixelFormat(PixelFormat4bppIndexed);
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 11; ++x)
      platform::WriteIndex(img->Pointer() + y * img->Stride(), x, 4, uint32_t((x + y) % 3));
  CImagePtr old = img->CloneImage();
  // The test |dx| * 2 + |dy| * 3 <= 6 around (5, 3) reaches 3 columns and 2 rows each way, so the
  // bounding box is 7 x 5. Its corner (2, 1) gives 6 + 6 = 12 and stays unselected.
  std::vector<uint8_t> mask(77, 0);
  for (int32_t y = 1; y <= 5; ++y)
    for (int32_t x = 2; x <= 8; ++x)
      if (std::abs(x - 5) * 2 + std::abs(y - 3) * 3 <= 6) mask[size_t(y) * 11 + x] = 255;
  CSelection sel;
  Select(*img, sel, mask);
  // The crop uses the bounding box alone, so pixels outside the diamond keep their indices. New
  // pixel (x, y) is old pixel (x + 2, y + 1).
  ASSERT_TRUE(img->CropImage());
  ASSERT_EQ(img->Width(), 7);
  ASSERT_EQ(img->Height(), 5);
  EXPECT_EQ(img->PixelFormat(), PixelFormat4bppIndexed);
  // The transparent palette entry must come through with its alpha still 0.
  EXPECT_EQ(img->Palette().Entries[2], 0x0000FF00u);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 7; ++x)
      ASSERT_EQ(platform::ReadIndex(img->Pointer() + y * img->Stride(), x, 4),
                platform::ReadIndex(old->Pointer() + (y + 1) * old->Stride(), x + 2, 4)) << x << "," << y;
}

TEST_F(CropTest, EmptySelectionIsRefusedWithTheFrameMessage) {
  CImagePtr img = Make(6, 4, 8);
  CSelection sel;
  Select(*img, sel, std::vector<uint8_t>(24, 0));
  Events ev;
  img->AddListener(&ev);
  // The refusal comes before any step is recorded, so there are no entries and the image keeps its
  // size.
  EXPECT_FALSE(img->CropImage());
  EXPECT_TRUE(ev.entries.empty());
  EXPECT_EQ(img->Width(), 6);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "不能完成\"\"裁剪\"\"命令,因为所选区域是空的.");
}

TEST(Trim, FindsTheBoxOfDifferingPixels) {
  // 32-bit 8 x 6, base colour (1, 2, 3, 255), content in columns 2..5, rows 1..3.
  CImagePtr img = Make(8, 6, 32);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 8; ++x) SetBgra(*img, x, y, 1, 2, 3, 255);
  SetBgra(*img, 2, 1, 9, 9, 9, 255);
  SetBgra(*img, 5, 3, 1, 2, 3, 254);  // same colour, other alpha: differs
  struct Case { int32_t base; bool l, t, r, b; int32_t w, h; };
  // The flags pick the edges that may move. Left alone removes columns 0 and 1, giving 8 - 2 = 6.
  // Right and bottom alone cut after column 5 and row 3, giving 6 x 4. No pixel matches the
  // transparent base, so that case keeps the full 8 x 6.
  const Case cases[] = {
      {TrimBasePoint::TopLeft, true, true, true, true, 4, 3},
      {TrimBasePoint::BottomRight, true, true, true, true, 4, 3},
      {TrimBasePoint::TopLeft, true, false, false, false, 6, 6},
      {TrimBasePoint::TopLeft, false, false, true, true, 6, 4},
      {TrimBasePoint::Transparent, true, true, true, true, 8, 6},
  };
  for (const Case& c : cases) {
    // Trimming changes the image itself, so each case works on a fresh clone.
    CImagePtr t = img->CloneImage();
    Events ev;
    t->AddListener(&ev);
    ASSERT_TRUE(t->TrimImage(c.base, c.l, c.t, c.r, c.b));
    EXPECT_EQ(t->Width(), c.w) << c.base << c.l << c.t << c.r << c.b;
    EXPECT_EQ(t->Height(), c.h) << c.base << c.l << c.t << c.r << c.b;
    ASSERT_EQ(ev.entries.size(), 2u);
    EXPECT_EQ(ev.entries[0].name, "修整");
    EXPECT_EQ(ev.entries[0].kind, 1);
  }
  CImagePtr t = img->CloneImage();
  t->TrimImage(TrimBasePoint::TopLeft, true, true, true, true);
  // The new corner is old pixel (2, 1), which shows that the box has moved as well as shrunk.
  EXPECT_EQ(At(*t, 0, 0, 4)[0], 9);
}

TEST(Trim, TransparentBaseStopsAtColouredTransparentPixels) {
  CImagePtr img = Make(6, 5, 32);
  SetBgra(*img, 2, 2, 50, 50, 50, 255);
  SetBgra(*img, 4, 2, 0, 0, 9, 0);  // transparent but coloured
  // A pixel must have all four bytes at 0 to match the transparent base, so (4, 2) with its 9
  // counts as content. Columns 2 to 4 of row 2 remain, which is 3 x 1.
  ASSERT_TRUE(img->TrimImage(TrimBasePoint::Transparent, true, true, true, true));
  EXPECT_EQ(img->Width(), 3);
  EXPECT_EQ(img->Height(), 1);
  // A uniform image keeps its size.
  CImagePtr uniform = Make(4, 3, 24);
  // With no differing pixel there is no box to cut to. The call still succeeds and leaves the size
  // alone.
  ASSERT_TRUE(uniform->TrimImage(TrimBasePoint::TopLeft, true, true, true, true));
  EXPECT_EQ(uniform->Width(), 4);
  EXPECT_EQ(uniform->Height(), 3);
}

TEST(Trim, IndexedTransparentBaseIsThePalettesTransparentEntry) {
  CImagePtr img = Make(5, 5, 8);
  img->SetPalette(PaletteOf({0xFF000000u, 0xFFFFFFFFu, 0x00FFFFFFu}, 1));
  img->SetPixelFormat(PixelFormat8bppIndexed);
  // Index 2 is the entry with alpha 0. Entry 1 has the same colour but is opaque, so alpha decides
  // which index is background.
  img->FillSolidColor(2);
  At(*img, 1, 3, 1)[0] = 0;
  ASSERT_TRUE(img->TrimImage(TrimBasePoint::Transparent, true, true, true, true));
  EXPECT_EQ(img->Width(), 1);
  EXPECT_EQ(img->Height(), 1);
  EXPECT_EQ(img->PixelFormat(), PixelFormat8bppIndexed);
  // The palette keeps all three entries, although the one pixel left uses just index 0.
  EXPECT_EQ(img->Palette().Count, 3u);
}

}  // namespace
