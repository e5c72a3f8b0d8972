/*
 * Builds a four-page settings dialog that works directly on the shared AppSettings fields. The
 * constructor takes a snapshot of them, creates the widgets and then loads the current values into
 * them. List and colour handlers write to the fields as the user acts, while number and check
 * boxes are read only in accept(), which then refreshes whatever depends on the settings. The
 * loading_ flag keeps list handlers quiet while code, not the user, sets a list's row.
 */
#include "dialogs/preferences_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <optional>

#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "dialogs/preferences_services.h"
#include "image/utility_drawing.h"
#include "platform/dc.h"
#include "settings/app_settings.h"
#include "view/canvas.h"

namespace Preferences {

// A COLORREF keeps red in its low byte, the reverse of Qt's 0xRRGGBB, so the parts are taken out
// one by one: 0xD8E9EC becomes red 0xEC, green 0xE9, blue 0xD8.
QColor ColorOf(COLORREF c) { return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)); }

// A box filled with one colour; a click asks for another.
class ColorBox : public QWidget {
 public:
  // The box does not change its own colour on a click; the callback decides and calls SetColor.
  ColorBox(QWidget* parent, const QString& tip, std::function<void()> clicked)
      : QWidget(parent), clicked_(std::move(clicked)) {
    setToolTip(tip);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(20, 20);
  }
  COLORREF Color() const { return color_; }
  void SetColor(COLORREF c) {
    color_ = c;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // A disabled box is painted in the dialog's background colour but keeps color_, so the colour
    // shows again once it is enabled.
    p.fillRect(rect(), isEnabled() ? ColorOf(color_) : QColor(0xEC, 0xE9, 0xD8));
    p.setPen(QColor(0x80, 0x80, 0x80));
    // With a one pixel pen drawRect reaches one pixel past the rectangle's width and height, so
    // both are cut by one to keep the right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The release must still be inside the box, so a press can be called off by dragging away.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && clicked_) clicked_();
  }

 private:
  COLORREF color_ = 0;
  std::function<void()> clicked_;
};

}  // namespace Preferences

namespace {

// In COLORREF order, so a light blue: red 0x33, green 0x99, blue 0xFF.
constexpr COLORREF kRowShown = 0xFF9933;
const QString kGridCaption = QStringLiteral("选择透明网格颜色");

QLabel* Text(QWidget* parent, const char* text, int x, int y, bool red = false) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->move(x, y);
  if (red) l->setStyleSheet(QStringLiteral("color: red"));
  l->adjustSize();
  return l;
}

QGroupBox* Group(QWidget* parent, const char* title, int x, int y, int w, int h) {
  auto* g = new QGroupBox(QString::fromUtf8(title), parent);
  g->setGeometry(x, y, w, h);
  // The title stands on the frame line, over a gap in it.
  g->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid #d0d0bf; margin-top: 7px; }"
                                  "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }"));
  return g;
}

// An empty string becomes a separator, which takes up a row number like any other row; the indexes
// stored in the settings count it.
controls::XpCombox* List(QWidget* parent, int x, int y, int w, std::initializer_list<const char*> rows) {
  auto* l = new controls::XpCombox(parent);
  l->SetFont(controls::XpCombox::HostFont());
  l->setGeometry(x, y, w, 20);
  for (const char* r : rows) {
    if (*r) l->AddItem(QString::fromUtf8(r));
    else l->AddItem(QString(), 0, std::nullopt, 0, 0xFFFFFF, -1);  // a separator
  }
  return l;
}

QCheckBox* Check(QWidget* parent, const char* text, int x, int y) {
  auto* c = new QCheckBox(QString::fromUtf8(text), parent);
  c->move(x, y);
  c->adjustSize();
  return c;
}

}  // namespace

