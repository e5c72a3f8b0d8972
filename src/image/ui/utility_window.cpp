#include "image/ui/utility_window.h"

#include <QMargins>
#include <QRect>
#include <QVariant>
#include <algorithm>
#include <QScreen>
#include <QWidget>
#include <string>

#include "platform/settings_store.h"
#include "platform/ui/mouse_tracking.h"

namespace Utility {

namespace {

constexpr const char* kSection = "FormPos";

int ReadInt(const char* key, int defaultValue) {
  const std::string text = platform::SettingsStore::GetSetting(kSection, key, std::to_string(defaultValue));
  try {
    return std::stoi(text);
  } catch (...) {
    return defaultValue;
  }
}

void SaveInt(const char* key, int value) { platform::SettingsStore::SaveSetting(kSection, key, std::to_string(value)); }

// Whether the window was maximised when it went full screen, and its frame then.
constexpr const char* kFullScreenFromMaximized = "tlFullScreenFromMaximized";
constexpr const char* kFrameBeforeFullScreen = "tlFrameBeforeFullScreen";

// The rectangle moved and, where it must be, shrunk so that it lies on the screen's
// free area: the window's edges, bars and status strip stay in reach.
QRect OnScreen(const QRect& r, const QRect& area) {
  const QSize size = r.size().boundedTo(area.size());
  const int left = std::clamp(r.left(), area.left(), area.left() + area.width() - size.width());
  const int top = std::clamp(r.top(), area.top(), area.top() + area.height() - size.height());
  return QRect(QPoint(left, top), size);
}

// The frame's width on each side: how far the outside reaches beyond the inside.
QMargins FrameOf(const QWidget& window) {
  const QRect outer = window.frameGeometry(), inner = window.geometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                  outer.bottom() - inner.bottom());
}

}  // namespace

QRect InsideOfStoredRectangle(const QRect& storedOuter, const QMargins& frame, const QRect& area) {
  return OnScreen(storedOuter, area).marginsRemoved(frame);
}

void ToggleFullScreen(QWidget* window, bool restore) {
  if (!window) return;
  window = window->window();
  const QRect outer = window->frameGeometry();
  const QScreen* screen = window->screen();
  const QSize screenSize = screen ? screen->geometry().size() : QSize(1920, 1080);
  const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), screenSize);
  if (!restore) {
    platform::SettingsStore::Batch batch;
    SaveInt("Left", outer.left());
    SaveInt("Top", outer.top());
    SaveInt("Width", outer.width());
    SaveInt("Height", outer.height());
    // The window system may not have told the window of its maximised state yet (or
    // again, after an earlier round trip); a window that covers the free area is
    // maximised all the same.
    const bool maximized = (window->windowState() & Qt::WindowMaximized) || outer.size() == area.size();
    window->setProperty(kFullScreenFromMaximized, maximized);
    // The frame is known now; once the window is made again without one and back, the
    // window system tells it only later.
    window->setProperty(kFrameBeforeFullScreen, QVariant::fromValue(FrameOf(*window)));
  }

  // Changing the frame flags re-creates the native window, which hides it.
  const bool visible = window->isVisible();
  window->setWindowFlag(Qt::FramelessWindowHint, !restore);

  if (!restore) {
    // A maximised window would keep the size the platform gives it.
    window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
    if (visible) window->show();
    window->setGeometry(0, 0, screenSize.width(), screenSize.height());
    return;
  }
  const QRect stored(ReadInt("Left", 0), ReadInt("Top", 0), ReadInt("Width", screenSize.width()),
                     ReadInt("Height", screenSize.height()));
  // The stored rectangle is the outside; Qt places the inside.
  const QVariant before = window->property(kFrameBeforeFullScreen);
  const QMargins frame = before.isValid() ? before.value<QMargins>() : FrameOf(*window);
  // Placed first in any case: a window made anew may still ask the window manager for
  // the size it had, and a full-screen size asked for after the maximise undoes it.
  window->setGeometry(InsideOfStoredRectangle(stored, frame, area));
  if (window->property(kFullScreenFromMaximized).toBool()) {
    window->setProperty(kFullScreenFromMaximized, false);
    if (visible) window->showMaximized();
    return;
  }
  if (visible) window->show();
  window->update();
}

void TrackMouseLeave(QWidget* widget) {
  platform::TrackMouseEvent(widget, platform::kTrackHover | platform::kTrackLeave, 400);
}

}  // namespace Utility
