#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include <QIcon>
#include <QObject>
#include <QString>

class QAction;
class QImage;
class QMenu;
class QMenuBar;
namespace controls {
class HookMenu;
}

// The main window's menus, built from the form's item table onto a menu bar. Items are
// reached by menu array and index. Icons are filed by caption, as the menu skin draws
// them: an item shows the icon filed under its caption up to the first tab, so an item
// whose caption changes shows the icon of its new caption, or none. With a skin
// attached, the skin gets every icon too and draws the items itself.
class MainMenu : public QObject {
  Q_OBJECT

 public:
  explicit MainMenu(QMenuBar* bar);

  // The item, or null; index -1 for an item of its own name.
  QAction* Item(const std::string& array, int16_t index = -1) const;
  // A menu of the bar or a submenu, by name ("FileMenu", "HistoryMenu"), or null.
  QMenu* Menu(const std::string& name) const;

  void AttachSkin(controls::HookMenu* skin) { skin_ = skin; }
  // Files the icon under the item's caption; a caption keeps the first icon filed. Icons
  // are filed before the skin attaches to the window.
  void SetBitmap(QAction* item, const QImage& image);
  void SetCaption(QAction* item, const QString& caption);
  // The text an icon is filed under: the caption up to its first tab.
  static QString CaptionKey(const QString& caption);

 signals:
  void Clicked(const QString& array, int16_t index);

 private:
  void ApplyIcon(QAction* item);

  std::map<std::pair<std::string, int16_t>, QAction*> items_;
  std::map<std::string, QMenu*> menus_;
  std::map<QString, QIcon> iconsByCaption_;
  controls::HookMenu* skin_ = nullptr;
};
