#include "controls/tab_header_face.h"

#include <QFont>
#include <QPainter>

#include "controls/compact_path.h"

namespace controls {

namespace {

// Lines run from one point towards another and leave the end point out, as the
// coordinates of the face are those of the platform's line primitive. Only
// horizontal and vertical lines are needed.
void Line(QPainter& p, int x1, int y1, int x2, int y2, int grey) {
  const QColor c(grey, grey, grey);
  if (y1 == y2) {
    if (x2 > x1) p.fillRect(x1, y1, x2 - x1, 1, c);
    else if (x2 < x1) p.fillRect(x2 + 1, y1, x1 - x2, 1, c);
  } else if (x1 == x2) {
    if (y2 > y1) p.fillRect(x1, y1, 1, y2 - y1, c);
    else p.fillRect(x1, y2 + 1, 1, y1 - y2, c);
  }
}

struct LookGreys {
  int top, left, bottom, innerRight, outerRight, fillBase;
  bool fillToInnerRight;  // the fill stops one pixel short, leaving the inner right edge
};

constexpr LookGreys kLooks[3] = {
    {191, 189, 180, 177, 98, 175, false},  // hot
    {241, 228, 222, 227, 107, 236, false},  // current
    {176, 165, 167, 161, 107, 155, true},   // normal
};

constexpr int kFillFirstRow = 1, kFillLastRow = 17;
constexpr int kTextLeft = 10, kTextRightGap = 15, kTextWidthGap = 25;

}  // namespace

QImage DrawTabHeaderFace(int look, int w, int h, const QString& caption, const QFont& font, const QColor& textColour) {
  if (w <= 0 || h <= 0 || look < 0 || look > 2) return QImage();
  const LookGreys& g = kLooks[look];
  QImage face(w, h, QImage::Format_RGB32);
  face.fill(Qt::white);
  QPainter p(&face);
  Line(p, 0, 0, w - 1, 0, g.top);
  Line(p, 0, 1, 0, h - 1, g.left);
  Line(p, 0, h - 1, w - 1, h - 1, g.bottom);
  Line(p, w - 2, 0, w - 2, h - 1, g.innerRight);
  Line(p, w - 1, 0, w - 1, h, g.outerRight);
  for (int y = kFillFirstRow; y <= kFillLastRow; ++y) {
    Line(p, 1, y, g.fillToInnerRight ? w - 2 : w - 1, y, g.fillBase - y);
  }
  // A caption is a bare name with its mode, whose "/" (as in "RGB/8") divides no folders.
  const QString text = CompactPath(caption, w - kTextWidthGap, font, CompactStyle::NameOnly);
  p.setFont(font);
  p.setPen(textColour);
  p.drawText(QRect(kTextLeft, 0, w - kTextRightGap - kTextLeft, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
             text);
  return face;
}

void PaintTabStripBackground(QPainter& p, int w, int h) {
  Line(p, 0, 0, w, 0, 100);
  Line(p, 0, 1, w, 1, 176);
  Line(p, 0, h - 2, w, h - 2, 157);
  Line(p, 0, h - 1, w, h - 1, 51);
  Line(p, 0, 1, 0, h - 2, 241);
  for (int y = 2; y <= 18; ++y) Line(p, 0, y, w, y, 157 - y);
}

}  // namespace controls
