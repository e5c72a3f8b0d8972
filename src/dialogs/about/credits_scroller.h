#pragma once
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/colors.h"

class QPainter;

// The lines of a text kept in the ANSI code page with CR LF line ends; empty lines count.
std::vector<QString> CreditLinesFromAnsi(const std::vector<uint8_t>& ansiText);

// Each channel of a + (b - a) x share, rounded, its absolute value, at most 255.
COLORREF MixColor(COLORREF a, COLORREF b, double share);

// The credits that rise over the about box's background, 2 pixels a tick. A line is
// drawn only while its top lies between -50 and the window's height (both excluded);
// the text starts again at the bottom edge once the last line's top has passed -50.
class CreditsScroller {
 public:
  CreditsScroller(std::vector<QString> lines, const QFont& font, int32_t width, int32_t height);

  // Draws the visible lines with their top-left corners at (40, top), then moves the text.
  using LineDrawer = std::function<void(size_t index, int32_t top)>;
  void DrawCredits(const LineDrawer& drawLine);
  // The same, in yellow into the painter.
  void DrawCredits(QPainter& painter);

  int32_t TextTop() const { return textTop_; }
  int32_t TextHeight(const QString& text) const;
  const std::vector<QString>& Lines() const { return lines_; }

 private:
  void DrawCreditLine(QPainter& painter, const QString& text, int32_t x, int32_t y, COLORREF top, COLORREF mid,
                      COLORREF bottom, double fadeShare) const;

  std::vector<QString> lines_;
  std::vector<int32_t> heights_;
  QFont font_;
  QFontMetrics metrics_;
  int32_t w_, h_;
  int32_t textTop_;
};
