/*
 * Shows the shared swatch list as a scrollable picture and lets the user pick, load, save and
 * replace swatches. Mouse presses go through HitTest to a list index, which becomes the selection
 * and the new foreground colour. Menu choices change the view or the list, then lay the grid out
 * and draw it. The order matters: drawing and hit testing both read the grid_ left by the last
 * layout, along with cellSize_ and the view style, so a change to any of these needs
 * LayoutSwatchGrid before DrawSwatchGrid.
 */
#include "panels/swatches/swatch_panel.h"

#include <QCursor>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include "color/colour_sets.h"
#include "controls/cool_tabs.h"
#include "image/utility_swatches.h"
#include "panels/swatches/swatch_file.h"
#include "panels/tool_box/picture_box.h"
#include "panels/tool_box/tool_pictures.h"
#include "panels/tool_box/upper_panel_host.h"
#include "platform/message_box.h"
#include "settings/app_settings.h"

namespace panels {

using namespace AppSettings;

namespace {

// Has to equal the area height in the layout arithmetic, or the number of rows worked out there
// would not fit the picture drawn here.
constexpr int kHeight = 127;
constexpr int kExclamationIcon = 103;
constexpr const char* kDamagedFileMessage = "不能载入色板,文件已损坏或不是色板文件:";
constexpr const char* kSaveFailedMessage = "不能存储色板,无法写入文件:";

// The last part of a path, for the messages.
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A COLORREF keeps red in its lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
QColor ColorOf(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

const char* const SwatchPanel::kOpenSwatchFilter = "色板|*.Swa;*.swa;*.SWA";
const char* const SwatchPanel::kSaveSwatchFilter = "色板|*.Swa";

// Builds the widgets and the menu but neither lays out nor draws the grid; the first picture comes
// from a later call such as TabClick(1).
SwatchPanel::SwatchPanel(UpperPanelHost& host) : host_(host), page_(host.SwatchPage()) {
  palette_ = new PictureBox(page_);
  palette_->setCursor(QCursor(ToolPictures::Load(QStringLiteral("EyedropperPointer")), 1, 30));
  scroll_ = new QScrollBar(Qt::Vertical, page_);
  cellSize_ = SwatchLayout::CellSizeOf(SwatchViewStyle);
  connect(palette_, &PictureBox::MouseDown, this, [this](Qt::MouseButton b, double x, double y) {
    if (b == Qt::LeftButton) Pick(x, y);
  });
  connect(palette_, &PictureBox::MouseMove, this, [this](Qt::MouseButtons b, double x, double y) {
    // Moves without a button arrive only because PictureBox switches mouse tracking on; a drag
    // leaves the tip as it is.
    if (b == Qt::NoButton) palette_->setToolTip(TipAt(x, y));
  });
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) {
    grid_.ScrollValue = v;
    // The scroll bar also reports changes made by LayoutSwatchGrid. Those are stored but not
    // drawn, since the caller draws once when the layout is complete.
    if (!laying_) DrawSwatchGrid();
  });

  menu_ = new QMenu(QStringLiteral("色板"), page_);
  static const char* const views[] = {"小缩略图", "大缩略图", "小列表", "大列表"};
  for (int k = 0; k < 4; ++k) {
    viewItems_[size_t(k)] = menu_->addAction(QString::fromUtf8(views[k]));
    viewItems_[size_t(k)]->setCheckable(true);
    connect(viewItems_[size_t(k)], &QAction::triggered, this, [this, k] { MenuClick(k); });
  }
  menu_->addSeparator();
  static const char* const lists[] = {"复位色板", "载入色板", "存储色板", "替换色板"};
  // These entries get the numbers 5 to 8 and the sets below 10 to 18. MenuClick decodes the same
  // ranges, so a new entry has to be added in both places.
  for (int k = 0; k < 4; ++k)
    connect(menu_->addAction(QString::fromUtf8(lists[k])), &QAction::triggered, this, [this, k] { MenuClick(5 + k); });
  menu_->addSeparator();
  for (int k = 0; k < 9; ++k)
    connect(menu_->addAction(QString::fromUtf8(ColorTables::ColourSetMenu[k].Caption)), &QAction::triggered, this,
            [this, k] { MenuClick(10 + k); });
  // The view style is a shared setting, so the check marks are taken from it afresh each time the
  // menu opens.
  connect(menu_, &QMenu::aboutToShow, this, [this] {
    for (int k = 0; k < 4; ++k) viewItems_[size_t(k)]->setChecked(k == SwatchViewStyle);
  });

