/*
 * Builds the info page at fixed positions and lets both colour read-outs share one model menu.
 * Releasing the mouse on a read-out's icon reaches eventFilter, which has ColorModeClick note the
 * read-out in selector_ and open the menu. The item picked then calls ColorSpaceClick, which
 * changes that read-out's captions and stores the model in AppSettings, where the next
 * ColorModeClick finds it. Values arrive separately through SetLabel.
 */
#include "panels/info/info_panel.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>

#include "panels/info/info_labels.h"
#include "panels/side_panel/panel_pictures.h"
#include "settings/app_settings.h"

namespace panels {

namespace {

// 15 twips make one pixel, so 255 becomes 17; a remainder would be dropped.
constexpr int Px(int twips) { return twips / 15; }

QLabel* Label(QWidget* parent, const char* text, int xTwips, int yTwips) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->move(Px(xTwips), Px(yTwips));
  l->setAttribute(Qt::WA_TranslucentBackground);
  l->adjustSize();
  return l;
}

}  // namespace

InfoPanel::InfoPanel(QWidget* parent) : QWidget(parent) {
  // A child widget paints the palette's Window colour set below only with auto-fill on.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xEC, 0xE9, 0xD8));
  setPalette(pal);

  static const int ys[4] = {30, 255, 480, 705};
  static const char* const one[4] = {"R:", "G:", "B:", "A:"};
  static const char* const two[4] = {"C:", "M:", "Y:", "K:"};
  for (size_t i = 0; i < 4; ++i) {
    readouts_[0][i] = Label(this, one[i], 300, ys[i]);
    readouts_[1][i] = Label(this, two[i], 1845, ys[i]);
  }
  position_[0] = Label(this, "X:", 300, 1020);
  position_[1] = Label(this, "Y:", 300, 1230);
  position_[2] = Label(this, "W:", 1845, 1020);
  position_[3] = Label(this, "H:", 1845, 1230);
  documentSize_ = Label(this, "文档:", 120, 1545);
  toolboxInfo_ = Label(this, "绘制矩形选区或移动选区外框，要用附加选项，使用Shift,Alt和Ctrl键。", 45, 1845);
  toolboxInfo_->setWordWrap(true);
  // Replaces the one-line size that Label gave it with a fixed box of 200 by 36 pixels, in which
  // the hint wraps.
  toolboxInfo_->setGeometry(Px(45), Px(1845), Px(3000), Px(540));
  toolboxInfo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  const int iconX[2] = {60, 1605}, iconY[2] = {300, 330};
  for (size_t i = 0; i < 2; ++i) {
    auto* icon = new QLabel(this);
    icon->setPixmap(ColorModeIcon());
    icon->setGeometry(Px(iconX[i]), Px(iconY[i]), 14, 14);
    icon->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal, so the panel watches the icon's events itself.
    icon->installEventFilter(this);
    colorMode_[i] = icon;
  }

  menu_ = new QMenu(QStringLiteral("颜色空间"), this);
  for (int32_t m = 0; m < info::kModelCount; ++m) {
    QAction* a = menu_->addAction(QString::fromUtf8(info::ModelMenuText(m)));
    a->setCheckable(true);
    // The model is captured by value, but selector_ is read when the item fires, so the choice
    // goes to the read-out whose icon was used last.
    connect(a, &QAction::triggered, this, [this, m] { ColorSpaceClick(selector_, m); });
    items_[size_t(m)] = a;
  }
}

void InfoPanel::ColorSpaceClick(int32_t readout, int32_t model) {
  if (model < 0 || model >= info::kModelCount) return;
  selector_ = readout == 0 ? 0 : 1;
  // The items are in no exclusive group and a checkable action toggles itself when clicked.
  // Setting them all keeps exactly one checked, even when the current model is picked again.
  for (int32_t m = 0; m < info::kModelCount; ++m) items_[size_t(m)]->setChecked(m == model);
  const auto set = info::LabelSet(model);
  for (size_t i = 0; i < 4; ++i) {
    QLabel* l = readouts_[size_t(selector_)][i];
    l->setVisible(set[i].has_value());
    if (set[i]) {
      l->setText(QString::fromStdString(*set[i]));
      l->adjustSize();
    }
  }
  (selector_ == 0 ? AppSettings::SelectedModeOne : AppSettings::SelectedModeTwo) = model;
}

void InfoPanel::ColorModeClick(int32_t readout, bool popUp) {
  selector_ = readout == 0 ? 0 : 1;
  const int32_t model = selector_ == 0 ? AppSettings::SelectedModeOne : AppSettings::SelectedModeTwo;
  // The marks may still show the other read-out's model, so they are set anew from the stored one.
  for (int32_t m = 0; m < info::kModelCount; ++m) items_[size_t(m)]->setChecked(m == model);
  if (popUp) menu_->popup(QCursor::pos());
}

void InfoPanel::SetLabel(int32_t group, int32_t index, const std::string& text) {
  QLabel* l = nullptr;
  if ((group == 0 || group == 1) && index >= 0 && index < 4) l = readouts_[size_t(group)][size_t(index)];
  // Groups 2 to 5 each name a single label and ignore index: group 4 is position_[2], the W label.
  // A group or index out of range leaves the pointer null and changes nothing.
  if (group >= 2 && group <= 5) l = position_[size_t(group - 2)];
  if (!l) return;
  l->setText(QString::fromStdString(text));
  // No layout sizes these labels, so a longer text would be cut off without this.
  l->adjustSize();
}

bool InfoPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease)
    for (size_t i = 0; i < 2; ++i)
      if (watched == colorMode_[i]) ColorModeClick(int32_t(i));
  // The release is not consumed; the icon still gets it.
  return QWidget::eventFilter(watched, event);
}

void InfoPanel::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // The separators: etched lines between and under the read-outs, under the position
  // block and above the hint.
  QPainter p(this);
  // A dark line with a white one just below looks engraved: Px(975) puts them at rows 65 and 66.
  // The vertical pair ends at row 64, right above. Widths are read at each paint, so the lines
  // follow a resize.
  auto etchedH = [&](int y) {
    p.setPen(QColor(172, 168, 153));
    p.drawLine(4, y, width() - 5, y);
    p.setPen(Qt::white);
    p.drawLine(4, y + 1, width() - 5, y + 1);
  };
  p.setPen(QColor(172, 168, 153));
  p.drawLine(width() / 2 - 2, 2, width() / 2 - 2, Px(960));
  p.setPen(Qt::white);
  p.drawLine(width() / 2 - 1, 2, width() / 2 - 1, Px(960));
  etchedH(Px(975));
  etchedH(Px(1470));
  etchedH(Px(1800));
}

}  // namespace panels
