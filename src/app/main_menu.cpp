#include "app/main_menu.h"

#include <QAction>
#include <QImage>
#include <QPixmap>
#include <QMenu>
#include <QMenuBar>
#include <functional>

#include "app/main_menu_items.h"
#include "controls/menus/hook_menu.h"

namespace {

const MainMenuItems::Menu* FindSubmenu(const char* name) {
  for (const MainMenuItems::Menu& m : MainMenuItems::Submenus())
    if (std::string(m.Name) == name) return &m;
  return nullptr;
}

}  // namespace

MainMenu::MainMenu(QMenuBar* bar) : QObject(bar) {
  // Fills one menu; submenus are built where an item opens them.
  std::function<void(QMenu*, const MainMenuItems::Menu&)> fill = [&](QMenu* menu, const MainMenuItems::Menu& layout) {
    menus_[layout.Name] = menu;
    for (const MainMenuItems::Item& it : layout.Items) {
      QAction* action = nullptr;
      const QString caption = QString::fromUtf8(it.Caption);
      if (caption == QStringLiteral("-")) {
        action = menu->addSeparator();
      } else if (it.Submenu) {
        QMenu* sub = menu->addMenu(caption);
        action = sub->menuAction();
        if (const MainMenuItems::Menu* subSpec = FindSubmenu(it.Submenu)) fill(sub, *subSpec);
      } else {
        action = menu->addAction(caption);
        action->setCheckable(it.Checkable);
        action->setChecked(it.Checked);
      }
      action->setVisible(!it.Hidden);
      const std::string array = it.Array;
      const int16_t index = it.Index;
      if (!array.empty()) items_[{array, index}] = action;
      if (!it.Submenu && caption != QStringLiteral("-"))
        connect(action, &QAction::triggered, this, [this, array, index] { emit Clicked(QString::fromStdString(array), index); });
    }
  };
  for (const MainMenuItems::Menu& top : MainMenuItems::TopLevelMenus())
    fill(bar->addMenu(QString::fromUtf8(top.Caption)), top);
}

QAction* MainMenu::Item(const std::string& array, int16_t index) const {
  const auto it = items_.find({array, index});
  return it == items_.end() ? nullptr : it->second;
}

QMenu* MainMenu::Menu(const std::string& name) const {
  const auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

QString MainMenu::CaptionKey(const QString& caption) {
  const qsizetype tab = caption.indexOf(QLatin1Char('\t'));
  return tab < 0 ? caption : caption.left(tab);
}

void MainMenu::SetBitmap(QAction* item, const QImage& image) {
  // An image that could not be decoded files nothing: the item shows no icon.
  if (!item || image.isNull()) return;
  const QString key = CaptionKey(item->text());
  if (skin_) {
    // The skin files an icon under the caption as it stands and finds it by the text
    // before the tab: it is handed the caption without the shortcut text. Done before the
    // skin takes the menus over, as a caption set later makes its item a plain one.
    const QString full = item->text();
    item->setText(key);
    skin_->SetBitmap(item, image);
    item->setText(full);
  }
  if (iconsByCaption_.count(key)) return;
  iconsByCaption_[key] = QIcon(QPixmap::fromImage(image));
  // Every item of that caption draws the icon, as the skin looks icons up by text.
  for (const auto& [id, action] : items_)
    if (CaptionKey(action->text()) == key) ApplyIcon(action);
}

void MainMenu::SetCaption(QAction* item, const QString& caption) {
  if (!item) return;
  item->setText(caption);
  ApplyIcon(item);
}

void MainMenu::ApplyIcon(QAction* item) {
  const auto it = iconsByCaption_.find(CaptionKey(item->text()));
  item->setIcon(it == iconsByCaption_.end() ? QIcon() : it->second);
}