// The snapshot is taken in the initialiser list, before any widget exists whose handler could
// change a setting. Load() comes after BuildPages() because it fills the widgets made there.
FrmSetting::FrmSetting(int32_t item, PreferencesServices& services, QWidget* parent)
    : QDialog(parent), item_(item), services_(services), kept_(Preferences::Take()) {
  setWindowTitle(QStringLiteral("设置"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  setAttribute(Qt::WA_DeleteOnClose, false);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Preferences::ColorOf(0xD8E9EC));
  setPalette(pal);
  setFixedSize(494, 278);
  BuildPages();
  Load();
}

void FrmSetting::BuildPages() {
  leftBar_ = new QWidget(this);
  leftBar_->setGeometry(9, 15, 100, 253);
  leftBar_->setAutoFillBackground(true);
  QPalette white = leftBar_->palette();
  white.setColor(QPalette::Window, Qt::white);
  leftBar_->setPalette(white);
  // The filter draws the bar's border, and on the row labels below it turns clicks into page
  // changes.
  leftBar_->installEventFilter(this);
  static const char* const names[4] = {" 常规", " 界面", " 文件处理", " 杂项"};
  for (size_t i = 0; i < 4; ++i) {
    auto* l = new QLabel(QString::fromUtf8(names[i]), leftBar_);
    // Row i starts at 1 + 20 * i, so the third is at y 41. The inset of one pixel and the width of
    // 98 in a bar of 100 leave the border uncovered.
    l->setGeometry(1, 1 + int(i) * 20, 98, 20);
    l->setAutoFillBackground(true);
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(this);
    optionName_[i] = l;
  }
  cmdOk_ = new QPushButton(QStringLiteral("确认"), this);
  cmdOk_->setGeometry(408, 12, 75, 23);
  cmdOk_->setDefault(true);
  cmdCancel_ = new QPushButton(QStringLiteral("取消"), this);
  cmdCancel_->setGeometry(408, 44, 75, 23);
  connect(cmdOk_, &QPushButton::clicked, this, &FrmSetting::accept);
  connect(cmdCancel_, &QPushButton::clicked, this, [this] {
    // Restoring belongs to this button alone; placed in reject() it would also run for Esc, which
    // is meant to leave the live changes in place.
    Preferences::Restore(kept_);
    reject();
  });

  for (size_t i = 0; i < 4; ++i) {
    pages_[i] = new QWidget(this);
    pages_[i]->setGeometry(114, 0, 290, 278);
    pages_[i]->hide();
  }

  // ---- 常规 ----
  QGroupBox* g = Group(pages_[0], "选项", 4, 10, 284, 150);
  static const char* const numberLabels[3] = {"最大可撤销步数：", "同时可打开的文档数：", "近期文件列表数："};
  // The same ranges are written out again in accept(), so a change here has to be made there as
  // well.
  static const int mins[3] = {4, 4, 4}, maxs[3] = {32, 16, 16}, lengths[3] = {2, 2, 0};
  for (size_t i = 0; i < 3; ++i) {
    const int y = 24 + int(i) * 28;
    Text(g, numberLabels[i], 12, y + 2);
    auto* box = new controls::TextBox(g);
    box->SetTextStyle(controls::TextBoxTextStyle::UnsignedInteger);
    box->SetMin(mins[i]);
    box->SetMax(maxs[i]);
    box->SetMaxLength(lengths[i]);
    box->setGeometry(150, y, 40, 20);
    connect(box, &controls::TextBox::MouseWheel, this,
            [this, i](platform::WPARAM w, platform::LPARAM) { NumberWheel(int32_t(i), int16_t(uint32_t(w) >> 16) > 0); });
    numbers_[i] = box;
    // Only the first two numbers get the red mark that the note at the bottom of the group
    // explains.
    if (i < 2) Text(g, "(*)", 196, y + 2, true);
  }
  auto* note = new QLabel(g);
  QPixmap mark(16, 16);
  // A new pixmap has undefined contents, so it is cleared before the round mark is drawn.
  mark.fill(Qt::transparent);
  {
    // The painter lives in its own block so that it has finished with the pixmap before the label
    // takes a copy.
    QPainter p(&mark);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 204, 0));
    p.setPen(QColor(160, 120, 0));
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("!"));
  }
  note->setPixmap(mark);
  note->setGeometry(12, 116, 16, 16);
  Text(g, "(*)项需重启程序生效。", 32, 117, true);

  // ---- 界面 ----
  g = Group(pages_[1], "透明区域设置", 4, 10, 284, 130);
  Text(g, "网格大小(G:）", 12, 28);
  cmbGridSize_ = List(g, 100, 24, 90, {"无", "小", "中", "大"});
  cmbGridSize_->setToolTip(QStringLiteral("透明背景的网格大小"));
  Text(g, "网格颜色(R:)", 12, 60);
  // The row number is what CheckBoardGridType stores and what GridPresetAt is asked for,
  // separators included: 0 is the custom row, 1 and 5 are lines and 6 is red. Moving a row changes
  // the meaning of stored values.
  cmbGridType_ = List(g, 100, 56, 90, {"自定", "", "淡", "中", "黑色", "", "红色", "橙色", "绿色", "蓝色", "紫色"});
  cmbGridType_->setToolTip(QStringLiteral("透明背景颜色"));
  // The number passed on is the box's place in boxes_; ColorBoxClick takes 0 and 1 as grid colours
  // and the rest as ant colours.
  boxes_[0] = new Preferences::ColorBox(g, QStringLiteral("第一种透明背景色"), [this] { ColorBoxClick(0); });
  boxes_[1] = new Preferences::ColorBox(g, QStringLiteral("第二种透明背景色"), [this] { ColorBoxClick(1); });
  boxes_[0]->move(200, 56);
  boxes_[1]->move(224, 56);
  preview_ = new QLabel(g);
  preview_->setGeometry(200, 84, 64, 36);
  connect(cmbGridSize_, &controls::XpCombox::Click, this, &FrmSetting::OnGridSize);
  connect(cmbGridType_, &controls::XpCombox::Click, this, &FrmSetting::OnGridType);

  g = Group(pages_[1], "蚂蚁线", 4, 148, 284, 110);
  Text(g, "起点：", 12, 24);
  static const char* const corners[4] = {"左上角", "右上角", "左下角", "右下角"};
  for (size_t i = 0; i < 4; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(corners[i]), g);
    // Two columns and two rows: corner 2 gets x 60 and y 44. The corner's number is also the
    // stored start position, so the order of the captions matters.
    b->move(60 + int(i % 2) * 90, 22 + int(i / 2) * 22);
    b->adjustSize();
    // clicked comes from the user and not from setChecked, so Load() can select a button without
    // writing the setting and no loading_ test is needed.
    connect(b, &QRadioButton::clicked, this, [i] { AppSettings::MarchingAntStartPos = int32_t(i); });
    antStart_[i] = b;
  }
  Text(g, "颜色1：", 12, 76);
  boxes_[2] = new Preferences::ColorBox(g, QString(), [this] { ColorBoxClick(2); });
  boxes_[2]->move(56, 74);
  Text(g, "颜色2：", 110, 76);
  boxes_[3] = new Preferences::ColorBox(g, QString(), [this] { ColorBoxClick(3); });
  boxes_[3]->move(154, 74);

  // ---- 文件处理 ----
  g = Group(pages_[2], "文件打开保存", 4, 10, 284, 140);
  // The check boxes have no handlers; their state reaches the settings only through accept().
  chkBmp_ = Check(g, "检查32和16位BMP的Alpha通道", 12, 24);
  chkPromptSave_ = Check(g, "对无法保存为原格式的图像提示", 12, 48);
  chkExif_ = Check(g, "忽略EXIF文件配置标记", 12, 72);
  Text(g, "文件扩展名", 12, 104);
  cmbCase_ = List(g, 100, 100, 100, {"使用小写", "使用大写"});
  connect(cmbCase_, &controls::XpCombox::Click, this, [this] {
    if (!loading_) AppSettings::UseUpperCase = cmbCase_->ListIndex() == 1;
  });

  // ---- 杂项 ----
  g = Group(pages_[3], "选项", 4, 10, 284, 120);
  Text(g, "RGB工作空间：", 12, 28);
  // The row number itself is stored as RGBWorkingSpace, so the order of the names is part of the
  // setting's meaning.
  cmbRgb_ = List(g, 100, 24, 176,
                 {"sRGB IEC61966-2.1", "Adobe RGB (1998) ", "Apple RGB", "ColorMatch RGB ",
                  "KODAK DC Series Digital Camera"});
  connect(cmbRgb_, &controls::XpCombox::Click, this, [this] {
    if (!loading_) AppSettings::RGBWorkingSpace = cmbRgb_->ListIndex();
  });
  chkPromptGray_ = Check(g, " 转换为灰度时进行数据丢失提示", 12, 60);
  chkAlpha_ = Check(g, " 转换为RGB模式时忽略ALPHA通道数据", 12, 84);
}

