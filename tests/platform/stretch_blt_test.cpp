#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/dc.h"
#include "platform/pixel_access.h"
#include "platform/stretch_blt.h"

namespace {

using namespace platform;

// A section with its own context.
struct Surface {
  std::unique_ptr<DibSection> section;
  Dc dc;
  Surface(int32_t w, int32_t h, int bits) : section(DibSection::Create(w, h, bits)) { dc.Select(section.get()); }
  uint8_t* Row(int32_t y) const { return section->Bits() + int64_t(y) * section->Stride(); }
  uint8_t Grey(int32_t x, int32_t y) const { return Row(y)[x]; }
};

// A one-row 8-bit strip whose pixel x holds value x * 10 + 1 (grey table).
struct Strip : Surface {
  explicit Strip(int32_t w) : Surface(w, 1, 8) { Fill(*this, w); }
  static void Fill(Surface& s, int32_t w) {
  RgbQuad grey[256];
  for (int i = 0; i < 256; ++i) grey[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
  s.section->SetColorTable(0, 256, grey);
  for (int32_t x = 0; x < w; ++x) s.Row(0)[x] = uint8_t(x * 10 + 1);
  }
};

std::vector<int> RowOf(const Surface& s, int32_t w) {
  std::vector<int> v;
  for (int32_t x = 0; x < w; ++x) v.push_back(s.Grey(x, 0));
  return v;
}

TEST(StretchBlt, ColourOnColourPicksThePixelUnderEachCentre) {
  struct Case { int32_t x, w, sx, sw; std::vector<int> expected; };
  // Destination row of 8 pixels starting at 0; unreached pixels stay 0.
  const Case cases[] = {
      {0, 4, 0, 4, {1, 11, 21, 31, 0, 0, 0, 0}},          // 1:1
      {0, 8, 0, 4, {1, 1, 11, 11, 21, 21, 31, 31}},       // doubled
      {0, 2, 0, 4, {11, 31, 0, 0, 0, 0, 0, 0}},           // halved: the second of each pair
      {8, -4, 0, 4, {0, 0, 0, 0, 31, 21, 11, 1}},         // mirrored, left of x
      {0, 4, 4, -4, {31, 21, 11, 1, 0, 0, 0, 0}},         // mirrored by the source
      {0, 6, 0, 6, {1, 11, 21, 31, 0, 0, 0, 0}},          // source past the bitmap: nothing drawn there
      {-2, 4, 0, 4, {21, 31, 0, 0, 0, 0, 0, 0}},          // clipped on the left
  };
  for (const Case& c : cases) {
    Strip src(4);
    Strip dst(8);
    std::memset(dst.Row(0), 0, 8);
    EXPECT_TRUE(StretchBlt(dst.dc, c.x, 0, c.w, 1, src.dc, c.sx, 0, c.sw, 1, StretchMode::ColorOnColor));
    EXPECT_EQ(RowOf(dst, 8), c.expected) << c.x << " " << c.w << " " << c.sx << " " << c.sw;
  }
}

TEST(StretchBlt, HalftoneAveragesWhatItShrinks) {
  Strip src(4);  // 1, 11, 21, 31
  Strip dst(4);
  std::memset(dst.Row(0), 0, 4);
  StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 1, StretchMode::Halftone);
  EXPECT_EQ(RowOf(dst, 2), (std::vector<int>{6, 26}));
  // Enlarging repeats, as colour-on-colour does.
  Strip big(8);
  StretchBlt(big.dc, 0, 0, 8, 1, src.dc, 0, 0, 4, 1, StretchMode::Halftone);
  EXPECT_EQ(RowOf(big, 8), (std::vector<int>{1, 1, 11, 11, 21, 21, 31, 31}));
}

// An 8-bit source shrunk onto 24 bits averages its table's colours channel by channel,
// small blocks and blocks of more pixels than a packed sum can hold alike.
TEST(StretchBlt, HalftoneOfAnEightBitSourceAveragesItsTableColours) {
  struct Case { int32_t sw, sh, dw, dh; };
  for (const Case& c : {Case{60, 40, 7, 3}, Case{100, 100, 1, 1}, Case{5, 5, 5, 5}}) {
    Surface src(c.sw, c.sh, 8), dst(c.dw, c.dh, 24);
    RgbQuad table[256];
    for (int i = 0; i < 256; ++i) table[i] = {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 13 + 5), 0};
    src.section->SetColorTable(0, 256, table);
    for (int32_t y = 0; y < c.sh; ++y)
      for (int32_t x = 0; x < c.sw; ++x) src.Row(y)[x] = uint8_t((x * 31 + y * 17) ^ (x * y));
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, c.dw, c.dh, src.dc, 0, 0, c.sw, c.sh, StretchMode::Halftone));
    for (int32_t j = 0; j < c.dh; ++j)
      for (int32_t i = 0; i < c.dw; ++i) {
        const int32_t x0 = i * c.sw / c.dw, x1 = (i + 1) * c.sw / c.dw;
        const int32_t y0 = j * c.sh / c.dh, y1 = (j + 1) * c.sh / c.dh;
        uint64_t sum[3] = {};
        for (int32_t y = y0; y < y1; ++y)
          for (int32_t x = x0; x < x1; ++x) {
            const RgbQuad q = table[src.Row(y)[x]];
            sum[0] += q.Blue, sum[1] += q.Green, sum[2] += q.Red;
          }
        const uint64_t n = uint64_t((x1 - x0) * (y1 - y0));
        for (int k = 0; k < 3; ++k)
          EXPECT_EQ(dst.Row(j)[i * 3 + k], (sum[k] + n / 2) / n) << c.sw << "x" << c.sh << " at " << i << "," << j;
      }
  }
}

