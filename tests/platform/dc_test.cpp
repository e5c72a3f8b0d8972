/*
 * Draws on small in-memory bitmaps and checks single bytes, so that clipping, pixel order and
 * rounding show up exactly. Surface pairs a section with a context that draws into it; the tests
 * then fill or copy through the context and read the rows directly.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/dc.h"
#include "platform/pixel_access.h"

namespace {

using platform::Dc;
using platform::DibSection;

struct Surface {
  std::unique_ptr<DibSection> section;
  // Declared after the section and so destroyed before it, while the selected bitmap still exists.
  Dc dc;
  Surface(int32_t w, int32_t h, int bits) : section(DibSection::Create(w, h, bits)) { dc.Select(section.get()); }
  uint8_t* Row(int32_t y) { return section->Bits() + y * section->Stride(); }
};

TEST(DibSection, RefusesBadAndOversizedRequests) {
  EXPECT_EQ(DibSection::Create(0, 1, 8), nullptr);
  EXPECT_EQ(DibSection::Create(1, -1, 8), nullptr);
  EXPECT_EQ(DibSection::Create(4, 4, 3), nullptr);
  EXPECT_EQ(DibSection::Create(46341, 46341, 8), nullptr) << "2 147 488 281 bytes is past the cap";
  auto ok = DibSection::Create(7, 3, 24);
  ASSERT_NE(ok, nullptr);
  // 7 pixels of 3 bytes make 21, rounded up to a multiple of 4.
  EXPECT_EQ(ok->Stride(), 24);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(ok->Bits()) % 16, 0u);
}

TEST(DcFillRect, ClipsAndWritesEachFormat) {
  Surface s32(4, 4, 32);
  std::memset(s32.section->Bits(), 0xEE, 64);
  s32.dc.FillRect({-2, 1, 2, 9}, platform::Rgb(1, 2, 3));
  // Bytes lie in the order blue, green, red, so the 3 comes first.
  EXPECT_EQ(s32.Row(1)[0], 3);
  EXPECT_EQ(s32.Row(1)[2], 1);
  EXPECT_EQ(s32.Row(1)[3], 0) << "alpha 0 where drawn";
  EXPECT_EQ(s32.Row(3)[4 + 3], 0);
  EXPECT_EQ(s32.Row(1)[8], 0xEE) << "right edge exclusive";
  EXPECT_EQ(s32.Row(0)[0], 0xEE);

  Surface s8(4, 1, 8);
  platform::RgbQuad table[3] = {{0, 0, 0, 0}, {0, 0, 200, 0}, {0, 0, 250, 0}};
  s8.section->SetColorTable(0, 3, table);
  // 225 is 25 away from both 200 and 250, so entries 1 and 2 tie.
  s8.dc.FillRect({0, 0, 4, 1}, platform::Rgb(225, 0, 0));
  EXPECT_EQ(s8.Row(0)[0], 1) << "nearest entry, lowest index on ties";

  Surface s1(12, 2, 1);
  const uint32_t bw[2] = {0xFF000000, 0xFFFFFFFF};
  s1.section->SetColorTable(0, 2, bw);
  s1.dc.FillRect({3, 0, 11, 2}, platform::Rgb(255, 255, 255));
  // The leftmost pixel is the highest bit: columns 3 to 7 give 0x1F, and 8 to 10 give 0xE0.
  EXPECT_EQ(s1.Row(1)[0], 0x1F);
  EXPECT_EQ(s1.Row(1)[1], 0xE0);
}

TEST(DcBitBlt, OverlappingCopyWithinOneSection) {
  Surface s(6, 1, 8);
  for (int i = 0; i < 6; ++i) s.Row(0)[i] = uint8_t(i + 1);
  // Source and target overlap to the right here and to the left below, so a copy that always ran
  // in one direction would spoil one of them.
  Dc::BitBlt(s.dc, 2, 0, 4, 1, s.dc, 0, 0);
  const uint8_t expected[6] = {1, 2, 1, 2, 3, 4};
  EXPECT_EQ(std::memcmp(s.Row(0), expected, 6), 0);
  Dc::BitBlt(s.dc, 0, 0, 4, 1, s.dc, 2, 0);
  const uint8_t back[6] = {1, 2, 3, 4, 3, 4};
  EXPECT_EQ(std::memcmp(s.Row(0), back, 6), 0);
}

TEST(DcBitBlt, SubBytePixelsAtAnyColumnAndAcrossFormats) {
  Surface a(16, 1, 4), b(16, 1, 4);
  uint32_t grey[16];
  for (int i = 0; i < 16; ++i) grey[i] = 0xFF000000u | uint32_t(i * 17) * 0x010101u;
  a.section->SetColorTable(0, 16, grey);
  b.section->SetColorTable(0, 16, grey);
  for (int x = 0; x < 16; ++x) platform::WriteIndex(a.Row(0), x, 4, uint32_t(x));
  // Starts at an odd column, so pixel 1 shares its byte with pixel 0, which must stay 0.
  Dc::BitBlt(b.dc, 1, 0, 3, 1, a.dc, 4, 0);
  EXPECT_EQ(platform::ReadIndex(b.Row(0), 0, 4), 0u);
  EXPECT_EQ(platform::ReadIndex(b.Row(0), 1, 4), 4u);
  EXPECT_EQ(platform::ReadIndex(b.Row(0), 3, 4), 6u);

  Surface rgb(16, 1, 24);
  Dc::BitBlt(rgb.dc, 0, 0, 16, 1, a.dc, 0, 0);
  EXPECT_EQ(rgb.Row(0)[5 * 3], 85);
  Surface back(16, 1, 4);
  back.section->SetColorTable(0, 16, grey);
  // Index 5 is grey 5 * 17 = 85, and matching 85 against the same table leads back to 5.
  Dc::BitBlt(back.dc, 0, 0, 16, 1, rgb.dc, 0, 0);
  EXPECT_EQ(platform::ReadIndex(back.Row(0), 5, 4), 5u);
}

}  // namespace