void FrmSetting::Load() {
  // While this is set the list handlers return at once, so filling the lists neither writes
  // settings back nor opens a colour picker.
  loading_ = true;
  numbers_[0]->SetText(std::to_string(AppSettings::MaxHistoryStep));
  numbers_[1]->SetText(std::to_string(AppSettings::MaxOpenFileCount));
  numbers_[2]->SetText(std::to_string(AppSettings::MaxHistoryListCount));
  cmbGridSize_->SetListIndex(AppSettings::CheckBoardGridSize);
  cmbGridType_->SetListIndex(AppSettings::CheckBoardGridType);
  // Row 0 of the size list means no grid, which leaves the colour list and both grid colour boxes
  // without a use.
  const bool cells = AppSettings::CheckBoardGridSize != 0;
  cmbGridType_->SetEnabled(cells);
  boxes_[0]->setEnabled(cells);
  boxes_[1]->setEnabled(cells);
  // Only the ant boxes are coloured here; the grid boxes get their colours from DrawGridPreview()
  // below.
  boxes_[2]->SetColor(AppSettings::MarchingAntColorOne);
  boxes_[3]->SetColor(AppSettings::MarchingAntColorTwo);
  // The clamp keeps a stored position outside 0 to 3 from indexing past the array: 7 selects the
  // last corner.
  antStart_[size_t(std::clamp(AppSettings::MarchingAntStartPos, 0, 3))]->setChecked(true);
  cmbCase_->SetListIndex(AppSettings::UseUpperCase ? 1 : 0);
  chkBmp_->setChecked(AppSettings::CheckBmp32or16Alpha);
  chkPromptSave_->setChecked(AppSettings::ShowPromptSaveNotSupported);
  chkExif_->setChecked(AppSettings::IgnoreExif);
  chkPromptGray_->setChecked(AppSettings::ShowPromptChangeToGrayMode);
  chkAlpha_->setChecked(AppSettings::Ignore24Alpha);
  cmbRgb_->SetListIndex(AppSettings::RGBWorkingSpace);
  loading_ = false;
  DrawGridPreview();
  // An item outside the range opens the nearest page, so 5 gives page 3, while Item() still
  // returns 5. As shown_ starts at -1, this first call is not mistaken for a repeat.
  ShowPage(std::clamp(item_, 0, 3));
}

