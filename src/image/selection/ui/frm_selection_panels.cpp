// The controls of the selection dialog's three pages and its button column.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "controls/slider.h"
#include "controls/slider_pictures.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "image/selection/ui/frm_selection.h"

namespace selection_ui {

namespace {

namespace Style = controls::TextBoxTextStyle;

// Gives members of a group numbered object names: Indexed("OptShow", 1) is "OptShow(1)".
QString Indexed(const char* base, int index) { return QStringLiteral("%1(%2)").arg(QString::fromUtf8(base)).arg(index); }

QLabel* Label(QWidget* parent, const QString& name, const char* text, int x, int y) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setObjectName(name);
  l->move(x, y);
  // The label takes its size from its text and font, so callers pass a position only. A text set
  // later does not resize it.
  l->adjustSize();
  return l;
}

controls::TextBox* Box(QWidget* parent, const char* name, int32_t style, int x, int y, int w) {
  auto* b = new controls::TextBox(parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setGeometry(x, y, w, 21);
  b->SetTextStyle(style);
  return b;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* text, int x, int y, int w) {
  auto* c = new QCheckBox(QString::fromUtf8(text), parent);
  c->setObjectName(QString::fromUtf8(name));
  c->setGeometry(x, y, w, 20);
  return c;
}

QRadioButton* Option(QWidget* parent, const char* base, int index, const char* text, int x, int y, int w) {
  auto* o = new QRadioButton(QString::fromUtf8(text), parent);
  o->setObjectName(Indexed(base, index));
  o->setGeometry(x, y, w, 20);
  return o;
}

// The pages lie on top of each other at the dialog's corner. The explicit hide keeps a page hidden
// when the dialog itself is shown, so the page in use has to be shown by its own call.
QWidget* Panel(QWidget* parent, int index, int w, int h) {
  auto* p = new QWidget(parent);
  p->setObjectName(Indexed("PicPanel", index));
  p->setGeometry(0, 0, w, h);
  p->hide();
  return p;
}

}  // namespace

void FrmSelection::BuildFrame() {
  PicButton = new QWidget(this);
  PicButton->setObjectName(QStringLiteral("PicButton"));
  PicButton->setGeometry(0, 0, 90, 80);
  CmdOk = new QPushButton(QStringLiteral("确认"), PicButton);
  CmdOk->setObjectName(QStringLiteral("CmdOk"));
  CmdOk->setGeometry(4, 12, 75, 23);
  // Enter presses this button. Cancel has autoDefault off below, or it would take over as the
  // default whenever it had the focus.
  CmdOk->setDefault(true);
  CmdCancel = new QPushButton(QStringLiteral("取消"), PicButton);
  CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
  CmdCancel->setGeometry(4, 42, 75, 23);
  CmdCancel->setAutoDefault(false);
}

void FrmSelection::BuildRadiusPage() {
  QWidget* p = PicPanel[0] = Panel(this, 0, 192, 87);
  LblCaption = Label(p, QStringLiteral("LblCaption"), "", 12, 19);
  // The caption is still empty, so adjustSize has no text to measure. The fixed width reserves the
  // room up to the box at x = 98.
  LblCaption->setFixedWidth(84);
  TxtValue = Box(p, "TxtValue", Style::UnsignedInteger, 98, 15, 50);
  TxtValue->SetMin(1);
  TxtValue->SetMax(100);
  // The buddy gets the focus when the label's mnemonic is pressed, once the caption has one.
  LblCaption->setBuddy(TxtValue);
  LblUnit = Label(p, QStringLiteral("LblUnit"), "像素", 154, 19);
  ChkUseRectRadius = Check(p, "ChkUseRectRadius", "使用方形半径", 12, 50, 170);
}

void FrmSelection::BuildColourRangePage() {
  QWidget* p = PicPanel[1] = Panel(this, 1, 240, 284);
  QLabel* select = Label(p, Indexed("LblTip", 0), "选择(&C):", 16, 16);
  CmbSelected = new controls::XpCombox(p);
  CmbSelected->SetFont(controls::XpCombox::HostFont());
  CmbSelected->setObjectName(QStringLiteral("CmbSelected"));
  CmbSelected->setGeometry(96, 11, 120, 22);
  // The list stays empty here; SetUpColourRangePage fills it and selects a row.
  CmbSelected->CreateCombox();
  select->setBuddy(CmbSelected);
  QLabel* tolerance = Label(p, Indexed("LblTip", 1), "颜色容差(&F):", 16, 45);
  TxtTorlance = Box(p, "TxtTorlance", Style::UnsignedInteger, 96, 41, 44);
  // The limits 0 and 200 appear again in the slider below and in the NumberIn calls of the colour
  // range page. Change them together, or a value one accepts will be refused by another.
  TxtTorlance->SetMin(0);
  TxtTorlance->SetMax(200);
  tolerance->setBuddy(TxtTorlance);
  ChkInvert = Check(p, "ChkInvert", " 反相", 152, 42, 70);
  TorSlider = new controls::Slider(p);
  TorSlider->setObjectName(QStringLiteral("TorSlider"));
  TorSlider->SetSliderBackImage(controls::SliderTrack(200));
  TorSlider->SetSliderImage(controls::SliderThumb());
  TorSlider->move(16, 72);
  TorSlider->SetMin(0);
  TorSlider->SetMax(200);
  // A starting value only: SetUpColourRangePage replaces it with the stored tolerance, and
  // replaces the preview's rectangle below with the fitted one.
  TorSlider->SetValue(50);
  PicPreview = new PreviewBox(p);
  PicPreview->setObjectName(QStringLiteral("PicPreview"));
  PicPreview->setGeometry(16, 97, 200, 150);
  // The two options share the page as parent, which is what makes Qt treat them as one exclusive
  // pair. OptShow[0] is the mask and OptShow[1] the image.
  OptShow[0] = Option(p, "OptShow", 0, "选择范围(&E)", 24, 256, 104);
  OptShow[1] = Option(p, "OptShow", 1, "图像(&M)", 136, 256, 90);
  OptShow[0]->setChecked(true);
  TimRefresh = new QTimer(this);
  TimRefresh->setObjectName(QStringLiteral("TimRefresh"));
  // Four ticks of 20 ms make a redraw follow the last tolerance change by about 80 ms. The timer
  // is not started here.
  TimRefresh->setInterval(20);
}

void FrmSelection::BuildLoadPage() {
  QWidget* p = PicPanel[2] = Panel(this, 2, 352, 247);
  LoadFrames[0] = new QGroupBox(QStringLiteral(" 源 "), p);
  // The LblLoad numbers run across different kinds of control: 0 and 2 are the group boxes, 1 is
  // the label inside the first.
  LoadFrames[0]->setObjectName(Indexed("LblLoad", 0));
  LoadFrames[0]->setGeometry(10, 8, 334, 92);
  QLabel* document = Label(LoadFrames[0], Indexed("LblLoad", 1), "文档(&D):", 12, 30);
  TxtFileName = Box(LoadFrames[0], "TxtFileName", Style::FreeText, 76, 26, 180);
  // This prompt is real text in the box, not a placeholder, so Text() returns it until something
  // else is entered.
  TxtFileName->SetText("请选择要加载的选取的路径");
  document->setBuddy(TxtFileName);
  CmdLoad = new QPushButton(QStringLiteral("加载"), LoadFrames[0]);
  CmdLoad->setObjectName(QStringLiteral("CmdLoad"));
  CmdLoad->setGeometry(262, 25, 62, 23);
  CmdLoad->setAutoDefault(false);
  ChkSelInvert = Check(LoadFrames[0], "ChkSelInvert", "反色(&V)", 12, 60, 120);
  LoadFrames[1] = new QGroupBox(QStringLiteral(" 操作"), p);
  LoadFrames[1]->setObjectName(Indexed("LblLoad", 2));
  LoadFrames[1]->setGeometry(10, 108, 334, 130);
  const char* modes[] = {"新建选区(&N)", "添加到选区(&A)", "从选区中减去(&S)", "与选区交叉(&I)"};
  // The index doubles as the combine mode, so the order of `modes` matters. The rows stand 25
  // apart, at y = 24, 49, 74 and 99, measured inside the group box, whose own parentage keeps them
  // a separate exclusive group.
  for (int i = 0; i < 4; ++i) OptSelCombine[size_t(i)] = Option(LoadFrames[1], "OptSelCombine", i, modes[i], 16, 24 + 25 * i, 200);
  OptSelCombine[3]->setChecked(true);
}

}  // namespace selection_ui