TEST(StretchBlt, FormatsAndColourTables) {
  // 1-bit source through its colour table onto 24-bit; 32-bit gets alpha 0.
  Surface mono(2, 1, 1);
  const uint32_t table[2] = {0xFF102030u, 0xFFA0B0C0u};
  mono.section->SetColorTable(0, 2, table);
  WriteIndex(mono.Row(0), 1, 1, 1);
  Surface rgb(2, 1, 24), argb(2, 1, 32);
  std::memset(argb.Row(0), 0xEE, 8);
  StretchBlt(rgb.dc, 0, 0, 2, 1, mono.dc, 0, 0, 2, 1, StretchMode::ColorOnColor);
  StretchBlt(argb.dc, 0, 0, 2, 1, mono.dc, 0, 0, 2, 1, StretchMode::ColorOnColor);
  EXPECT_EQ(std::vector<uint8_t>(rgb.Row(0), rgb.Row(0) + 6), (std::vector<uint8_t>{0x30, 0x20, 0x10, 0xC0, 0xB0, 0xA0}));
  EXPECT_EQ(std::vector<uint8_t>(argb.Row(0), argb.Row(0) + 8),
            (std::vector<uint8_t>{0x30, 0x20, 0x10, 0, 0xC0, 0xB0, 0xA0, 0}));

  // 32-bit to 32-bit copies all four bytes.
  Surface a(1, 1, 32), b(1, 1, 32);
  const uint8_t px[4] = {1, 2, 3, 4};
  std::memcpy(a.Row(0), px, 4);
  StretchBlt(b.dc, 0, 0, 1, 1, a.dc, 0, 0, 1, 1, StretchMode::ColorOnColor);
  EXPECT_EQ(0, std::memcmp(b.Row(0), px, 4));

  // 4-bit between identical tables copies indices, even duplicate colours.
  Surface p4(3, 1, 4), q4(3, 1, 4);
  const uint32_t dup[3] = {0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu};
  p4.section->SetColorTable(0, 3, dup);
  q4.section->SetColorTable(0, 3, dup);
  for (int x = 0; x < 3; ++x) WriteIndex(p4.Row(0), x, 4, uint32_t(2 - x));
  StretchBlt(q4.dc, 0, 0, 3, 1, p4.dc, 0, 0, 3, 1, StretchMode::ColorOnColor);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(ReadIndex(q4.Row(0), x, 4), uint32_t(2 - x));
}

TEST(StretchBlt, MirrorsASectionOntoItself) {
  Surface s(3, 2, 4);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) WriteIndex(s.Row(y), x, 4, uint32_t(y * 3 + x));
  // Both extents negated from the far corner: the whole section turned by half.
  StretchBlt(s.dc, 3, 2, -3, -2, s.dc, 0, 0, 3, 2, StretchMode::ColorOnColor);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(ReadIndex(s.Row(y), x, 4), uint32_t((1 - y) * 3 + (2 - x))) << x << "," << y;
}

TEST(StretchBlt, NoSectionIsRefused) {
  Dc empty;
  Surface s(1, 1, 24);
  EXPECT_FALSE(StretchBlt(empty, 0, 0, 1, 1, s.dc, 0, 0, 1, 1, StretchMode::ColorOnColor));
  EXPECT_FALSE(StretchBlt(s.dc, 0, 0, 1, 1, empty, 0, 0, 1, 1, StretchMode::ColorOnColor));
}

}  // namespace