  if (controls::CoolTabs* tabs = host.ColorTabs()) {
    connect(tabs, &controls::CoolTabs::TabClick, this, &SwatchPanel::TabClick);
    connect(tabs, &controls::CoolTabs::PopUpClick, this, &SwatchPanel::PopUpClick);
  }
}

int32_t SwatchPanel::AreaWidth() const { return host_.PanelWidth() - 17; }

// Places the widgets and works out grid_, but paints nothing: the old picture stays until
// DrawSwatchGrid runs.
void SwatchPanel::LayoutSwatchGrid(bool keepSelection) {
  const int32_t w = AreaWidth();
  palette_->setGeometry(0, 0, w, kHeight);
  scroll_->setGeometry(w, 0, 15, kHeight);
  grid_ = SwatchLayout::Layout(SwatchViewStyle, cellSize_, w, SwatchCount, selected_, keepSelection);
  laying_ = true;
  scroll_->setEnabled(grid_.ScrollEnabled);
  scroll_->setRange(0, grid_.ScrollMax);
  scroll_->setValue(grid_.ScrollValue);
  laying_ = false;
}

void SwatchPanel::DrawSwatchGrid() {
  const int32_t w = AreaWidth(), c = cellSize_, s = grid_.ScrollValue;
  // An image of zero width would be null and could not be painted on, hence the minimum of one
  // pixel.
  QImage img(std::max(w, 1), kHeight, QImage::Format_RGB32);
  img.fill(QColor(236, 233, 216));
  QPainter p(&img);
  // SwatchCount may be larger than the vector, so the smaller of the two bounds both loops below.
  const int32_t count = std::min<int32_t>(SwatchCount, int32_t(SwatchColors.size()));
  // Box corners are inclusive; lines stop short of their second point.
  auto box = [&p](int x0, int y0, int x1, int y1, const QColor& color) { p.fillRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1, color); };
  auto outline = [&p](int x0, int y0, int x1, int y1, const QColor& color) {
    p.setPen(color);
    p.drawRect(x0, y0, x1 - x0, y1 - y0);
  };
  // QPainter paints both end points, so the second is pulled back one pixel towards the first: a
  // line from x = 0 to 12 covers 0 to 11. The signs make this work in either direction.
  auto line = [&p](int x0, int y0, int x1, int y1, const QColor& color) {
    p.setPen(color);
    if (x0 == x1 && y0 == y1) return;
    p.drawLine(x0, y0, x1 - (x1 > x0) + (x1 < x0), y1 - (y1 > y0) + (y1 < y0));
  };
  if (SwatchLayout::IsListView(SwatchViewStyle)) {
    const int h = QFontMetrics(page_->font()).height();
    // The loop runs one row past the visible ones. With 20-pixel rows Rows is 7, and row 7 starts
    // at y = 140, below the 127-pixel image, where it is clipped.
    for (int32_t i = s; i <= std::min(count - 1, s + grid_.Rows); ++i) {
      const int r = i - s;
      if (i == selected_) {
        box(1, r * c + 1, w - 19, (r + 1) * c - 1, QColor(180, 217, 255));
        outline(0, r * c, w - 18, (r + 1) * c, QColor(36, 105, 191));
      } else {
        // The bottom line of one row lies on the top pixels of the next. As rows are drawn
        // downwards, the frame of a selected row covers the line left by the row above.
        line(0, (r + 1) * c, w - 17, (r + 1) * c, QColor(211, 211, 211));
        line(w - 18, r * c + 1, w - 18, (r + 1) * c, QColor(211, 211, 211));
      }
      box(4, r * c + 3, c - 3, (r + 1) * c - 3, ColorOf(SwatchColors[size_t(i)]));
      outline(3, r * c + 2, c - 2, (r + 1) * c - 2, Qt::black);
      p.setPen(Qt::black);
      // drawText takes the baseline, so the ascent is added to the centred top edge. A swatch
      // without a name gets empty text.
      p.drawText(c + 10, r * c + (c - h) / 2 + QFontMetrics(page_->font()).ascent(),
                 QString::fromStdString(i < int32_t(SwatchNames.size()) ? SwatchNames[size_t(i)] : std::string()));
    }
  } else {
    const int32_t n = grid_.PerRow, first = s * n;
    for (int32_t i = first; i <= std::min(count - 1, first + grid_.Rows * n); ++i) {
      const int r = (i - first) / n, k = (i - first) % n;
      box(k * c, r * c, (k + 1) * c - 2, (r + 1) * c - 2, ColorOf(SwatchColors[size_t(i)]));
      line(k * c, (r + 1) * c - 1, (k + 1) * c, (r + 1) * c - 1, Qt::black);
      // Runs upwards from the cell's lower right corner. With 12-pixel cells the first cell has
      // its colour in pixels 0 to 10, and this line and the one before it fill column 11 and row
      // 11.
      line((k + 1) * c - 1, (r + 1) * c - 1, (k + 1) * c - 1, r * c - 1, Qt::black);
    }
    // Cells draw only their lower and right edges, so the top edge of the grid is added last, over
    // the first row.
    line(0, 0, w, 0, Qt::black);
  }
  p.end();
  palette_->SetBacking(img);
}