void FrmSetting::ShowPage(int32_t page) {
  if (page < 0 || page > 3 || page == shown_) return;
  shown_ = page;
  for (size_t i = 0; i < 4; ++i) {
    QPalette pal = optionName_[i]->palette();
    pal.setColor(QPalette::Window, int32_t(i) == page ? Preferences::ColorOf(kRowShown) : QColor(Qt::white));
    optionName_[i]->setPalette(pal);
    pages_[i]->setVisible(int32_t(i) == page);
  }
  pages_[size_t(page)]->move(114, 0);
}

// Reads the colour back from the label's palette, so it reports what ShowPage() last set there.
COLORREF FrmSetting::RowColor(int32_t page) const {
  const QColor c = optionName_[size_t(page)]->palette().color(QPalette::Window);
  return platform::Rgb(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

// These four are defined here rather than in the header because turning a ColorBox pointer into a
// QWidget pointer needs the full class.
QWidget* FrmSetting::PicGridOne() const { return boxes_[0]; }
QWidget* FrmSetting::PicGridTwo() const { return boxes_[1]; }
QWidget* FrmSetting::PicAntColorOne() const { return boxes_[2]; }
QWidget* FrmSetting::PicAntColorTwo() const { return boxes_[3]; }

// Copies the two grid colours from the settings into their boxes and then draws the pattern, so
// callers have to store new values before calling it.
void FrmSetting::DrawGridPreview() {
  boxes_[0]->SetColor(AppSettings::CheckBoardFirstColor);
  boxes_[1]->SetColor(AppSettings::CheckBoardSecondColor);
  const QSize size = preview_->size();
  auto section = platform::DibSection::Create(size.width(), size.height(), 24);
  // Without a bitmap the old preview stays, though the boxes already show the new colours.
  if (!section) return;
  platform::Dc dc;
  dc.Select(section.get());
  Utility::DrawCheckBoard(dc, size.width(), size.height(), AppSettings::CheckBoardSize,
                          AppSettings::CheckBoardFirstColor, AppSettings::CheckBoardSecondColor);
  // The copy has its own pixels, so the pixmap does not depend on the section, which is released
  // from the dc next.
  preview_->setPixmap(QPixmap::fromImage(dc.PaintView().copy()));
  dc.Select(nullptr);
}

void FrmSetting::OnGridSize() {
  if (loading_) return;
  const int32_t index = cmbGridSize_->ListIndex();
  // Two settings are kept: CheckBoardSize is the cell size used for drawing, CheckBoardGridSize
  // the row that Load() selects again. The size has to be stored before the preview is drawn from
  // it.
  AppSettings::CheckBoardSize = Preferences::CellSizeOf(index);
  const bool cells = AppSettings::CheckBoardSize != 0;
  boxes_[0]->setEnabled(cells);
  boxes_[1]->setEnabled(cells);
  cmbGridType_->SetEnabled(cells);
  DrawGridPreview();
  AppSettings::CheckBoardGridSize = index;
}

void FrmSetting::OnGridType() {
  if (loading_) return;
  ApplyGridType(cmbGridType_->ListIndex());
}

// Carries out the choice of row k. A preset sets both colours, row 0 asks for them one after the
// other, and any other row changes nothing.
void FrmSetting::ApplyGridType(int32_t k) {
  if (const Preferences::GridPreset* p = Preferences::GridPresetAt(k)) {
    AppSettings::CheckBoardFirstColor = p->First;
    AppSettings::CheckBoardSecondColor = p->Second;
  } else if (k == 0) {
    // Starts as the current colour, so accepting the picker without a change counts the same as
    // cancelling it.
    COLORREF picked = AppSettings::CheckBoardFirstColor;
    const bool chosen = services_.PickColor(this, AppSettings::CheckBoardFirstColor, kGridCaption, picked);
    if (!chosen || picked == AppSettings::CheckBoardFirstColor) {
      // Back to the stored kind; a preset there is applied again. Without one the
      // list stays on "自定" and nothing more happens.
      const int32_t stored = AppSettings::CheckBoardGridType;
      if (stored == 0) return;
      loading_ = true;
      cmbGridType_->SetListIndex(stored);
      loading_ = false;
      // The stored kind is not 0 here, so the nested call cannot ask for a colour again. With kind
      // 3 stored, a cancelled choice puts the list back on row 3 and applies preset 3 if there is
      // one.
      return ApplyGridType(stored);
    }
    // The first colour is stored and previewed before the second is asked for, and it stays even
    // if the second picker is cancelled.
    AppSettings::CheckBoardFirstColor = picked;
    DrawGridPreview();
    COLORREF second = AppSettings::CheckBoardSecondColor;
    if (services_.PickColor(this, AppSettings::CheckBoardSecondColor, kGridCaption, second) &&
        second != AppSettings::CheckBoardSecondColor) {
      AppSettings::CheckBoardSecondColor = second;
      DrawGridPreview();
    }
  } else {
    return;  // a separator is never chosen
  }
  // Row 0 has already redrawn the preview after each picked colour.
  if (k != 0) DrawGridPreview();
  // Stored last, because a cancelled choice above still needs the previous kind.
  AppSettings::CheckBoardGridType = k;
}

void FrmSetting::ColorBoxClick(int32_t box) {
  Preferences::ColorBox* b = boxes_[size_t(box)];
  // Qt sends no clicks to a disabled box, but this method is public and can be called directly.
  if (!b->isEnabled()) return;
  const bool grid = box < 2;
  COLORREF picked = b->Color();
  if (!services_.PickColor(this, b->Color(), grid ? kGridCaption : QStringLiteral("选择蚂蚁线颜色"), picked) ||
      picked == b->Color())
    return;
  b->SetColor(picked);
  switch (box) {
    case 0:
      AppSettings::CheckBoardFirstColor = picked;
      break;
    case 1:
      AppSettings::CheckBoardSecondColor = picked;
      break;
    case 2:
      AppSettings::MarchingAntColorOne = picked;
      // The ant colours affect neither the grid list nor the preview, so both ant cases leave
      // here.
      return;
    default:
      AppSettings::MarchingAntColorTwo = picked;
      return;
  }
  // The list names the colours "自定" while the stored kind stays.
  loading_ = true;
  // loading_ makes OnGridType() ignore a Click from this call; otherwise row 0 would open the
  // colour picker a second time.
  cmbGridType_->SetListIndex(0);
  loading_ = false;
  DrawGridPreview();
}

void FrmSetting::NumberWheel(int32_t i, bool forward) {
  controls::TextBox* box = numbers_[size_t(i)];
  // The step starts from the text as typed and uses the box's own limits; when no value results
  // the text stays as it is. The setting itself is not touched before accept().
  const std::optional<int32_t> v =
      Preferences::WheelStep(box->Text(), int32_t(box->Min()), int32_t(box->Max()), forward);
  if (!v) return;
  box->SetText(std::to_string(*v));
  box->SelectAll();
}

void FrmSetting::accept() {
  // The boxes hold their range only when they are left; Enter may come first.
  AppSettings::MaxHistoryStep = Preferences::CheckedNumber(numbers_[0]->Text(), 4, 32, AppSettings::MaxHistoryStep);
  // The current setting goes in beside the text and the range, as it does for the other two
  // numbers.
  AppSettings::MaxOpenFileCount =
      Preferences::CheckedNumber(numbers_[1]->Text(), 4, 16, AppSettings::MaxOpenFileCount);
  AppSettings::MaxHistoryListCount =
      Preferences::CheckedNumber(numbers_[2]->Text(), 4, 16, AppSettings::MaxHistoryListCount);
  AppSettings::IgnoreExif = chkExif_->isChecked();
  AppSettings::CheckBmp32or16Alpha = chkBmp_->isChecked();
  AppSettings::ShowPromptSaveNotSupported = chkPromptSave_->isChecked();
  AppSettings::ShowPromptChangeToGrayMode = chkPromptGray_->isChecked();
  AppSettings::Ignore24Alpha = chkAlpha_->isChecked();
  // Called after the new list length has been stored, so the menu can be rebuilt with it.
  services_.UpdateFileHistoryMenu();
  const std::vector<Canvas*> views = services_.OpenViews();
  // Grid and ant choices were stored while the dialog was open, but the open views are brought up
  // to date only here.
  for (Canvas* v : views) {
    v->AdjustMemoryBitmap(true);
    v->UpdateBufferImage();
    v->UpdateGraphics();
    // A view may have no marching ants, in which case there is no start position to set.
    if (v->MarchingAnt) v->MarchingAnt->SetStartPosition(AppSettings::MarchingAntStartPos);
  }
  // The navigator is refreshed only if a view is open; the gradient preview is redrawn in either
  // case.
  if (!views.empty()) services_.RefreshNavigator();
  services_.DrawGradientPreview(true);
  // Closes the dialog last, so a caller waiting for the result finds all settings stored and the
  // views updated.
  QDialog::accept();
}

bool FrmSetting::eventFilter(QObject* watched, QEvent* event) {
  // The button is not checked, so any mouse button picks a page. The event is not consumed and
  // still reaches the label.
  if (event->type() == QEvent::MouseButtonRelease)
    for (size_t i = 0; i < 4; ++i)
      if (watched == optionName_[i]) ShowPage(int32_t(i));
  if (watched == leftBar_ && event->type() == QEvent::Paint) {
    QPainter p(leftBar_);
    p.setPen(QColor(0x90, 0x90, 0x90));
    p.drawRect(0, 0, leftBar_->width() - 1, leftBar_->height() - 1);
    // Returning true skips the bar's own painting; its white background is already there, because
    // Qt fills it before sending the paint event.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
