// The colour picker's controls and its painted frames.
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "color/ui/color_picker_fills.h"
#include "color/ui/color_picker_pictures.h"
#include "color/ui/color_picker_surfaces.h"
#include "color/ui/frm_color_picker.h"
#include "controls/text_box.h"

namespace color_ui {

namespace {

// One row per numeric box. The row's index is also the box's place in txtColor_ and, for rows 0 to
// 8, the place of its option button in optColor_, so reordering rows moves both.
struct BoxSpec {
  const char* Option;  // the caption beside the box
  // Goes unchanged to SetTextStyle: rows whose range starts at 0 carry 2, the two that reach down
  // to -128 carry 3.
  int32_t Style;
  // MaxLength has to leave room for the minus sign, so "-128" needs 4 where "255" needs 3.
  int32_t Min, Max, MaxLength;
  int X, Y;
};

// Boxes 0-8 carry the caption of their channel's option button; 9-12 a plain label.
constexpr BoxSpec kBoxes[FrmColorPicker::kBoxCount] = {
    {"H", 2, 0, 360, 3, 348, 118},    {"S", 2, 0, 100, 3, 348, 144},    {"B", 2, 0, 100, 3, 348, 170},
    {"R", 2, 0, 255, 3, 348, 205},    {"G", 2, 0, 255, 3, 348, 229},    {"B", 2, 0, 255, 3, 348, 253},
    {"L", 2, 0, 100, 3, 440, 118},    {"A", 3, -128, 127, 4, 440, 144}, {"B", 3, -128, 127, 4, 440, 170},
    {"C:", 2, 0, 100, 3, 440, 205},   {"M:", 2, 0, 100, 3, 440, 229},   {"Y:", 2, 0, 100, 3, 440, 253},
    {"K:", 2, 0, 100, 3, 440, 277},
};

// Runs parallel to the first nine rows of kBoxes. Both the 9 here and the loop bound in
// BuildControls must grow if another channel gets an option button.
constexpr int kOptionPos[9][2] = {{314, 120}, {314, 146}, {314, 172}, {314, 206}, {314, 230},
                                  {314, 254}, {407, 120}, {407, 146}, {407, 172}};

struct Tip {
  const char* Text;
  int X, Y;
  bool Percent;  // the "%" labels use their own face
};

// BuildControls reads a box's Option for rows 0 to 8 alone, so the captions seen beside boxes 9 to
// 12 come from this table and changing them in kBoxes shows nothing.
constexpr Tip kTips[] = {
    {"度", 384, 123, false}, {"%", 384, 147, true},  {"%", 384, 173, true},  {"#", 315, 294, false},
    {"C:", 423, 208, false}, {"M:", 423, 233, false}, {"Y:", 423, 259, false}, {"K:", 423, 283, false},
    {"%", 479, 206, true},   {"%", 479, 233, true},   {"%", 479, 258, true},   {"%", 479, 283, true},
    {"新的", 334, 14, false}, {"旧的", 334, 94, false},
};

QFont PercentFont() {
  QFont font(QStringLiteral("宋体"));
  font.setPointSizeF(10.5);
  return font;
}

// No layout manages these labels, so the size is fitted to the text here. The parent owns the
// label.
QLabel* MakeLabel(const QString& text, int x, int y, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

}  // namespace

// Every control is placed by fixed pixels and owned by the window through its parent pointer. It
// must run once, before anything uses the member pointers; a second run would stack a second set
// of controls over the first.
void FrmColorPicker::BuildControls() {
  setWindowTitle(QStringLiteral("拾色器"));
  // CustomizeWindowHint switches off the default title bar hints, so the title and the close
  // button have to be named again.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(502, 318);
  QPalette face = palette();
  face.setColor(QPalette::Window, ColorPickerPictures::WindowColor());
  face.setColor(QPalette::Button, ColorPickerPictures::WindowColor());
  setPalette(face);
  setAutoFillBackground(true);

  lblCaption_ = MakeLabel(QStringLiteral("选择前景色："), 8, 8, this);
  lblCaption_->setObjectName(QStringLiteral("LblCaption"));

  using ColorPickerFills::kFieldSize;
  // The frame in paintEvent leaves columns 12 to 267 and rows 30 to 285 free for this field.
  // Moving the field means changing that frame's numbers too.
  picColor_ = new PictureSurface(kFieldSize, kFieldSize, Qt::black, this);
  picColor_->setObjectName(QStringLiteral("PicColor"));
  picColor_->move(12, 30);
  picColor_->setCursor(ColorPickerPictures::RingCursor());
  // Covers rows 26 to 289, four more at each end than the bar frame's inner rows 30 to 285, so
  // there is room to draw beside the bar's very ends. Columns 270 to 277 stop just short of that
  // frame at 278.
  picLeft_ = new PictureSurface(8, 264, ColorPickerPictures::WindowColor(), this);
  picLeft_->setObjectName(QStringLiteral("PicLeft"));
  picLeft_->move(270, 26);
  picBar_ = new PictureSurface(ColorPickerFills::kBarWidth, ColorPickerFills::kBarHeight, Qt::black, this);
  picBar_->setObjectName(QStringLiteral("PicBar"));
  picBar_->move(280, 30);
  picRight_ = new PictureSurface(8, 264, ColorPickerPictures::WindowColor(), this);
  picRight_->setObjectName(QStringLiteral("PicRight"));
  picRight_->move(302, 26);

  colorNew_ = new SwatchLabel(this);
  colorNew_->setObjectName(QStringLiteral("ColorNew"));
  colorNew_->setGeometry(315, 30, 60, 30);
  // Starts on row 59, the last row of colorNew_, and covers it because later siblings lie on top.
  // Together the two fill rows 30 to 88, which is what their common frame encloses.
  colorOld_ = new SwatchLabel(this);
  colorOld_->setObjectName(QStringLiteral("ColorOld"));
  colorOld_->setGeometry(315, 59, 60, 30);

  cmdOk_ = new QPushButton(QStringLiteral("确定"), this);
  cmdOk_->setObjectName(QStringLiteral("CmdOk"));
  cmdOk_->setGeometry(400, 24, 85, 21);
  cmdOk_->setDefault(true);
  cmdCancel_ = new QPushButton(QStringLiteral("取消"), this);
  cmdCancel_->setObjectName(QStringLiteral("CmdCancel"));
  cmdCancel_->setGeometry(400, 60, 85, 21);

  // Radio buttons with the same parent exclude one another, so these nine form one group without a
  // QButtonGroup.
  for (int k = 0; k < 9; ++k) {
    auto* option = new QRadioButton(QString::fromUtf8(kBoxes[k].Option), this);
    option->setObjectName(QStringLiteral("OptColor%1").arg(k));
    option->setGeometry(kOptionPos[k][0], kOptionPos[k][1], 31, 17);
    optColor_[size_t(k)] = option;
  }
  for (int k = 0; k < kBoxCount; ++k) {
    const BoxSpec& boxLayout = kBoxes[k];
    auto* box = new controls::TextBox(this);
    box->setObjectName(QStringLiteral("TxtColor%1").arg(k));
    box->SetTextStyle(boxLayout.Style);
    box->SetMin(boxLayout.Min);
    box->SetMax(boxLayout.Max);
    box->SetMaxLength(boxLayout.MaxLength);
    box->setGeometry(boxLayout.X, boxLayout.Y, 33, 20);
    txtColor_[size_t(k)] = box;
  }
  txtRgb_ = new controls::TextBox(this);
  txtRgb_->setObjectName(QStringLiteral("TxtRgb"));
  txtRgb_->SetTextStyle(controls::TextBoxTextStyle::FreeText);
  txtRgb_->SetMin(0);
  // 16777215 is 0xFFFFFF, the largest 24-bit value.
  txtRgb_->SetMax(16777215);
  txtRgb_->SetMaxLength(0);
  txtRgb_->setGeometry(328, 290, 53, 20);

  for (const Tip& tip : kTips) {
    QLabel* label = MakeLabel(QString::fromUtf8(tip.Text), tip.X, tip.Y, this);
    if (tip.Percent) {
      label->setFont(PercentFont());
      // MakeLabel measured the text in the inherited font, so the size is taken again after the
      // font change.
      label->adjustSize();
    }
  }

  chkWebColor_ = new QCheckBox(QStringLiteral("只有Web颜色"), this);
  chkWebColor_->setObjectName(QStringLiteral("ChkWebColor"));
  chkWebColor_->setGeometry(12, 294, 97, 21);
}

// Draws on the window itself, beneath its child controls, so a frame shows just where no control
// covers it.
void FrmColorPicker::paintEvent(QPaintEvent*) {
  struct Line {
    int X1, Y1, X2, Y2;
  };
  struct Frame {
    Line Lines[8];
  };
  // Sunken two-pixel frames around the field, the bar and the swatches: outer and inner
  // top, left, right, bottom, each line without its end point.
  static constexpr Frame kFrames[] = {
      {{{10, 28, 269, 28}, {11, 29, 268, 29}, {10, 28, 10, 287}, {11, 29, 11, 286},
        {269, 28, 269, 288}, {268, 29, 268, 287}, {10, 287, 269, 287}, {11, 286, 268, 286}}},
      {{{278, 28, 301, 28}, {279, 29, 300, 29}, {278, 28, 278, 287}, {279, 29, 279, 286},
        {301, 28, 301, 288}, {300, 29, 300, 287}, {278, 287, 301, 287}, {279, 286, 300, 286}}},
      {{{313, 28, 376, 28}, {314, 29, 375, 29}, {313, 28, 313, 90}, {314, 29, 314, 89},
        {376, 28, 376, 90}, {375, 29, 375, 89}, {313, 90, 377, 90}, {314, 89, 376, 89}}},
  };
  // Indexed like Frame::Lines: the top and left pairs are grey, the right and bottom pairs white,
  // which gives the sunken look.
  const QColor colours[8] = {QColor(172, 168, 153), QColor(178, 178, 178), QColor(172, 168, 153),
                             QColor(178, 178, 178), Qt::white, Qt::white, Qt::white, Qt::white};
  QPainter p(this);
  for (const Frame& frame : kFrames) {
    for (int i = 0; i < 8; ++i) {
      const Line& l = frame.Lines[i];
      // Filling a rectangle keeps the end point out, where drawLine would include it. The first
      // line, 10 to 269 on row 28, fills columns 10 to 268; the corner pixel at 269 is left to the
      // white right-hand line.
      if (l.Y1 == l.Y2) p.fillRect(QRect(l.X1, l.Y1, l.X2 - l.X1, 1), colours[i]);
      else p.fillRect(QRect(l.X1, l.Y1, 1, l.Y2 - l.Y1), colours[i]);
    }
  }
}

}  // namespace color_ui
