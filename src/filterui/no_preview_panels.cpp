/*
 * Creates the widgets of the filter dialog without preview: twelve parameter panels, the OK/Cancel
 * column and a framed picture box. BuildNoPreviewControls walks a table of builders, gives each a
 * fresh container and lets it store its widgets in the shared NoPreviewControls, whose pointers
 * the caller then works with. The panels start hidden at (0, 0), since the catalogue's entries say
 * which of them a filter shows and where. The builders connect no signals, and the values they set
 * are only starting ones. CheckedIndex and Choose translate between a radio group and the number
 * that stands for it.
 */
#include "filterui/no_preview_panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "adjust/ui/picture_box.h"
#include "controls/form_colors.h"
#include "controls/slider.h"
#include "controls/slider_pictures.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "platform/colors.h"

namespace filterui {

namespace {

namespace Style = controls::TextBoxTextStyle;

// Gives a numbered member its object name: Name("LblTip", 7) is "LblTip(7)".
QString Name(const char* base, int index) { return QStringLiteral("%1(%2)").arg(QString::fromUtf8(base)).arg(index); }

// Children are placed relative to the container and move and hide with it. It also bounds a radio
// group, because Qt makes radio buttons exclusive among those with the same parent.
QWidget* Container(QWidget* parent, const QString& name, int x, int y, int w, int h) {
  auto* c = new QWidget(parent);
  c->setObjectName(name);
  c->setGeometry(x, y, w, h);
  return c;
}

// Only the place is given; the size follows from the text, so a longer caption may run into the
// control to its right.
QLabel* Label(QWidget* parent, const char* text, int x, int y, const QString& name = {}) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setObjectName(name);
  l->move(x, y);
  l->adjustSize();
  return l;
}

// A group's heading, in the highlight colour, standing on the group's frame line.
QLabel* Heading(QWidget* parent, const char* text, int x, int y, const QString& name) {
  QLabel* l = Label(parent, text, x, y, name);
  // The filled background covers the frame line behind the text, and raise() keeps the heading
  // above the frame.
  l->setAutoFillBackground(true);
  controls::UseHighlightText(*l);
  l->raise();
  return l;
}

// The grey rectangle around a group.
QFrame* Border(QWidget* parent, int index, int x, int y, int w, int h, const char* colour = "#787878") {
  auto* f = new QFrame(parent);
  f->setObjectName(Name("ShpBorder", index));
  f->setGeometry(x, y, w, h);
  f->setStyleSheet(QStringLiteral("QFrame { border: 1px solid %1; background: transparent; }").arg(colour));
  // Sent below its siblings, so that the frame neither covers nor takes the clicks of controls
  // created before it, such as Video's pattern options.
  f->lower();
  return f;
}

// Buttons with the same parent form one group in which checking one unchecks the rest. Two
// independent choices on a panel therefore need different parents.
QRadioButton* Option(QWidget* parent, const char* base, int index, const char* text, int x, int y, int w = 110) {
  auto* b = new QRadioButton(QString::fromUtf8(text), parent);
  b->setObjectName(Name(base, index));
  b->setGeometry(x, y, w, 18);
  return b;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* text, int x, int y, bool ticked) {
  auto* b = new QCheckBox(QString::fromUtf8(text), parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setGeometry(x, y, 100, 18);
  b->setChecked(ticked);
  return b;
}

// The text goes in last, once style, range and length are set. A maxLength of 0 leaves the box's
// own length limit untouched.
controls::TextBox* Box(QWidget* parent, const QString& name, int32_t style, int32_t min, int32_t max, const char* text,
                       int x, int y, int w = 45, int32_t maxLength = 0) {
  auto* b = new controls::TextBox(parent);
  b->setObjectName(name);
  b->setGeometry(x, y, w, 20);
  b->SetTextStyle(style);
  b->SetMin(min);
  b->SetMax(max);
  if (maxLength > 0) b->SetMaxLength(maxLength);
  b->SetText(text);
  return b;
}

// The width only chooses the track picture; no geometry is set here. The value follows the range,
// so that it is never set against the slider's initial limits.
controls::Slider* MakeSlider(QWidget* parent, const char* name, int32_t min, int32_t max, int32_t value, int x, int y,
                             int width) {
  auto* s = new controls::Slider(parent);
  s->setObjectName(QString::fromUtf8(name));
  s->SetSliderBackImage(controls::SliderTrack(width));
  s->SetSliderImage(controls::SliderThumb());
  s->move(x, y);
  s->SetMin(min);
  s->SetMax(max);
  s->SetValue(value);
  return s;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, int x, int y, int w = 75, int h = 23) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setGeometry(x, y, w, h);
  return b;
}

// A picture box inside a sunken one-pixel border; (x, y) and the size are the border's,
// the box's own pixels start inside it.
adjust_ui::PictureBox* BorderedPicture(QWidget* parent, const char* name, COLORREF back, int x, int y, int w, int h) {
  // The frame is the box's parent and lies on the panel, while the caller gets the inner box.
  // Moving, resizing or hiding the whole thing has to go through the frame as well. A 102 x 102
  // border leaves a box of 100 x 100 pixels.
  auto* frame = new QFrame(parent);
  frame->setObjectName(QString::fromUtf8(name) + QStringLiteral("Border"));
  frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  frame->setLineWidth(1);
  frame->setGeometry(x, y, w, h);
  auto* box = new adjust_ui::PictureBox(frame, back);
  box->setObjectName(QString::fromUtf8(name));
  box->setGeometry(1, 1, w - 2, h - 2);
  return box;
}

// No grid size is checked here, so CheckedIndex gives -1 for this group until a button is chosen.
// The button's index runs from 0 to 2, the range of the DiceGridSize row.
void BuildDice(NoPreviewControls& c, QWidget* p) {
  Border(p, 1, 4, 8, 193, 56);
  Heading(p, " 骰子大小", 12, 2, Name("LblTip", 1));
  const char* sizes[] = {"小", "中等", "大"};
  for (int i = 0; i < 3; ++i) c.OptGridSize[size_t(i)] = Option(p, "OptGridSize", i, sizes[i], 16 + 60 * i, 28, 56);
  c.OptGridSize[0]->setToolTip(QStringLiteral("1"));
  c.ChkShowGrid = Check(p, "ChkShowGrid", "显示网格", 12, 72, true);
}

// Cloud, Plasma and 2DTerrain share this panel. Its ranges are wider or other than those of their
// stored rows: the Terrain slope, for example, runs from 1 to 25 and the Cloud scale from 2 to
// 1000. The captions and limits therefore have to be fitted to the filter that is shown.
void BuildBlend(NoPreviewControls& c, QWidget* p) {
  c.LblCloud[0] = Label(p, "比例(&P):", 10, 12, Name("LblCloud", 0));
  c.TxtOne = Box(p, QStringLiteral("TxtOne"), Style::UnsignedInteger, 0, 1000, "0", 150, 8);
  c.LblCloud[1] = Label(p, "%", 200, 12, Name("LblCloud", 1));
  c.SliderOne = MakeSlider(p, "SliderOne", -500, 500, 50, 10, 34, 210);
  c.LblCloud[2] = Label(p, "粗糙(&P):", 10, 64, Name("LblCloud", 2));
  c.TxtTwo = Box(p, QStringLiteral("TxtTwo"), Style::UnsignedInteger, 0, 1000, "0", 150, 60);
  c.SliderTwo = MakeSlider(p, "SliderTwo", -500, 500, 50, 10, 86, 210);
  c.ChkUseRealColor = Check(p, "ChkUseRealColor", "形象色", 64, 10, true);
  // Narrowed from 100 to 76 pixels, so that it ends at x = 140, short of TxtOne at 150.
  c.ChkUseRealColor->resize(76, 18);
  // Hidden at first because, of the three filters on this panel, only RunTerrain passes
  // UseRealColor on.
  c.ChkUseRealColor->hide();
  // Plasma and 2DTerrain read only SliderOne. With the blend controls in a container of their own,
  // they can move up as one block when the second slider row is not wanted.
  c.PicBlend = Container(p, QStringLiteral("PicBlend"), 12, 112, 217, 69);
  QWidget* b = c.PicBlend;
  c.LblCloud[3] = Label(b, "混合(&M):", 0, 6, Name("LblCloud", 3));
  // The list stays empty here. Its rows have to follow BlendModeCaption, separators included,
  // because the row number is itself the blend code.
  c.CmbBlendMode = new controls::XpCombox(b);
  c.CmbBlendMode->setObjectName(QStringLiteral("CmbBlendMode"));
  c.CmbBlendMode->SetFont(controls::XpCombox::HostFont());
  c.CmbBlendMode->setGeometry(60, 2, 100, 22);
  c.CmbBlendMode->CreateCombox();
  c.CmdSeed = Button(b, "CmdSeed", "重新产生", 0, 40, 70, 23);
  // The indexes of LblCloud jump from 3 to 5: no label 4 is created here, which matters to a loop
  // over the array.
  c.LblCloud[5] = Label(b, "不透明度(&O):", 80, 44, Name("LblCloud", 5));
  c.TxtOpacity = Box(b, QStringLiteral("TxtOpacity"), Style::UnsignedInteger, 0, 100, "0", 160, 40, 38);
  c.LblCloud[6] = Label(b, "%", 202, 44, Name("LblCloud", 6));
  // The access keys of the captions lead into their boxes.
  c.LblCloud[0]->setBuddy(c.TxtOne->EditWindow());
  c.LblCloud[2]->setBuddy(c.TxtTwo->EditWindow());
  c.LblCloud[3]->setBuddy(c.CmbBlendMode);
  c.LblCloud[5]->setBuddy(c.TxtOpacity->EditWindow());
}

// Displace and VariableBlur share this panel. The edge group has its own container, so it can be
// hidden separately for VariableBlur, whose run takes no Repeat.
void BuildDisplace(NoPreviewControls& c, QWidget* p) {
  Label(p, "水平比例：", 10, 12, Name("LblTip", 20));
  c.TxtHorization = Box(p, QStringLiteral("TxtHorization"), Style::UnsignedInteger, 0, 500, "0", 80, 8);
  Label(p, "垂直比例：", 160, 12, Name("LblTip", 18));
  c.TxtVertical = Box(p, QStringLiteral("TxtVertical"), Style::UnsignedInteger, 0, 500, "0", 230, 8, 45, 3);
  QWidget* map = Container(p, Name("PicDisplace", 0), 4, 38, 150, 82);
  Border(map, 2, 2, 8, 146, 72);
  Heading(map, " 置换图", 10, 2, Name("LblTip", 5));
  // By the captions, stretching is option 0 here while repeating is option 1 in the group below,
  // so the two flags map to indexes in opposite ways.
  c.OptStretch[0] = Option(map, "OptStretch", 0, "伸展以适合", 12, 26);
  c.OptStretch[1] = Option(map, "OptStretch", 1, "拼贴", 12, 50);
  // A starting state only: tiling is checked here, although the DisplaceStretch row defaults to
  // true.
  c.OptStretch[1]->setChecked(true);
  QWidget* edge = Container(p, Name("PicDisplace", 1), 162, 38, 150, 82);
  Border(edge, 3, 2, 8, 146, 72);
  Heading(edge, " 未定义区域", 10, 2, Name("LblTip", 6));
  c.OptRepeat[0] = Option(edge, "OptRepeat", 0, "折回", 12, 26);
  c.OptRepeat[1] = Option(edge, "OptRepeat", 1, "重复边缘像素", 12, 50);
  c.OptRepeat[0]->setChecked(true);
}

void BuildOffset(NoPreviewControls& c, QWidget* p) {
  Label(p, "水平：", 10, 12, Name("LblTip", 7));
  c.TxtHori = Box(p, QStringLiteral("TxtHori"), Style::Integer, -500, 500, "0", 60, 8);
  Label(p, "像素右移", 112, 12, Name("LblTip", 8));
  c.SliderHori = MakeSlider(p, "SliderHori", -500, 500, 50, 10, 34, 205);
  Label(p, "垂直：", 10, 64, Name("LblTip", 9));
  c.TxtVert = Box(p, QStringLiteral("TxtVert"), Style::Integer, -500, 500, "0", 60, 60);
  Label(p, "像素下移", 112, 64, Name("LblTip", 10));
  c.SliderVert = MakeSlider(p, "SliderVert", -500, 500, 50, 10, 86, 205);
  Border(p, 4, 6, 114, 215, 94);
  Heading(p, " 未定义区域", 14, 108, Name("LblTip", 11));
  const char* areas[] = {"设置为背景", "重复边缘像素", "折回"};
  // The indexes match the OffsetEdge row: 0 fills with the background, 1 repeats the edge pixels
  // and 2 wraps. The row's default of 1 is the button checked below.
  for (int i = 0; i < 3; ++i) c.OptArea[size_t(i)] = Option(p, "OptArea", i, areas[i], 18, 130 + 24 * i);
  c.OptArea[1]->setChecked(true);
}

void BuildConvolute(NoPreviewControls& c, QWidget* p) {
  // Cells run row by row, in the order RunConvolute reads them. Cell 7 stands in column 2 of row
  // 1, at (106, 36), and becomes matrix[1][2]; changing the order here alone would transpose or
  // scramble the kernel.
  for (int i = 0; i < 25; ++i)
    c.TxtCof[size_t(i)] =
        Box(p, Name("TxtCof", i), Style::Integer, -999, 999, "0", 10 + 48 * (i % 5), 8 + 28 * (i / 5), 42);
  QLabel* divider = Label(p, "缩放(&C):", 10, 158, QStringLiteral("LblConvolute"));
  // The range starts at 1 because RunConvolute returns false for a divider of 0.
  c.TxtDivider = Box(p, QStringLiteral("TxtDivider"), Style::UnsignedInteger, 1, 9999, "0", 70, 154, 50);
  QLabel* offset = Label(p, "位移(&O):", 140, 158, QStringLiteral("Label1"));
  c.TxtOffset = Box(p, QStringLiteral("TxtOffset"), Style::Integer, -9999, 9999, "0", 200, 154, 50);
  divider->setBuddy(c.TxtDivider->EditWindow());
  offset->setBuddy(c.TxtOffset->EditWindow());
}

void BuildVideo(NoPreviewControls& c, QWidget* p) {
  Border(p, 0, 4, 8, 213, 138);
  Heading(p, " 栅格模式 ", 12, 2, Name("LblTip", 0));
  const char* modes[] = {"栅格(&S)", "大栅格(&L)", "条纹(&T)", "宽条纹(&W)", "长栅格(&N)",
                         "3X3(&3)",  "大3x3(&E)",  "菱形(&H)", "点(&D)"};
  // Modes 0 to 4 fill the left column and 5 to 8 the right one: mode 6 stands at (118, 46). Both
  // columns have the same parent and so form one group, whose index covers the 0 to 8 of the
  // VideoPatternMode row.
  for (int i = 0; i < 9; ++i)
    c.OptPatternMode[size_t(i)] =
        Option(p, "OptPatternMode", i, modes[i], i < 5 ? 14 : 118, 22 + 24 * (i < 5 ? i : i - 5), 98);
  c.OptPatternMode[0]->setChecked(true);
  Border(p, 5, 4, 160, 213, 50);
  Heading(p, " 选项 ", 12, 154, Name("LblTip", 2));
  // Check boxes are not auto-exclusive, so these two can share the panel with the pattern options
  // without disturbing them.
  c.ChkAdditive = Check(p, "ChkAdditive", "添加", 14, 180, false);
  c.ChkRotated = Check(p, "ChkRotated", "旋转", 118, 180, false);
}

void BuildFractal(NoPreviewControls& c, QWidget* p) {
  // The size and place for a square image: FractalBoxSize gives 102 x 102 and FractalBoxPlace
  // gives (6, 6) for its inner 100 x 100. Other proportions need both the frame and the box
  // changed.
  c.PicFractal = BorderedPicture(p, "PicFractal", platform::Rgb(255, 255, 255), 6, 6, 102, 102);
  Label(p, "选择类型", 124, 12, QStringLiteral("LblFractal"));
  // Left empty here. The rows have to keep the order of kFractalTypes, since the type number
  // selects the starting view and the fractal drawn.
  c.CmbType = new controls::XpCombox(p);
  c.CmbType->setObjectName(QStringLiteral("CmbType"));
  c.CmbType->SetFont(controls::XpCombox::HostFont());
  c.CmbType->SetItemHeight(17);
  c.CmbType->setGeometry(124, 34, 170, 22);
  c.CmbType->CreateCombox();
}

// Field and method are separate choices, so each pair of buttons has its own container; on one
// parent, checking a method would uncheck the field.
void BuildDeInterlace(NoPreviewControls& c, QWidget* p) {
  QWidget* field = Container(p, QStringLiteral("PicVideo"), 4, 4, 155, 74);
  Border(field, 6, 2, 8, 151, 64);
  Heading(field, "消除", 10, 2, Name("LblTip", 4));
  c.OptEven[0] = Option(field, "OptEven", 0, "奇数场(&O)", 12, 24);
  c.OptEven[1] = Option(field, "OptEven", 1, "偶数场(&E)", 12, 48);
  c.OptEven[0]->setChecked(true);
  QWidget* fresh = Container(p, QStringLiteral("PicNewField"), 4, 84, 155, 74);
  Border(fresh, 7, 2, 8, 151, 64);
  Heading(fresh, "创建新场方式", 10, 2, Name("LblTip", 25));
  c.OptCopy[0] = Option(fresh, "OptCopy", 0, "复制（&D）", 12, 24);
  c.OptCopy[1] = Option(fresh, "OptCopy", 1, "插值（&I）", 12, 48);
  c.OptCopy[0]->setChecked(true);
}

void BuildBarCodeInfo(NoPreviewControls& c, QWidget* p) {
  Border(p, 8, 2, 8, 231, 189);
  Heading(p, " 基本信息 ", 10, 2, Name("LblTip", 26));
  Label(p, "条码规格：", 10, 30, Name("LblTip", 22));
  c.CmbBarCode = new QComboBox(p);
  c.CmbBarCode->setObjectName(QStringLiteral("CmbBarCode"));
  // A list only: a typed name would choose no symbology.
  c.CmbBarCode->setEditable(false);
  c.CmbBarCode->setGeometry(84, 26, 140, 22);
  Label(p, "条码标签：", 10, 60, Name("LblTip", 24));
  // All seven symbologies accept digits, so this sample text stays within the character set
  // whichever one is picked.
  c.TxtBarText = new QLineEdit(QStringLiteral("693363020047"), p);
  c.TxtBarText->setObjectName(QStringLiteral("TxtBarText"));
  c.TxtBarText->setGeometry(84, 56, 140, 21);
  c.CmdMessageFont = Button(p, "CmdMessageFont", "字体", 10, 84, 50, 22);
  Label(p, "与条码间距：", 68, 88, Name("LblTip", 21));
  // Two characters are enough for the largest distance, 20.
  c.TxtLabelToBar = Box(p, QStringLiteral("TxtLabelToBar"), Style::UnsignedInteger, 1, 20, "1", 150, 84, 32, 2);
  Label(p, "像素", 190, 88, Name("LblTip", 17));
  Label(p, "条码备注：", 10, 120, Name("LblTip", 23));
  c.TxtRemark = new QLineEdit(p);
  c.TxtRemark->setObjectName(QStringLiteral("TxtRemark"));
  c.TxtRemark->setGeometry(84, 116, 140, 21);
  c.CmdRemarkText = Button(p, "CmdRemarkText", "字体", 10, 144, 50, 22);
  Label(p, "与条码间距：", 68, 148, Name("LblTip", 19));
  c.TxtRemarkToBar = Box(p, QStringLiteral("TxtRemarkToBar"), Style::UnsignedInteger, 1, 20, "1", 150, 144, 32, 2);
  Label(p, "像素", 190, 148, Name("LblTip", 16));
}

void BuildBarCodeParams(NoPreviewControls& c, QWidget* p) {
  Border(p, 9, 2, 8, 243, 189);
  Heading(p, " 参数 ", 10, 2, Name("LblTip", 27));
  // One line of the parameter column. Box is the address of the NoPreviewControls member that
  // receives the new text box, which lets a single loop both create and store all five.
  struct Row {
    controls::TextBox** Box;
    const char *Name, *Label;
    int32_t Min, Max;
    const char* Text;
    int32_t MaxLength;
    int32_t LabelIndex;
  };
  // The order is that of the screen: the boxes stand at y = 28, 58, 88, 118 and 148. The label
  // numbers at the end only form object names and follow no order.
  const Row rows[] = {{&c.TxtBarHeight, "TxtBarHeight", "条码高度：", 0, 200, "50", 3, 15},
                      {&c.TxtThinBarWidth, "TxtThinBarWidth", "窄条宽度：", 1, 9, "2", 1, 14},
                      {&c.TxtRatio, "TxtRatio", "宽窄条比例：", 1, 5, "2", 1, 13},
                      {&c.TxtPosX, "TxtPosX", "X坐标：", 0, 5000, "0", 0, 12},
                      {&c.TxtPosY, "TxtPosY", "Y坐标：", 0, 5000, "0", 0, 3}};
  int y = 28;
  for (const Row& r : rows) {
    Label(p, r.Label, 10, y + 4, Name("LblTip", r.LabelIndex));
    *r.Box = Box(p, QString::fromUtf8(r.Name), Style::UnsignedInteger, r.Min, r.Max, r.Text, 86, y, 40, r.MaxLength);
    y += 30;
  }
  // Disabled boxes take no typing, so the two coordinates have to be filled in by code.
  c.TxtPosX->SetEnabled(false);
  c.TxtPosY->SetEnabled(false);
  // 0 to 100 inside the border: one pixel a percent.
  c.PicCenter = BorderedPicture(p, "PicCenter", platform::Rgb(255, 255, 255), 135, 27, 103, 103);
  c.CmdRefresh = Button(p, "CmdRefresh", "更新", 150, 148, 75, 23);
}

void BuildNtscPal(NoPreviewControls& c, QWidget* p) {
  Border(p, 10, 2, 8, 96, 80);
  Heading(p, " 模式 ", 10, 2, Name("LblTip", 28));
  c.OptNPMode[0] = Option(p, "OptNPMode", 0, "NTSC", 12, 28, 80);
  c.OptNPMode[1] = Option(p, "OptNPMode", 1, "PAL", 12, 54, 80);
  c.OptNPMode[0]->setChecked(true);
  // The action pair gets its own container, because the mode pair sits directly on the panel and
  // would otherwise join it in one group of four.
  QWidget* action = Container(p, QStringLiteral("PicAction"), 102, 0, 109, 90);
  Border(action, 11, 2, 8, 105, 80);
  Heading(action, " 动作 ", 10, 2, Name("LblTip", 29));
  c.OptNPAction[0] = Option(action, "OptNPAction", 0, "降低亮度(&L)", 8, 28, 98);
  c.OptNPAction[1] = Option(action, "OptNPAction", 1, "降低饱和度(&S)", 8, 54, 98);
  c.OptNPAction[0]->setChecked(true);
}

// The two buttons are the only radio buttons on this panel and form its one group. Option 1 is the
// one that RunShear's repeat flag stands for.
void BuildShear(NoPreviewControls& c, QWidget* p) {
  Border(p, 12, 2, 8, 269, 60);
  Heading(p, " 未定义区域", 10, 2, Name("LblTip", 30));
  c.OptShear[0] = Option(p, "OptShear", 0, "折回", 16, 32, 100);
  c.OptShear[1] = Option(p, "OptShear", 1, "重复边缘像素", 130, 32, 120);
  c.OptShear[0]->setChecked(true);
}

}  // namespace

