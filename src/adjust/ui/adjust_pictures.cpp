/*
 * Draws the small pictures of the adjustment dialogs in code: slider strips, the balance thumb,
 * colour table cells, histograms, the gradient strip and the transparency button. Each function
 * builds a new QImage and returns it, except InvertHistogramBand, which changes a picture handed
 * to it. HistogramPicture fixes the layout that InvertHistogramBand relies on, a frame one pixel
 * wide with the bars in rows 1 to 100.
 */
#include "adjust/ui/adjust_pictures.h"

#include <algorithm>

#include <QPainter>

#include "base/pixel_math.h"
#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "settings/app_settings.h"

namespace adjust_ui {

namespace {

// t from 0 to 1 between two colours, through grey at the middle.
QColor ThroughGrey(QColor a, QColor b, double t) {
  // The first half of t runs from a to grey and the second from grey to b, with u going from 0 to
  // 1 in each. Between cyan and red, t = 0.75 gives u = 0.5 and the colour (192, 64, 64).
  const QColor grey(128, 128, 128);
  const QColor& from = t < 0.5 ? a : grey;
  const QColor& to = t < 0.5 ? grey : b;
  const double u = t < 0.5 ? t * 2 : t * 2 - 1;
  auto mix = [u](int p, int q) { return int(p + (q - p) * u + 0.5); };
  return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

}  // namespace

QImage TrackStripPicture(TrackStrip kind, int32_t width, int32_t height) {
  QImage img(width, height, QImage::Format_RGB888);
  QPainter p(&img);
  for (int32_t x = 0; x < width; ++x) {
    // A strip one pixel wide would otherwise divide by zero.
    const double t = width > 1 ? double(x) / (width - 1) : 0;
    QColor c(144, 144, 144);
    switch (kind) {
      case TrackStrip::Grey: break;
      case TrackStrip::CyanRed: c = ThroughGrey(QColor(0, 255, 255), QColor(255, 0, 0), t); break;
      case TrackStrip::MagentaGreen: c = ThroughGrey(QColor(255, 0, 255), QColor(0, 255, 0), t); break;
      case TrackStrip::YellowBlue: c = ThroughGrey(QColor(255, 255, 0), QColor(0, 0, 255), t); break;
      // Turned by half a circle: the strip starts at hue 180, passes red in the middle, where the
      // hue offset is 0, and ends at 179.
      case TrackStrip::Hue: c = QColor::fromHsv(int(t * 359.0 + 180) % 360, 255, 255); break;
      case TrackStrip::Saturation: c = QColor::fromHsv(0, int(t * 255), 255); break;
      case TrackStrip::Lightness: c = QColor::fromHsl(0, 0, int(t * 255)); break;
    }
    p.setPen(c);
    p.drawLine(x, 0, x, height - 1);
  }
  return img;
}

QImage BalanceThumbPicture(int32_t tone) {
  QImage img(9, 9, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  const int grey = tone == 0 ? 255 : tone == 1 ? 133 : 0;
  const QRgb edge = qRgb(116, 116, 116), fill = qRgb(grey, grey, grey);
  // Rows 0..5 slope out from the apex at column 4 to columns 0 and 8; rows 5..8 are
  // straight.
  static constexpr int32_t kHalf[9] = {0, 1, 2, 2, 3, 4, 4, 4, 4};
  for (int32_t y = 0; y <= 8; ++y) {
    const int32_t x0 = 4 - kHalf[y], x1 = 4 + kHalf[y];
    for (int32_t x = x0; x <= x1; ++x) {
      // Row 0 has x0 equal to x1, so the apex is a single edge pixel; row 8 is edge throughout and
      // closes the shape.
      const bool outline = x == x0 || x == x1 || y == 8;
      img.setPixel(x, y, outline ? edge : fill);
    }
  }
  return img;
}

QImage TransparentCellPicture() {
  QImage img(14, 14, QImage::Format_RGB888);
  img.fill(Qt::black);
  for (int32_t y = 1; y < 13; ++y)
    for (int32_t x = 1; x < 13; ++x) {
      // Counting from 1 keeps the squares aligned inside the frame: x = 5, y = 1 gives 1 + 0,
      // which is odd, so grey.
      const bool white = ((x - 1) / 4 + (y - 1) / 4) % 2 == 0;
      img.setPixelColor(x, y, white ? QColor(255, 255, 255) : QColor(187, 187, 187));
    }
  return img;
}

QImage EmptyCellPicture() {
  QImage img(14, 14, QImage::Format_RGB888);
  img.fill(Qt::white);
  for (int32_t y = 0; y < 14; ++y)
    for (int32_t x = y % 2 == 0 ? 3 : 1; x < 14; x += 4) img.setPixelColor(x, y, Qt::black);
  return img;
}

namespace {

// Pixels written straight into the picture's rows: a painter costs more per short line
// than the whole histogram takes to count.
void PutColumn(QImage& img, int32_t x, int32_t y0, int32_t y1, QColor c) {
  // Rows are clipped to the picture but x is not, so the caller must keep x inside. The step of 3
  // bytes fits Format_RGB888 alone.
  for (int32_t y = std::max(y0, 0); y <= std::min(y1, img.height() - 1); ++y) {
    uchar* p = img.scanLine(y) + 3 * x;
    p[0] = uchar(c.red());
    p[1] = uchar(c.green());
    p[2] = uchar(c.blue());
  }
}
void PutRow(QImage& img, int32_t y, int32_t x0, int32_t x1, QColor c) {
  for (int32_t x = x0; x <= x1; ++x) PutColumn(img, x, y, y, c);
}

}  // namespace

QImage HistogramPicture(const std::array<int32_t, 256>& counts, int32_t scale, QColor bar) {
  QImage img(258, 102, QImage::Format_RGB888);
  img.fill(QColor(240, 240, 240));
  const QColor light(178, 178, 178), dark(228, 228, 228);
  PutRow(img, 0, 0, 257, light);
  PutColumn(img, 0, 0, 101, light);
  // The dark edges come second and so own the corners they share with the light ones.
  PutRow(img, 101, 0, 257, dark);
  PutColumn(img, 257, 0, 102, dark);
  // A scale of 0 or less would break the division below.
  const int32_t m = std::max(scale, 1);
  for (int i = 0; i < 256; ++i) {
    if (counts[size_t(i)] <= 0) continue;
    // A count of 50 at scale 200 gives h = 25, rows 76 to 100. Counts above the scale stop at 100,
    // which keeps the bars off the frame.
    const int32_t h = std::clamp(RoundHalfEven(double(counts[size_t(i)]) / m * 100), 1, 100);
    PutColumn(img, i + 1, 101 - h, 100, bar);
  }
  return img;
}

void InvertHistogramBand(QImage& picture, int32_t a, int32_t b) {
  // With a = 10 and b = 5 columns 5 to 9 are inverted; equal ends invert nothing. A second call
  // with the same band restores the picture, so a band can be taken away without drawing the
  // histogram again.
  const int32_t from = std::max(std::min(a, b), 0), to = std::min(std::max(a, b), picture.width());
  for (int32_t y = 1; y < std::min(101, picture.height()); ++y)
    for (int32_t x = from; x < to; ++x) picture.setPixelColor(x, y, QColor(~picture.pixel(x, y) & 0xFFFFFF));
}

QImage GradientStripPicture(int32_t w, int32_t h, bool invert, bool dither) {
  CImage work;
  // The size is tested before the image is created; a bad size or a failed creation gives a null
  // picture.
  if (w <= 0 || h <= 0 || !work.CreateNewImage(w, h, 32, 0)) return QImage();
  CSelection whole;  // the default state: the whole image is worked on
  work.SetSelection(&whole);
  work.CheckAlpha();
  work.FillGradient(0, 0, w, 0, AppSettings::GradientColors, AppSettings::GradientPositions, 0, 0, 255, invert,
                    dither, false, 4);
  QImage shown = work.Hdc()->PaintView().convertToFormat(QImage::Format_RGB32);
  // `whole` is destroyed before `work`, having been declared after it, so it is taken out of the
  // image first.
  work.SetSelection(nullptr);
  return shown;
}

QImage TransparencyButtonPicture(bool pressed) {
  QImage img(24, 24, QImage::Format_RGB888);
  img.fill(QColor(240, 240, 240));
  QPainter p(&img);
  if (pressed) {
    p.setPen(QColor(10, 36, 106));
    p.setBrush(QColor(182, 189, 210));
    // A one-pixel pen adds a pixel to the width and height, so 23 covers all 24.
    p.drawRect(0, 0, 23, 23);
  }
  // A small checkerboard: the mark of transparency.
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x)
      p.fillRect(6 + x * 4, 6 + y * 4, 4, 4, (x + y) % 2 == 0 ? QColor(255, 255, 255) : QColor(160, 160, 160));
  p.setPen(Qt::black);
  // Without this the pressed state's brush would fill the rectangle below and cover the
  // checkerboard.
  p.setBrush(Qt::NoBrush);
  p.drawRect(5, 5, 13, 13);
  return img;
}

}  // namespace adjust_ui
