/*
 * Scrolls a list of text lines upwards, one step for each draw call. The constructor fits the
 * framed titles to the font and then measures every line, and drawing walks those heights down
 * from a moving top. The walk only reports line indexes and positions to a callback; the painter
 * version supplies a callback that draws the text.
 */
#include "dialogs/about/credits_scroller.h"

#include <QPainter>
#include <cmath>
#include <string>

#include "base/pixel_math.h"
#include "dialogs/about/credit_frames.h"
#include "image/utility_color.h"
#include "platform/ansi_text.h"

namespace {
constexpr int32_t kLeft = 40;
constexpr int32_t kLineGap = 4;
constexpr int32_t kHighestTop = -50;
constexpr COLORREF kYellow = 0x00FFFF;
}  // namespace

std::vector<QString> CreditLinesFromAnsi(const std::vector<uint8_t>& ansiText) {
  std::vector<QString> lines;
  if (ansiText.empty()) return lines;
  const QString text =
      QString::fromStdString(AnsiText::ToUtf8(std::string(ansiText.begin(), ansiText.end())));
  // Empty parts are kept, so blank lines hold their space and a text ending in CR LF yields one
  // last empty line.
  for (const QString& line : text.split(QStringLiteral("\r\n"))) lines.push_back(line);
  return lines;
}

COLORREF MixColor(COLORREF a, COLORREF b, double share) {
  int32_t ar = 0, ag = 0, ab = 0, br = 0, bg = 0, bb = 0;
  Utility::SplitRgb(a, ar, ag, ab);
  Utility::SplitRgb(b, br, bg, bb);
  auto channel = [share](int32_t x, int32_t y) {
    // From 200 to 100 with share 0.25 gives 175. A share outside 0 to 1 overshoots, so a negative
    // result is folded to its absolute value and a large one is cut at 255.
    return std::min(std::abs(RoundHalfEven(x + (y - x) * share)), 255);
  };
  return COLORREF(channel(ar, br) | channel(ag, bg) << 8 | channel(ab, bb) << 16);
}

CreditsScroller::CreditsScroller(std::vector<QString> lines, const QFont& font, int32_t width, int32_t height)
    : font_(font), metrics_(font), w_(width), h_(height), textTop_(height) {
  // The heights are measured from the fitted lines and share their indexes, so both lists must
  // stay the same length.
  lines_ = FitCreditFrames(std::move(lines), font_);
  heights_.reserve(lines_.size());
  for (const QString& line : lines_) heights_.push_back(TextHeight(line));
}

// A single line is as high as the font, whatever it holds.
int32_t CreditsScroller::TextHeight(const QString& text) const {
  return std::max(metrics_.height(), metrics_.size(Qt::TextSingleLine, text).height());
}

void CreditsScroller::DrawCredits(const LineDrawer& drawLine) {
  int32_t y = textTop_;
  int32_t lastTop = y;
  for (size_t i = 0; i < lines_.size(); ++i) {
    // A line outside the window is skipped but still advances y, or the lines below it would jump
    // up.
    if (kHighestTop < y && y < h_) drawLine(i, y);
    lastTop = y;
    y += heights_[i] + kLineGap;
  }
  // Only once the last line has gone out at the top does the text come in again below.
  if (lines_.empty() || lastTop <= kHighestTop) textTop_ = h_;
  // The step follows the restart, so a new round begins at h_ - 2; only the very first call starts
  // at h_, where the strict comparison draws nothing yet.
  textTop_ -= 2;
}

void CreditsScroller::DrawCredits(QPainter& painter) {
  painter.save();
  painter.setFont(font_);
  // With all three colours equal, the fade in DrawCreditLine has no visible effect.
  DrawCredits([&](size_t i, int32_t top) { DrawCreditLine(painter, lines_[i], kLeft, top, kYellow, kYellow, kYellow, 1.0); });
  painter.restore();
}

void CreditsScroller::DrawCreditLine(QPainter& painter, const QString& text, int32_t x, int32_t y, COLORREF top,
                                     COLORREF mid, COLORREF bottom, double fadeShare) const {
  // The depth in pixels of the fade zone at each edge. With height 361 and share 0.25 it is 90, so
  // a line at y = 45 is halfway from mid to bottom. A depth of 0 skips both mixes and their
  // division.
  const int32_t g = RoundHalfEven(h_ * fadeShare);
  COLORREF color = mid;
  if (y >= kHighestTop && y <= g && g != 0) color = MixColor(mid, bottom, double(g - y) / g);
  else if ((1 - fadeShare) * h_ <= y && y <= h_ && g != 0) color = MixColor(top, mid, double(h_ - y) / g);
  const int32_t bottomEdge = RoundHalfEven(double(y) + TextHeight(QStringLiteral("a")));
  const QRect box(x, y, std::max(w_ - x, 0), std::max(bottomEdge - y, 0));
  painter.setClipRect(box);
  painter.setPen(QColor(platform::RedOf(color), platform::GreenOf(color), platform::BlueOf(color)));
  painter.drawText(box, Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop, text);
  painter.setClipping(false);
}
