// The gradient editor's controls, menus and painted frames.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "color/ui/color_picker_surfaces.h"
#include "controls/slider.h"
#include "controls/text_box.h"
#include "color/ui/frm_gradient_editor.h"
#include "color/ui/gradient_editor_pictures.h"

namespace gradient_editor {

namespace {

namespace Pictures = GradientEditorPictures;

// The parent owns the button. All dialog buttons share the size 63 by 21, so only the corner is
// passed; an & in the caption marks the Alt shortcut letter.
QPushButton* MakeButton(const char* caption, const char* name, int x, int y, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setGeometry(x, y, 63, 21);
  return button;
}

// No layout manager runs in this dialog, so the label is sized to its text here; a longer text
// grows to the right and may run under whatever is placed there.
QLabel* MakeLabel(const char* text, int x, int y, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

color_ui::PictureSurface* MakeSurface(const char* name, int x, int y, int w, int h, QWidget* parent) {
  auto* surface = new color_ui::PictureSurface(w, h, Pictures::FaceColor(), parent);
  surface->setObjectName(QString::fromUtf8(name));
  surface->move(x, y);
  return surface;
}

QGroupBox* MakeFrame(const char* title, int x, int y, int w, int h, QWidget* parent) {
  auto* frame = new QGroupBox(QString::fromUtf8(title), parent);
  frame->setGeometry(x, y, w, h);
  return frame;
}

// The small arrow that opens the colour menu.
void DrawMenuArrow(color_ui::PictureSurface& surface) {
  QImage& screen = surface.Screen();
  screen.fill(Pictures::FaceColor());
  QPainter p(&screen);
  const QColor dark(40, 40, 40);
  // Four rows, each one pixel lower and two narrower: k = 0 gives x 4 to 10 at y 7, k = 3 gives
  // the single pixel x 7 at y 10, so the triangle points down.
  for (int k = 0; k < 4; ++k) p.fillRect(QRect(4 + k, 7 + k, 7 - 2 * k, 1), dark);
  p.end();
  surface.update();
}

}  // namespace

// Creates every child at fixed pixel positions and gives it a parent, so Qt deletes them with the
// dialog. Nothing is connected here and no timer is started. Creation order is also stacking
// order: a later sibling lies above an earlier one.
void FrmGradientEditor::BuildControls() {
  setWindowTitle(QStringLiteral("渐变编辑器"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(420, 370);
  // The same face colour goes to window and buttons, matching the colour the picture surfaces are
  // filled with, so their edges do not show against the dialog.
  QPalette face = palette();
  face.setColor(QPalette::Window, Pictures::FaceColor());
  face.setColor(QPalette::Button, Pictures::FaceColor());
  setPalette(face);
  setAutoFillBackground(true);

  // Frames first, so that the controls placed over them stay on top.
  MakeFrame("", 8, 16, 323, 133, this);
  MakeFrame(" 色标: ", 8, 264, 395, 93, this);

  cmdOk_ = MakeButton("确定", "CmdOk", 340, 16, this);
  cmdOk_->setDefault(true);
  cmdCancel_ = MakeButton("取消", "CmdCancel", 340, 42, this);

  // Must follow the two group boxes, since the library frame lies inside the first one and would
  // otherwise be covered by it.
  BuildLibraryControls();

  MakeLabel("名称：", 8, 163, this);
  txtName_ = new controls::TextBox(this);
  txtName_->setObjectName(QStringLiteral("TxtName"));
  txtName_->SetTextStyle(controls::TextBoxTextStyle::FreeText);
  txtName_->setGeometry(44, 160, 289, 21);

  picGradient_ = MakeSurface("PicGradient", 16, 200, 380, 25, this);
  picGradient_->setCursor(Pictures::GradientBarCursor());
  picMark_ = MakeSurface("PicMark", 10, 226, 391, 19, this);
  picMark_->setCursor(Pictures::StopBarCursor());
  picMark_->setToolTip(QStringLiteral("点按可添加停止"));

  const QString opacityTip = QStringLiteral("更改所选色标的不透明度");
  MakeLabel("不透明度：", 24, 287, this);
  txtOpacity_ = new QLineEdit(QStringLiteral("100"), this);
  txtOpacity_->setObjectName(QStringLiteral("TxtOpacity"));
  // Frameless because the dialog paints the thin borders itself in paintEvent.
  txtOpacity_->setFrame(false);
  txtOpacity_->setGeometry(86, 286, 30, 14);
  txtOpacity_->setTextMargins(0, 0, 0, 0);
  txtOpacity_->setToolTip(opacityTip);
  imgCombo_ = MakeSurface("ImgCombo", 0, 0, 16, 16, this);
  // With tracking on, move events arrive while no button is held, which hovering needs.
  imgCombo_->setMouseTracking(true);
  imgCombo_->setToolTip(opacityTip);
  MakeLabel("%", 137, 287, this);

  MakeLabel("位置：", 176, 288, this);
  txtPosition_ = new controls::TextBox(this);
  txtPosition_->setObjectName(QStringLiteral("TxtPosition"));
  txtPosition_->SetTextStyle(controls::TextBoxTextStyle::FreeText);
  txtPosition_->SetMin(0);
  txtPosition_->SetMax(100);
  txtPosition_->setGeometry(212, 285, 47, 20);
  txtPosition_->SetTooltip(QStringLiteral("设置色标位置"));
  MakeLabel("%", 262, 288, this);

  cmdDelete_ = MakeButton("删除(&D)", "CmdDelete", 318, 284, this);

  const QString colorTip = QStringLiteral("更改所选色标的颜色");
  MakeLabel("颜色：", 47, 323, this);
  lblColor_ = new color_ui::SwatchLabel(this);
  lblColor_->setObjectName(QStringLiteral("LblColor"));
  lblColor_->setGeometry(83, 322, 45, 16);
  lblColor_->setToolTip(colorTip);
  imgColorMenu_ = MakeSurface("ImgColorMenu", 130, 321, 16, 18, this);
  imgColorMenu_->setToolTip(colorTip);
  DrawMenuArrow(*imgColorMenu_);

  // The opacity slider's panel, raised over everything when it opens.
  picBack_ = new QFrame(this);
  picBack_->setObjectName(QStringLiteral("PicBack"));
  picBack_->setFrameStyle(QFrame::Box | QFrame::Plain);
  picBack_->setGeometry(0, 0, 124, 24);
  picBack_->setAutoFillBackground(true);
  picBack_->setToolTip(opacityTip);
  // A child of the panel, not of the dialog: it moves, shows and hides together with picBack_, and
  // its position (4, 4) counts from the panel's corner.
  cmbSlider_ = new controls::Slider(picBack_);
  cmbSlider_->setObjectName(QStringLiteral("CmbSlider"));
  // Whole percents, the same scale as the opacity box; stops store opacity as 0 to 255 and are
  // converted separately.
  cmbSlider_->SetMin(0);
  cmbSlider_->SetMax(100);
  cmbSlider_->SetSliderBackImage(Pictures::Picture("OpacitySliderTrack"));
  cmbSlider_->SetSliderImage(Pictures::Picture("OpacitySliderThumb"));
  cmbSlider_->SetSliderFocusImage(Pictures::Picture("OpacitySliderThumbHot"));
  cmbSlider_->move(4, 4);
  cmbSlider_->setToolTip(opacityTip);
  // Hidden explicitly, so that showing the dialog does not show the panel with the other children.
  picBack_->hide();

  timerComb_ = new QTimer(this);
  timerComb_->setInterval(100);

  BuildMenus();
}

void FrmGradientEditor::BuildLibraryControls() {
  // The label straddles the group box's top edge at y 16. Filling its background keeps that line
  // from running through the text.
  MakeLabel(" 预设:", 24, 10, this)->setAutoFillBackground(true);
  presetFrame_ = new QFrame(this);
  presetFrame_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  presetFrame_->setLineWidth(2);
  // The outer size follows from the surface inside: 295 by 110 plus a border of 2 on each side
  // gives 299 by 114. Change the frame, the line width and the surface together.
  presetFrame_->setGeometry(20, 26, 299, 114);
  picPreset_ = MakeSurface("PicPreset", 2, 2, 295, 110, presetFrame_);
  // OnPresetMove sets the tip and the pointer while the mouse merely hovers, so moves without a
  // button must be reported.
  picPreset_->setMouseTracking(true);
  // The scroll bar is a child of the picture surface and covers its right part. Entries therefore
  // use only the width up to kEntryWidth, and the bar's position counts from the surface, not the
  // dialog.
  scrollList_ = new LibraryScrollBar(picPreset_);
  scrollList_->setObjectName(QStringLiteral("ScrolLlist"));
  scrollList_->setGeometry(GradientLibraryView::kEntryWidth, 0, 15, GradientLibraryView::kAreaHeight);
  scrollList_->setSingleStep(1);
  scrollList_->setPageStep(1);

  popUp_ = MakeSurface("PopUp", 310, 12, 13, 11, this);
  popUp_->setMouseTracking(true);
  cmdLoad_ = MakeButton("载入(&L)", "CmdLoad", 340, 82, this);
  cmdSave_ = MakeButton("存储(&S)", "CmdSave", 340, 110, this);
  cmdNew_ = MakeButton("新建(&W)", "CmdNew", 340, 162, this);

  // Polls every 100 ms while the menu button is lit; OnPopUpMove starts it and OnPopUpTimer stops
  // it.
  timPopup_ = new QTimer(this);
  timPopup_->setInterval(100);
}

// Each action is given an object name, which identifies it independently of its visible text. No
// action is connected here, so the names must stay in step with the code that looks them up.
void FrmGradientEditor::BuildMenus() {
  menuColor_ = new QMenu(QStringLiteral("颜色"), this);
  menuColor_->setObjectName(QStringLiteral("Color"));
  menuColor_->addAction(QStringLiteral("前景色"))->setObjectName(QStringLiteral("ForeColor"));
  menuColor_->addAction(QStringLiteral("背景色"))->setObjectName(QStringLiteral("BackColor"));

  menuPreset_ = new QMenu(QStringLiteral("预设"), this);
  menuPreset_->setObjectName(QStringLiteral("Preset"));
  // The index is the view kind used throughout the library code: 0 is text only, 1 and 2 are the
  // small and large grids, 3 and 4 the small and large lists. Reordering the captions would attach
  // them to the wrong views.
  static constexpr const char* kViews[GradientLibraryView::kKindCount] = {"纯文本", "小缩略图", "大缩略图", "小列表",
                                                                         "大列表"};
  for (int32_t k = 0; k < GradientLibraryView::kKindCount; ++k) {
    QAction* item = menuPreset_->addAction(QString::fromUtf8(kViews[k]));
    // Checkable but not in an exclusive group; ChooseViewKind clears the other marks itself.
    item->setCheckable(true);
    item->setObjectName(QStringLiteral("View%1").arg(k));
    viewItems_[size_t(k)] = item;
  }
  menuPreset_->addSeparator();
  menuPreset_->addAction(QStringLiteral("复位渐变"))->setObjectName(QStringLiteral("ResetSet"));
  // Present and without an action, as it has always been.
  menuPreset_->addAction(QStringLiteral("替换渐变"))->setObjectName(QStringLiteral("ReplaceSet"));
  menuPreset_->addSeparator();
  menuPreset_->addAction(QStringLiteral("金属"))->setObjectName(QStringLiteral("MetalSet"));
  menuPreset_->addAction(QStringLiteral("色谱"))->setObjectName(QStringLiteral("SpectrumSet"));
  menuPreset_->addAction(QStringLiteral("简单"))->setObjectName(QStringLiteral("SimpleSet"));

  menuList_ = new QMenu(QStringLiteral("渐变列表"), this);
  menuList_->setObjectName(QStringLiteral("GradientList"));
  menuList_->addAction(QStringLiteral("新渐变"))->setObjectName(QStringLiteral("NewEntry"));
  menuList_->addAction(QStringLiteral("删除渐变"))->setObjectName(QStringLiteral("DeleteEntry"));
}

void FrmGradientEditor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Pictures::FrameColor());
  // A one pixel pen draws a rectangle one pixel wider and higher than its size, so the right and
  // bottom are pulled in: a 30 by 14 rectangle is outlined within exactly 30 by 14 pixels. Empty
  // entries draw nothing.
  for (const QRect& r : shpBorder_)
    if (!r.isEmpty()) p.drawRect(r.adjusted(0, 0, -1, -1));
}

}  // namespace gradient_editor
