/*
 * Measures and draws narrow-code-page text on a device context with Qt fonts. Both functions
 * convert the bytes to Unicode and take the same non-anti-aliased face, so a measured extent
 * matches the cell that drawing fills. Drawing renders the glyphs into a private mask and reaches
 * the section only through the context's FillRect.
 */
#include "platform/text_out.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "platform/ansi_text.h"
#include "platform/font.h"

namespace platform {

namespace {

QFont DrawingFace(const Dc& dc) {
  QFont face = FaceOf(dc.SelectedFont());
  face.setStyleStrategy(QFont::StyleStrategy(face.styleStrategy() | QFont::NoAntialias));
  return face;
}

QString Unicode(const std::string& ansi) { return QString::fromStdString(AnsiText::ToUtf8(ansi)); }

}  // namespace

TextSize GetTextExtentA(const Dc& dc, const std::string& ansi) {
  const QFontMetrics metrics(DrawingFace(dc));
  return {int32_t(metrics.horizontalAdvance(Unicode(ansi))), int32_t(metrics.height())};
}

bool TextOutA(Dc& dc, int32_t x, int32_t y, const std::string& ansi) {
  if (!dc.Section()) return false;
  const QFont face = DrawingFace(dc);
  const QString text = Unicode(ansi);
  const QFontMetrics metrics(face);
  const int32_t w = metrics.horizontalAdvance(text), h = metrics.height();
  // Text without advance, such as an empty string, has no cell to paint; the call still counts as
  // done.
  if (w <= 0 || h <= 0) return true;
  dc.FillRect({x, y, x + w, y + h}, dc.BkColor());

  // The glyphs as a two-level mask, then each run of glyph pixels filled in the text colour.
  QImage mask(w, h, QImage::Format_Grayscale8);
  mask.fill(0);
  {
    QPainter p(&mask);
    p.setFont(face);
    p.setPen(Qt::white);
    p.drawText(0, metrics.ascent(), text);
  }
  const COLORREF ink = dc.TextColor();
  for (int32_t row = 0; row < h; ++row) {
    const uchar* m = mask.constScanLine(row);
    for (int32_t i = 0; i < w;) {
      if (m[i] < 128) {
        ++i;
        continue;
      }
      // With mask pixels 0, 255, 255, 0 and x = 10, i is 1 and end stops at 3, so 11 up to 13 is
      // filled.
      int32_t end = i;
      while (end < w && m[end] >= 128) ++end;
      dc.FillRect({x + i, y + row, x + end, y + row + 1}, ink);
      i = end;
    }
  }
  return true;
}

}  // namespace platform