// The returned struct holds plain pointers. The widgets belong to the window through their
// parents, so the pointers are good only while the window lives and must not be deleted
// separately.
NoPreviewControls BuildNoPreviewControls(QWidget* window) {
  NoPreviewControls c;
  struct PanelSize {
    int W, H;
    void (*Build)(NoPreviewControls&, QWidget*);
  };
  // The position in this table is the panel's index in NoPreviewPanel: entry 3 is BuildOffset
  // because Offset is 3. A new or moved panel has to change in both places, along with the 12 here
  // and in the loop, or the catalogue's entries would show the wrong panel.
  const PanelSize panels[12] = {{201, 97, BuildDice},        {233, 197, BuildBlend},       {319, 124, BuildDisplace},
                                {227, 214, BuildOffset},     {301, 193, BuildConvolute},   {221, 217, BuildVideo},
                                {300, 118, BuildFractal},    {163, 163, BuildDeInterlace}, {235, 199, BuildBarCodeInfo},
                                {247, 199, BuildBarCodeParams}, {211, 91, BuildNtscPal},  {273, 73, BuildShear}};
  for (int i = 0; i < 12; ++i) {
    QWidget* panel = Container(window, Name("PicPanel", i), 0, 0, panels[i].W, panels[i].H);
    panels[i].Build(c, panel);
    // An explicit hide keeps the panel out of sight when the window itself is shown; it needs its
    // own show.
    panel->hide();
    c.PicPanel[size_t(i)] = panel;
  }
  // Unlike the panels, the button column is not hidden, as every filter needs it. Its place comes
  // from the entry's ButtonX and ButtonY.
  c.PicButton = Container(window, QStringLiteral("PicButton"), 0, 0, 81, 89);
  c.CmdOk = Button(c.PicButton, "CmdOk", "确认", 0, 15, 75, 23);
  c.CmdOk->setDefault(true);
  c.CmdCancel = Button(c.PicButton, "CmdCancel", "取消", 0, 50, 75, 23);
  c.PicCurve = new adjust_ui::PictureBox(window, platform::Rgb(255, 255, 255));
  c.PicCurve->setObjectName(QStringLiteral("PicCurve"));
  c.PicCurve->setGeometry(0, 0, 256, 256);
  c.PicCurve->hide();
  // The frames are 260 and 258 pixels wide around a picture of 256, so when centred on it they
  // form two one-pixel rings. Both are transparent and lowered beneath the picture, so neither
  // hides the other. All three start at (0, 0) and have to be placed together.
  c.ShpBorder13 = Border(window, 13, 0, 0, 260, 260);
  c.ShpBorder14 = Border(window, 14, 0, 0, 258, 258, "#707070");
  c.ShpBorder13->hide();
  c.ShpBorder14->hide();
  return c;
}

// Gives -1 when nothing is checked, so a caller has to handle that before using the result as an
// index or mode. The pointers must not be null.
int32_t CheckedIndex(std::span<QRadioButton* const> group) {
  for (size_t i = 0; i < group.size(); ++i)
    if (group[i]->isChecked()) return int32_t(i);
  return -1;
}

// An index outside the group, such as a bad stored number or the -1 of CheckedIndex, leaves the
// present choice alone. Qt unchecks the previous button of the group by itself.
void Choose(std::span<QRadioButton* const> group, int32_t index) {
  if (index >= 0 && size_t(index) < group.size()) group[size_t(index)]->setChecked(true);
}

}  // namespace filterui
