#include "dialogs/file_dialog_layout.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace CommonDialog {
namespace {

// The window frame: known once the window is up, until then the style's title bar
// stands in for it.
QMargins FrameMargins(const QWidget& window) {
  const QRect outer = window.frameGeometry(), inner = window.geometry();
  if (outer != inner)
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
  return {0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0};
}

}  // namespace

QRect FitIntoArea(QSize wanted, QSize minimum, QMargins frame, QRect area) {
  const QSize size = wanted.boundedTo(area.size().shrunkBy(frame)).expandedTo(minimum);
  const QSize outer = size.grownBy(frame);
  const int left = area.left() + std::max(0, (area.width() - outer.width()) / 2);
  const int top = area.top() + std::max(0, (area.height() - outer.height()) / 2);
  return {QPoint(left + frame.left(), top + frame.top()), size};
}

void FitToScreen(QWidget& window, QWidget* owner, QSize wanted) {
  QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
  if (!screen) {
    window.resize(wanted);
    return;
  }
  const QMargins frame = FrameMargins(window);
  const QRect client = FitIntoArea(wanted, window.minimumSizeHint(), frame, screen->availableGeometry());
  window.resize(client.size());
  // A window's position is that of its frame.
  window.move(client.topLeft() - QPoint(frame.left(), frame.top()));
}

}  // namespace CommonDialog
