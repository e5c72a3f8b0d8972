#include "image/ui/utility_window.h"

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

// Whether the window was maximised when it went full screen.
constexpr const char* kFullScreenFromMaximized = "tlFullScreenFromMaximized";

// The rectangle moved and, where it must be, shrunk so that it lies on the screen's
// free area: the window's edges, bars and status strip stay in reach.
QRect OnScreen(const QRect& r, const QRect& area) {
  const QSize size = r.size().boundedTo(area.size());
  const int left = std::clamp(r.left(), area.left(), area.left() + area.width() - size.width());
  const int top = std::clamp(r.top(), area.top(), area.top() + area.height() - size.height());
  return QRect(QPoint(left, top), size);
}

}  // namespace

void ToggleFullScreen(QWidget* window, bool restore) {
  if (!window) return;
  window = window->window();
  const QRect outer = window->frameGeometry();
  const QScreen* screen = window->screen();
  const QSize screenSize = screen ? screen->geometry().size() : QSize(1920, 1080);
  if (!restore) {
    platform::SettingsStore::Batch batch;
    SaveInt("Left", outer.left());
    SaveInt("Top", outer.top());
    SaveInt("Width", outer.width());
    SaveInt("Height", outer.height());
    window->setProperty(kFullScreenFromMaximized, bool(window->windowState() & Qt::WindowMaximized));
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
  if (window->property(kFullScreenFromMaximized).toBool()) {
    window->setProperty(kFullScreenFromMaximized, false);
    if (visible) window->showMaximized();
    return;
  }
  if (visible) window->show();
  const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), screenSize);
  const QRect stored = OnScreen(QRect(ReadInt("Left", 0), ReadInt("Top", 0), ReadInt("Width", screenSize.width()),
                                      ReadInt("Height", screenSize.height())),
                                area);
  // The stored rectangle includes the frame; Qt sizes the inside.
  const QSize frameExtra = window->frameGeometry().size() - window->geometry().size();
  window->move(stored.topLeft());
  window->resize(stored.size() - frameExtra);
  window->update();
}

void TrackMouseLeave(QWidget* widget) {
  platform::TrackMouseEvent(widget, platform::kTrackHover | platform::kTrackLeave, 400);
}

}  // namespace Utility
