/*
 * Fills the host's two regions with the tool buttons, the colour images and the current tool's
 * picture, and paints the regions' edges. A button press ends in ToolButton_Click, which marks the
 * button, records the tool in the shared settings and has the options bar load it. The colour
 * clicks all take the same path: they change the shared foreground or background colour, redraw
 * the swatches from it, and then call RefreshColorPanel if it is set. The settings have to change
 * first, because the drawing reads them.
 */
#include "panels/tool_box/tool_box.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include "controls/tool_button.h"
#include "panels/tool_box/picture_box.h"
#include "panels/tool_box/tool_pictures.h"
#include "panels/tool_box/tool_table.h"
#include "panels/tool_box/upper_panel_host.h"
#include "panels/tool_options/options_bar.h"
#include "settings/app_settings.h"

namespace panels {

namespace {

QColor ColorOf(int32_t colorref) { return QColor(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF); }

}  // namespace

ToolBox::ToolBox(UpperPanelHost& host, OptionsBar& bar)
    : host_(host), bar_(bar), toolBox_(host.ToolBoxRegion()), toolBar_(host.ToolBarRegion()) {
  // One button every 24 pixels, each 21 high: button 2 sits at (360 + 720) / 15 = 72. buttons_ has
  // thirteen places, so kToolCount must not exceed that.
  for (int16_t k = 0; k < kToolCount; ++k) {
    auto* b = new controls::ToolButton(toolBox_);
    b->setGeometry(Tw(90), Tw(360 + 360 * k), Tw(375), Tw(315));
    // Dress draws the pictures at the button's current size, so the geometry has to be set before
    // this.
    ToolPictures::Dress(*b, ToolPictures::Load(QString::fromUtf8(ToolEntryOf(k).Picture)));
    b->setToolTip(QString::fromUtf8(ToolEntryOf(k).Tooltip));
    b->SetKeyTarget(host.KeyTarget());
    connect(b, &controls::ToolButton::Click, this, [this, k] { ToolButton_Click(k); });
    buttons_[size_t(k)] = b;
  }
  imgDefault_ = new PictureBox(toolBox_);
  imgDefault_->setGeometry(Tw(45), Tw(5040), 13, 13);
  // The pixmap is set directly and the backing image stays empty, so calling Refresh on this box
  // or the next would blank it.
  imgDefault_->setPixmap(ToolPictures::Load(QStringLiteral("DefaultColors")));
  imgDefault_->setToolTip(QStringLiteral("默认前景色和背景色(D)"));
  imgChange_ = new PictureBox(toolBox_);
  imgChange_->setGeometry(Tw(315), Tw(5040), 13, 13);
  imgChange_->setPixmap(ToolPictures::Load(QStringLiteral("SwapColors")));
  imgChange_->setToolTip(QStringLiteral("切换前景色和背景色(X)"));
  picBackColor_ = new PictureBox(toolBox_);
  picBackColor_->setGeometry(Tw(195), Tw(5460), 22, 22);
  picBackColor_->setToolTip(QStringLiteral("设置背景色"));
  // The foreground swatch lies over the background one.
  picForeColor_ = new PictureBox(toolBox_);
  picForeColor_->setGeometry(Tw(45), Tw(5295), 22, 22);
  picForeColor_->setToolTip(QStringLiteral("设置前景色"));
  imgTool_ = new QLabel(toolBar_);
  imgTool_->setGeometry(Tw(120), Tw(75), Tw(375), Tw(315));

  connect(imgDefault_, &PictureBox::Click, this, &ToolBox::DefaultColorsClick);
  connect(imgChange_, &PictureBox::Click, this, &ToolBox::SwapColorsClick);
  connect(picForeColor_, &PictureBox::Click, this, &ToolBox::ForeColorClick);
  connect(picBackColor_, &PictureBox::Click, this, &ToolBox::BackColorClick);
  toolBox_->installEventFilter(this);
  toolBar_->installEventFilter(this);
}

// All buttons are released before the index is checked, so at most one is ever selected and an
// index that names no tool leaves none selected.
void ToolBox::ToolButton_Click(int16_t index) {
  for (controls::ToolButton* b : buttons_) b->SetButtonState(controls::ToolButtonState::Normal);
  // An index that names no tool changes nothing and is not remembered.
  if (!IsToolId(index)) return;
  buttons_[size_t(index)]->SetButtonState(controls::ToolButtonState::Selected);
  AppSettings::LastSelectedTool = index;
  bar_.LoadTool(index);
  const ToolEntry& e = ToolEntryOf(index);
  // A tool without a picture or hint leaves the previous tool's on show.
  if (e.Picture) {
    pictureShown_ = QString::fromUtf8(e.Picture);
    imgTool_->setPixmap(ToolPictures::Load(pictureShown_));
  }
  if (e.Hint) {
    hint_ = QString::fromUtf8(e.Hint);
    host_.SetToolboxInfo(hint_);
  }
}

// Two frames of one pixel each, grey outside and white inside, leave 18 x 18 pixels (2 to 19) for
// the colour.
void ToolBox::DrawSwatch(PictureBox& box, int32_t color) {
  QImage img(22, 22, QImage::Format_RGB32);
  for (int i = 0; i < 22; ++i)
    for (int j = 0; j < 22; ++j) {
      const bool outer = i == 0 || j == 0 || i == 21 || j == 21;
      const bool inner = !outer && (i == 1 || j == 1 || i == 20 || j == 20);
      img.setPixel(i, j, outer ? qRgb(178, 178, 178) : inner ? qRgb(255, 255, 255) : ColorOf(color).rgb());
    }
  box.SetBacking(img);
}

// The result is 0 in every case, here and in DrawBackColor, and carries no information.
int32_t ToolBox::DrawForeColor() {
  DrawSwatch(*picForeColor_, AppSettings::SystemForeColor);
  return 0;
}

int32_t ToolBox::DrawBackColor() {
  DrawSwatch(*picBackColor_, AppSettings::SystemBackColor);
  return 0;
}

void ToolBox::ForeColorClick() {
  // The picker works on a copy, and the shared colour takes it over only when PickColor returns
  // true. The swatch and the colour panel are refreshed either way.
  COLORREF c = AppSettings::SystemForeColor;
  if (host_.PickColor(c, QStringLiteral("选择前景色"))) AppSettings::SystemForeColor = c;
  DrawForeColor();
  if (RefreshColorPanel) RefreshColorPanel(false);
}

void ToolBox::BackColorClick() {
  COLORREF c = AppSettings::SystemBackColor;
  if (host_.PickColor(c, QStringLiteral("选择背景色"))) AppSettings::SystemBackColor = c;
  DrawBackColor();
  if (RefreshColorPanel) RefreshColorPanel(false);
}

void ToolBox::SwapColorsClick() {
  // Both settings are exchanged before either swatch is drawn, so neither can show a half-finished
  // swap.
  std::swap(AppSettings::SystemForeColor, AppSettings::SystemBackColor);
  DrawBackColor();
  DrawForeColor();
  if (RefreshColorPanel) RefreshColorPanel(false);
}

void ToolBox::DefaultColorsClick() {
  AppSettings::SystemBackColor = 0xFFFFFF;
  AppSettings::SystemForeColor = 0;
  DrawBackColor();
  DrawForeColor();
  if (RefreshColorPanel) RefreshColorPanel(false);
}

// Draws the edges ahead of the widget's own painting. Returning false lets the paint event carry
// on to the widget, so whatever it paints itself lands on top of these lines.
bool ToolBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Paint || (watched != toolBox_ && watched != toolBar_)) return false;
  auto* w = static_cast<QWidget*>(watched);
  QPainter p(w);
  const int width = w->width(), height = w->height();
  if (watched == toolBox_) {
    p.setPen(QColor(73, 73, 73));
    p.drawLine(0, 0, 0, height - 1);
    p.setPen(QColor(51, 51, 51));
    p.drawLine(width - 1, 0, width - 1, height - 1);
    p.drawLine(0, height - 1, width, height - 1);
  } else {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The lines are drawn as long as the screen is wide and clipped at the bar's own edge; without
    // a screen the bar's width is used.
    const int screenWidth = screen ? screen->geometry().width() : width;
    p.setPen(QColor(250, 250, 250));
    p.drawLine(0, 0, screenWidth, 0);
    p.drawLine(0, 2, screenWidth, 2);
    p.setPen(QColor(73, 73, 73));
    p.drawLine(0, 1, screenWidth, 1);
    p.drawLine(0, 1, 0, height);
    p.drawLine(width - 1, 1, width - 1, height);
    p.setPen(QColor(240, 240, 240));
    // Starts at x = 1 so that the dark left edge drawn above keeps its lowest pixel.
    p.drawLine(1, height - 1, screenWidth, height - 1);
  }
  return false;
}

}  // namespace panels
