#include <gtest/gtest.h>

#include "platform/ansi_text.h"
#include "platform/dc.h"
#include "platform/text_out.h"

namespace {

std::unique_ptr<platform::DibSection> TwoColour(int32_t w, int32_t h) {
  auto s = platform::DibSection::Create(w, h, 1);
  const platform::RgbQuad table[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  s->SetColorTable(0, 2, table);
  return s;
}

int CountBlack(const platform::DibSection& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  int n = 0;
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) n += platform::ReadPixelColor(s, x, y) == 0;
  return n;
}

TEST(TextOut, OpaqueCellCrispGlyphsAndFonts) {
  auto s = TwoColour(120, 40);
  platform::Dc dc;
  dc.Select(s.get());
  EXPECT_TRUE(dc.FillRect({0, 0, 120, 40}, 0x000000));
  const platform::TextSize size = platform::GetTextExtentA(dc, "8888");
  ASSERT_GT(size.Width, 0);
  ASSERT_GT(size.Height, 0);
  EXPECT_EQ(platform::GetTextExtentA(dc, "").Width, 0);
  ASSERT_TRUE(platform::TextOutA(dc, 10, 5, "8888"));
  // The cell is white behind the glyphs, black glyph pixels inside it, nothing outside.
  const int inside = CountBlack(*s, 10, 5, 10 + size.Width, 5 + size.Height);
  EXPECT_GT(inside, 20);
  EXPECT_LT(inside, size.Width * size.Height / 2);
  EXPECT_EQ(CountBlack(*s, 0, 0, 120, 40) - inside, 120 * 40 - size.Width * size.Height);

  // A larger font measures larger and the previous one comes back on a second select.
  platform::Font big{QFont(QStringLiteral("DejaVu Sans"))};
  big.Face.setPixelSize(30);
  EXPECT_EQ(dc.SelectFont(&big), nullptr);
  EXPECT_GT(platform::GetTextExtentA(dc, "8888").Height, size.Height);
  EXPECT_EQ(dc.SelectFont(nullptr), &big);

  // Double-byte text of the narrow code page, and text that runs off the section.
  const std::string chinese = AnsiText::FromUtf8("条形码");
  EXPECT_EQ(chinese.size(), 6u);
  EXPECT_GT(platform::GetTextExtentA(dc, chinese).Width, 0);
  EXPECT_TRUE(platform::TextOutA(dc, 100, 30, chinese));
  EXPECT_TRUE(platform::TextOutA(dc, -50, -20, chinese));
  platform::Dc none;
  EXPECT_FALSE(platform::TextOutA(none, 0, 0, "x"));
}

}  // namespace
