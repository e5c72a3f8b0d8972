#include "image/ui/utility_window.h"

#include <QRect>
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

}  // namespace

void ToggleFullScreen(QWidget* window, bool restore) {
  if (!window) return;
  window = window->window();
  const QRect outer = window->frameGeometry();
  const QSize screen = window->screen() ? window->screen()->geometry().size() : QSize(1920, 1080);
  if (!restore) {
    platform::SettingsStore::Batch batch;
    SaveInt("Left", outer.left());
    SaveInt("Top", outer.top());
    SaveInt("Width", outer.width());
    SaveInt("Height", outer.height());
  }

  // Changing the frame flags re-creates the native window, which hides it.
  const bool visible = window->isVisible();
  window->setWindowFlag(Qt::FramelessWindowHint, !restore);
  if (visible) window->show();

  if (!restore) {
    window->setGeometry(0, 0, screen.width(), screen.height());
  } else {
    const QRect stored(ReadInt("Left", 0), ReadInt("Top", 0), ReadInt("Width", screen.width()),
                       ReadInt("Height", screen.height()));
    // The stored rectangle includes the frame; Qt sizes the inside.
    const QSize frameExtra = window->frameGeometry().size() - window->geometry().size();
    window->move(stored.topLeft());
    window->resize(stored.size() - frameExtra);
    window->update();
  }
}

void TrackMouseLeave(QWidget* widget) {
  platform::TrackMouseEvent(widget, platform::kTrackHover | platform::kTrackLeave, 400);
}

}  // namespace Utility
