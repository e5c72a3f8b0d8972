#include "controls/combo_item_drawing.h"

#include <QFontMetrics>
#include <QPainter>

#include "controls/messages/window_messages.h"
#include "base/pixel_math.h"

namespace controls {

namespace {

constexpr COLORREF kDisabledStateText = 0xBAC7C9;
constexpr COLORREF kDisabledItemText = platform::Rgb(172, 168, 153);
// The swatch and its frame of colour items, in the item's coordinates.
constexpr int kSwatchLeft = 7, kSwatchRight = 18, kFrameLeft = 6, kFrameRight = 19;
constexpr int kSwatchTextLeft = 25, kPlainColourTextLeft = 5, kTextIndent = 3;

QColor ColorOf(COLORREF c) { return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)); }

// Right- and bottom-exclusive edges, as the platform's calls take them.
QRect Span(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// The outline a one-pixel pen draws for a rectangle with exclusive right and bottom edges.
void FrameRect(QPainter& p, int left, int top, int right, int bottom, const QColor& color) {
  if (right <= left || bottom <= top) return;
  p.fillRect(Span(left, top, right, top + 1), color);
  p.fillRect(Span(left, bottom - 1, right, bottom), color);
  p.fillRect(Span(left, top, left + 1, bottom), color);
  p.fillRect(Span(right - 1, top, right, bottom), color);
}

void DrawText(QPainter& p, int left, const platform::Rect& r, const QString& text, const QFont& font,
              const QColor& color) {
  p.setFont(font);
  p.setPen(color);
  p.drawText(Span(left, r.Top, r.Right, r.Bottom), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

// A text item of a name and a key apart ("RGB             Alt+2") was laid out with blanks
// for one face; in another the key would be cut or stand out of line. The name stands at
// the left and the key at the right edge instead, and where both do not fit (a narrow
// closed field) the name alone is shown, never a cut key.
bool DrawNameAndKey(QPainter& p, int left, const platform::Rect& r, const QString& text, const QFont& font,
                    const QColor& color) {
  const qsizetype gap = text.indexOf(QStringLiteral("  "));
  if (gap <= 0) return false;
  const QString name = text.left(gap);
  const QString key = text.mid(gap).trimmed();
  if (key.isEmpty()) return false;
  const QFontMetrics fm(font);
  const int right = r.Right - kTextIndent;
  const bool both = left + fm.horizontalAdvance(name) + 2 * fm.horizontalAdvance(QLatin1Char(' ')) +
                        fm.horizontalAdvance(key) <= right;
  p.setFont(font);
  p.setPen(color);
  const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
  p.drawText(Span(left, r.Top, right, r.Bottom), flags | Qt::AlignLeft, name);
  if (both) p.drawText(Span(left, r.Top, right, r.Bottom), flags | Qt::AlignRight, key);
  return true;
}

}  // namespace

void DrawFocusRect(QPainter& p, const platform::Rect& r) {
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  p.save();
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  const QColor white(255, 255, 255);
  auto dot = [&](int x, int y) {
    if (((x - r.Left) + (y - r.Top)) % 2 == 0) p.fillRect(x, y, 1, 1, white);
  };
  for (int x = r.Left; x < r.Right; ++x) {
    dot(x, r.Top);
    if (r.Bottom - 1 > r.Top) dot(x, r.Bottom - 1);
  }
  for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
    dot(r.Left, y);
    if (r.Right - 1 > r.Left) dot(r.Right - 1, y);
  }
  p.restore();
}

void DrawComboItem(QPainter& p, const platform::Rect& r, uint32_t state, bool selected, const ComboItemInfo& item,
                   const QString& text, int32_t dataType, const QFont& font, const QColor& highlight) {
  if (dataType != 0 && dataType != 1) return;
  const QRect whole = Span(r.Left, r.Top, r.Right, r.Bottom);
  const QColor pen(0, 0, 0);  // the device context's own pen

  QColor textColor = ColorOf(item.ForeColor);
  if (dataType == 0) {
    if (state & platform::ODS_DISABLED) textColor = ColorOf(kDisabledStateText);
    else if (!item.Enabled) textColor = ColorOf(kDisabledItemText);
  }

  if (item.ExtraData == kSeparatorData) {
    p.fillRect(whole, ColorOf(item.BackColor));
    const int y = r.Top + RoundHalfEven((r.Bottom - r.Top) / 2.0);
    p.fillRect(Span(0, y, r.Right, y + 1), pen);  // the line leaves out its end point
  } else {
    p.fillRect(whole, selected ? highlight : ColorOf(item.BackColor));
    if (dataType == 0) {
      if (!DrawNameAndKey(p, r.Left + kTextIndent, r, text, font, textColor))
        DrawText(p, r.Left + kTextIndent, r, text, font, textColor);
    } else if (item.ExtraData != kNoSwatch) {
      p.fillRect(Span(kSwatchLeft, r.Top + 3, kSwatchRight, r.Bottom - 3), ColorOf(item.ExtraData));
      FrameRect(p, kFrameLeft, r.Top + 2, kFrameRight, r.Bottom - 2, pen);
      DrawText(p, kSwatchTextLeft, r, text, font, textColor);
    } else {
      DrawText(p, kPlainColourTextLeft, r, text, font, textColor);
    }
  }
  if (selected) DrawFocusRect(p, r);
}

}  // namespace controls
