/*
 * Draws pens and checkerboards into a small 24-bit bitmap and reads the pixels back, and checks
 * the conversion of hundredths of a millimetre to pixels. Canvas owns the bitmap and the device
 * context that draws into it. Its fill colour shows which pixels a drawing call left alone.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <string>

#include "image/utility_drawing.h"
#include "platform/dib_section.h"
#include "platform/screen.h"

namespace {

using platform::Rgb;

struct Canvas {
  // Declared before dc, which has this bitmap selected: members are destroyed in reverse order, so
  // the context goes first.
  std::unique_ptr<platform::DibSection> section;
  platform::Dc dc;
  Canvas(int w, int h, COLORREF fill) : section(platform::DibSection::Create(w, h, 24)) {
    dc.Select(section.get());
    dc.FillRect({0, 0, w, h}, fill);
  }
  COLORREF At(int x, int y) const { return platform::ReadPixelColor(*section, x, y); }
  // One character per pixel of row y: '#' black, '.' white, '?' anything else.
  std::string Row(int y, int w) const {
    std::string s;
    for (int x = 0; x < w; ++x) {
      const COLORREF c = At(x, y);
      s += c == 0 ? '#' : (c == Rgb(255, 255, 255) ? '.' : '?');
    }
    return s;
  }
};

std::string DrawnRow(int32_t style) {
  Canvas canvas(24, 3, Rgb(255, 255, 255));
  const auto pen = Utility::CreateLinePen(style);
  EXPECT_TRUE(pen.has_value());
  // Reading an empty optional below would be undefined, and EXPECT_TRUE does not stop the
  // function.
  if (!pen) return "";
  QImage view = canvas.dc.PaintView();
  {
    // The inner block ends the painter before the row is read and before the image it paints on is
    // destroyed.
    QPainter painter(&view);
    painter.setPen(platform::ToQPen(*pen));
    painter.drawLine(0, 1, 24, 1);
  }
  return canvas.Row(1, 24);
}

TEST(UtilityDrawing, LinePens) {
  // Style 0: the zero-length dashes draw nothing, so four skipped, four drawn.
  EXPECT_EQ(DrawnRow(0), "....####....####....####");
  EXPECT_EQ(DrawnRow(1), "#.#.#.#.#.#.#.#.#.#.#.#.");
  EXPECT_EQ(DrawnRow(2), "########################");
  for (const int32_t style : {-1, 3, 100}) EXPECT_FALSE(Utility::CreateLinePen(style).has_value());
  const auto pen = Utility::CreateLinePen(0);
  EXPECT_EQ(pen->Color, 0);
  EXPECT_EQ(pen->Width, 1);
}

TEST(UtilityDrawing, CheckBoardCellsAreCutAtTheArea) {
  const COLORREF marker = Rgb(1, 2, 3), one = Rgb(255, 255, 255), two = Rgb(192, 192, 192);
  // Larger than the area of 20 x 10, so the last 4 columns and 2 rows must keep the marker colour.
  Canvas canvas(24, 12, marker);
  Utility::DrawCheckBoard(canvas.dc, 20, 10, 8, one, two);
  auto expect = [&](int x, int y) {
    if (x >= 20 || y >= 10) return marker;
    // The colour alternates with the sum of the cell numbers. Pixel (19, 0) lies in cell 2 of row
    // 0, an even sum, and has the first colour; (0, 9) lies in row 1 and has the second.
    return (x / 8 + y / 8) % 2 == 0 ? one : two;
  };
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 24; ++x) ASSERT_EQ(canvas.At(x, y), expect(x, y)) << x << "," << y;
  // The second row of cells is 2 pixels tall and starts with the second colour.
  EXPECT_EQ(canvas.At(0, 9), two);
  EXPECT_EQ(canvas.At(19, 0), one);
}

TEST(UtilityDrawing, CheckBoardWithoutCellsIsWhite) {
  const COLORREF marker = Rgb(1, 2, 3);
  Canvas canvas(10, 6, marker);
  // A cell size of 0 gives no cells to step through. The area still turns white, with neither of
  // the two colours passed in.
  Utility::DrawCheckBoard(canvas.dc, 8, 5, 0, Rgb(9, 9, 9), Rgb(8, 8, 8));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x)
      ASSERT_EQ(canvas.At(x, y), x < 8 && y < 5 ? Rgb(255, 255, 255) : marker) << x << "," << y;
}

TEST(UtilityDrawing, HimetricToPixels) {
  const double dpiX = platform::Screen::LogicalDpiX(), dpiY = platform::Screen::LogicalDpiY();
  // 2540 hundredths of a millimetre are one inch.
  EXPECT_EQ(Utility::HimetricToPixels(2540, true), std::lround(dpiX));
  // Three inches, converted with the vertical resolution because the flag is false.
  EXPECT_EQ(Utility::HimetricToPixels(2540 * 3, false), std::lround(3 * dpiY));
  EXPECT_EQ(Utility::HimetricToPixels(0, true), 0);
  // Large sizes do not overflow the 1440-fold product.
  EXPECT_EQ(Utility::HimetricToPixels(2540 * 10000, true), std::lround(10000 * dpiX));
  // The fixed result holds for 96 dpi alone: 1000 * 96 / 2540 = 37.8, rounded to 38.
  if (dpiX == 96) {
    EXPECT_EQ(Utility::HimetricToPixels(1000, true), 38);  // 37.8
  }
}

}  // namespace