// A press that hits no swatch clears the selection and leaves the foreground colour alone. The
// coordinates are floored rather than cut, so -0.5 becomes -1 and not the first pixel.
void SwatchPanel::Pick(double x, double y) {
  const int32_t index = SwatchLayout::HitTest(grid_, SwatchViewStyle, cellSize_, SwatchCount, int32_t(std::floor(x)),
                                              int32_t(std::floor(y)));
  selected_ = index;
  DrawSwatchGrid();
  if (index >= 0 && size_t(index) < SwatchColors.size()) {
    SystemForeColor = SwatchColors[size_t(index)];
    if (DrawForeColor) DrawForeColor();
  }
  if (scroll_->isEnabled()) scroll_->setFocus();
}

QString SwatchPanel::TipAt(double x, double y) const {
  const int32_t index = SwatchLayout::HitTest(grid_, SwatchViewStyle, cellSize_, SwatchCount, int32_t(std::floor(x)),
                                              int32_t(std::floor(y)));
  if (index < 0 || size_t(index) >= SwatchNames.size()) return QString();
  return QString::fromStdString(SwatchNames[size_t(index)]);
}

// Yes puts the set in place of the list, Cancel adds it after the list, and any other answer
// changes nothing. setIndex is not checked here; MenuClick passes 0 to 8.
void SwatchPanel::AskAndApply(const std::string& question, int setIndex) {
  const ColorTables::ColourSet& set = ColorTables::ColourSetMenu[setIndex];
  const int32_t answer = MessageBox::ShowMessageBox(question, 0x30, "", 4, kExclamationIcon, "");
  if (answer == MessageBox::IdYes) {
    Utility::SetColorPatch(*set.Colors, *set.Names, true);
    // The old selection may lie past the new list's end.
    selected_ = -1;
  } else if (answer == MessageBox::IdCancel) {
    Utility::SetColorPatch(*set.Colors, *set.Names, false);
  } else {
    return;
  }
  ShowNewList();
}

void SwatchPanel::ShowNewList() {
  LayoutSwatchGrid(false);
  DrawSwatchGrid();
}

