#include "platform/ui/stored_window_place.h"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "base/pixel_math.h"

namespace platform::WindowPlace {

namespace {

// Farther than any desktop reaches; beyond it a stored value is taken as damaged.
constexpr double kFarthestPixel = 1 << 20;

// A plain decimal number with optional sign and fraction, as a stored Single reads.
std::optional<double> ParseDecimal(const std::string& text) {
  size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  while (n > i && text[n - 1] == ' ') --n;
  if (i == n) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  double value = 0, scale = 1;
  bool digits = false, point = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (point) value += (c - '0') * (scale /= 10);
      else value = value * 10 + (c - '0');
      if (value > 1e15) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

std::optional<int32_t> PixelsFromTwipsText(const std::string& text) {
  const std::optional<double> twips = ParseDecimal(text);
  if (!twips) return std::nullopt;
  const double pixels = *twips / kTwipsPerPixel;
  if (!(std::fabs(pixels) <= kFarthestPixel)) return std::nullopt;
  return RoundHalfEven(pixels);
}

std::string TwipsText(int32_t pixels) { return std::to_string(int64_t(pixels) * kTwipsPerPixel); }

void PlaceWindow(QWidget& window, std::optional<int32_t> left, std::optional<int32_t> top) {
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect whole = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
  const QRect room = screen ? screen->availableGeometry() : whole;
  int64_t x = left ? *left : whole.left() + (whole.width() - window.width()) / 2;
  int64_t y = top ? *top : whole.top() + (whole.height() - window.height()) / 2;
  // The stored place is the outer corner (frame and title bar included), the edge the
  // window's x() and y() report when it is stored again. A window with a native window
  // takes move() as the place of its inside until the window manager has framed it,
  // which happens only once it shows: it would open a title bar higher each time. So
  // the native window is asked for its frame's place as well. Making it first gives
  // the frame's size where the platform knows it before showing.
  window.winId();
  QWindow* handle = window.windowHandle();
  const QMargins frame = handle ? handle->frameMargins() : QMargins();
  const int64_t outerWidth = window.width() + frame.left() + frame.right();
  const int64_t outerHeight = window.height() + frame.top() + frame.bottom();
  // A window larger than the screen keeps its top-left corner (and the title bar) on it.
  x = std::clamp<int64_t>(x, room.left(), std::max<int64_t>(room.left(), room.right() + 1 - outerWidth));
  y = std::clamp<int64_t>(y, room.top(), std::max<int64_t>(room.top(), room.bottom() + 1 - outerHeight));
  window.move(int(x), int(y));
  if (handle) handle->setFramePosition(QPoint(int(x), int(y)));
}

}  // namespace platform::WindowPlace