void SwatchPanel::MenuClick(int index) {
  if (index >= 0 && index <= 3) {
    // Qt toggles a checkable action before it reports the click, so choosing the current view
    // would uncheck it; this loop sets all four marks again.
    for (int k = 0; k < 4; ++k) viewItems_[size_t(k)]->setChecked(k == index);
    // Cell size and view style have to change together and before the layout, which uses both.
    cellSize_ = SwatchLayout::CellSizeOf(index);
    SwatchViewStyle = index;
    LayoutSwatchGrid(true);
    DrawSwatchGrid();
  } else if (index == 5) {
    AskAndApply("要用默认颜色替代当前色板吗?", 0);
  } else if (index == 6) {
    LoadFromDialog(false);
  } else if (index == 7) {
    SaveFromDialog();
  } else if (index == 8) {
    LoadFromDialog(true);
  } else if (index >= 10 && index <= 18) {
    AskAndApply(std::string("是否用") + ColorTables::ColourSetMenu[index - 10].Caption + "中的色板替换当前的色板？",
                index - 10);
  }
}

void SwatchPanel::TabClick(int16_t index) {
  if (index == 1) {
    host_.SwatchPage()->move(0, 18);
    host_.SwatchPage()->show();
    host_.ColorPage()->hide();
    // Only Pick sets a selection, and it draws the grid straight after, so with a selection a
    // picture already exists.
    if (selected_ < 0) {
      LayoutSwatchGrid(true);
      DrawSwatchGrid();
    }
  } else if (index == 0) {
    host_.ColorPage()->move(0, 18);
    host_.ColorPage()->show();
    host_.SwatchPage()->hide();
    if (RefreshColorPanel) RefreshColorPanel(false);
  }
  LastSelectedTabTwo = index;
}

// Index 0 opens the colour menu through its callback, if one is set; every other index opens the
// swatch menu at the pointer.
void SwatchPanel::PopUpClick(int16_t index) {
  if (index == 0) {
    if (PopUpColorMenu) PopUpColorMenu();
  } else {
    menu_->popup(QCursor::pos());
  }
}

// Changes the list but does not redraw. TakeSwatchFile adds that step through ShowNewList, and
// other callers have to do it themselves.
bool SwatchPanel::LoadSwatchFile(const std::string& fileName, bool replace) {
  SwatchFile::List list;
  if (!SwatchFile::Load(fileName, list)) return false;
  Utility::SetColorPatch(list.Colors, list.Names, replace);
  // The old selection may lie past the new list's end.
  if (replace) selected_ = -1;
  return true;
}

void SwatchPanel::TakeSwatchFile(const std::string& fileName, bool replace) {
  if (LoadSwatchFile(fileName, replace)) ShowNewList();
  else MessageBox::ShowMessageBox(kDamagedFileMessage + FileNameOf(fileName), 16, "", 5, 0, "");
}

void SwatchPanel::LoadFromDialog(bool replace) {
  const QString title = replace ? QStringLiteral("替换色板") : QStringLiteral("载入色板");
  const std::string file = host_.ChooseOpenFile(QString::fromUtf8(kOpenSwatchFilter), title);
  if (!file.empty()) TakeSwatchFile(file, replace);
}

void SwatchPanel::SaveFromDialog() {
  const std::string file = host_.ChooseSaveFile(QString::fromUtf8(kSaveSwatchFilter), QStringLiteral("存储色板"));
  if (!file.empty() && !SaveSwatchFile(file))
    MessageBox::ShowMessageBox(kSaveFailedMessage + FileNameOf(file), 16, "", 5, 0, "");
}

bool SwatchPanel::SaveSwatchFile(const std::string& fileName) const {
  SwatchFile::List list;
  // A negative count is treated as zero, and each vector is cut to its own length so that no
  // iterator passes its end. With a count of 5, 3 colours and 5 names, Format then writes 3
  // swatches.
  const size_t n = size_t(std::max(SwatchCount, 0));
  list.Colors.assign(SwatchColors.begin(), SwatchColors.begin() + std::min(n, SwatchColors.size()));
  list.Names.assign(SwatchNames.begin(), SwatchNames.begin() + std::min(n, SwatchNames.size()));
  return SwatchFile::Save(fileName, list);
}

}  // namespace panels
