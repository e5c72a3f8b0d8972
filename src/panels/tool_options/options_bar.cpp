/*
 * Builds the options bar's widgets and puts the right frame in front. Each Build method makes one
 * frame and its controls, parked out of sight. Frame finds the frame of a tool kind, PlaceFrame
 * brings it forward, and PlaceSub does the same for a group inside a frame. Labels and boxes are
 * stored under their NumberBox value, which is how a label is matched to its number.
 */
#include "panels/tool_options/options_bar.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "controls/text_box.h"
#include "controls/tool_button.h"
#include "controls/xp_combox.h"
#include "image/cimage.h"
#include "panels/tool_box/picture_box.h"
#include "panels/tool_box/tool_pictures.h"
#include "panels/tool_box/upper_panel_host.h"
#include "panels/tool_options/drag_label.h"

namespace panels {

namespace {

constexpr QColor kBarColor(236, 233, 216);
// Every frame waits below the bar's visible height until a tool places it.
constexpr int kParkedTop = 100;
// Must stay below kParkedTop: a nested group parked at that top lies outside its parent's 26
// pixels and is clipped away.
constexpr int kFrameHeight = 26;

QWidget* NewFrame(QWidget* parent, int widthTwips) {
  auto* f = new QWidget(parent);
  // The frame must paint its own background, since PlaceFrame lays it over the earlier frame
  // without hiding that one.
  f->setAutoFillBackground(true);
  QPalette pal = f->palette();
  pal.setColor(QPalette::Window, kBarColor);
  f->setPalette(pal);
  f->setGeometry(0, kParkedTop, Tw(widthTwips), kFrameHeight);
  return f;
}

// Here and in the helpers below, left and width go through Tw, while tops and heights are used as
// they stand.
QLabel* NewLabel(QWidget* parent, const char* text, int left, const char* tip = nullptr) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->move(Tw(left), 6);
  l->adjustSize();
  if (tip) l->setToolTip(QString::fromUtf8(tip));
  return l;
}

QCheckBox* NewCheck(QWidget* parent, const char* text, int left, const char* tip) {
  auto* c = new QCheckBox(QString::fromUtf8(text), parent);
  c->move(Tw(left), 4);
  c->adjustSize();
  c->setToolTip(QString::fromUtf8(tip));
  return c;
}

controls::ToolButton* NewButton(QWidget* parent, const QString& picture, int left, int width, const char* tip) {
  auto* b = new controls::ToolButton(parent);
  b->setGeometry(Tw(left), 4, Tw(width), 18);
  ToolPictures::Dress(*b, ToolPictures::Load(picture));
  b->setToolTip(QString::fromUtf8(tip));
  return b;
}

// The list was made elsewhere; from setParent on it belongs to the frame and is deleted with it.
// Changing the parent also hides a widget, hence the show at the end.
void PlaceList(controls::XpCombox* list, QWidget* parent, int left, int width, const char* tip) {
  list->setParent(parent);
  list->setGeometry(Tw(left), 3, Tw(width), 20);
  if (tip) list->setToolTip(QString::fromUtf8(tip));
  list->show();
}

}  // namespace

// The order matters: Build places the lists without a null check, so they are fetched first, and
// the preview needs the picture box that Build makes. The host is kept by reference and must
// outlive the bar.
OptionsBar::OptionsBar(UpperPanelHost& host) : host_(host), bar_(host.ToolBarRegion()) {
  for (int i = 0; i < 6; ++i) lists_[size_t(i)] = host.OptionList(i);
  Build();
  ConnectHandlers();
  DrawCheckBoard();
}

OptionsBar::~OptionsBar() = default;

// The limits and the typing style come from RangeOf, so a box's range is changed there. The box is
// stored under its enumerator, so kNumberBoxCount must grow with NumberBox.
controls::TextBox* OptionsBar::AddNumberBox(NumberBox box, QWidget* parent, int left, int width) {
  const NumberRange r = RangeOf(box);
  auto* t = new controls::TextBox(parent);
  t->setGeometry(Tw(left), 4, Tw(width), 18);
  t->SetTextStyle(r.Unsigned ? controls::TextBoxTextStyle::UnsignedInteger : controls::TextBoxTextStyle::Integer);
  t->SetMin(r.Min);
  t->SetMax(r.Max);
  t->SetMaxLength(r.MaxLength);
  boxes_[size_t(box)] = t;
  return t;
}

// The tolerance group is made by BuildSelection and the blend group by BuildGradient.
// BuildPaintBucket makes neither, because one set of controls serves both tools.
void OptionsBar::Build() {
  BuildSelection();
  BuildZoom();
  BuildGradient();
  BuildPaintBucket();
  BuildPickColor();
  BuildEraser();
  BuildRedEye();
}

void OptionsBar::BuildSelection() {
  frameSelection_ = NewFrame(bar_, 12000);
  QWidget* f = frameSelection_;
  NewLabel(f, "叠加模式：", 120);
  static const char* const tips[] = {"新选区", "添加到选区", "从选区中减去", "与选区交叉"};
  static const int lefts[] = {1020, 1320, 1635, 1980};
  // The index ties together picture, position and tip: button 1 shows CombineMode1 at 1320 with
  // the second tip.
  for (int i = 0; i < 4; ++i)
    combineMode_[size_t(i)] = NewButton(f, QStringLiteral("CombineMode%1").arg(i), lefts[i], 270, tips[i]);
  labels_[size_t(NumberBox::Feather)] = new DragLabel(QStringLiteral("羽化："), f);
  labels_[size_t(NumberBox::Feather)]->move(Tw(2400), 6);
  labels_[size_t(NumberBox::Feather)]->setToolTip(QStringLiteral("软化选区的边缘"));
  AddNumberBox(NumberBox::Feather, f, 2880, 450)->SetTooltip(QStringLiteral("软化选区的边缘"));
  NewLabel(f, "像素", 3390);
  chkAntiAlias_ = NewCheck(f, "消除锯齿", 3840, "平滑边缘转换");

  // This group and the three after it are children of the selection frame and stay parked below
  // its visible height until PlaceSub moves them to the top.
  frameStyle_ = NewFrame(f, 4485);
  NewLabel(frameStyle_, "样式：", 90, "设置选框工具如何绘制");
  PlaceList(lists_[0], frameStyle_, 630, 1350, "设置选框工具如何绘制");
  labels_[size_t(NumberBox::Width)] = new DragLabel(QStringLiteral("宽度："), frameStyle_);
  labels_[size_t(NumberBox::Width)]->move(Tw(2145), 6);
  labels_[size_t(NumberBox::Width)]->setToolTip(QStringLiteral("设置选区宽度"));
  AddNumberBox(NumberBox::Width, frameStyle_, 2700, 450)->SetTooltip(QStringLiteral("设置选区宽度"));
  labels_[size_t(NumberBox::Height)] = new DragLabel(QStringLiteral("高度："), frameStyle_);
  labels_[size_t(NumberBox::Height)]->move(Tw(3225), 6);
  labels_[size_t(NumberBox::Height)]->setToolTip(QStringLiteral("设置选区高度"));
  AddNumberBox(NumberBox::Height, frameStyle_, 3780, 450)->SetTooltip(QStringLiteral("设置选区高度"));

  frameFillMode_ = NewFrame(f, 2355);
  NewLabel(frameFillMode_, "模式：", 120, "选择选区的生成模式");
  PlaceList(lists_[1], frameFillMode_, 720, 1350, "选择选区的生成模式");

  frameShape_ = NewFrame(f, 2505);
  NewLabel(frameShape_, "形状：", 120, "选择单行单列或者两者");
  PlaceList(lists_[2], frameShape_, 675, 1350, "选择单行单列或者两者");

  frameMagicWand_ = NewFrame(f, 5685);
  labels_[size_t(NumberBox::Tolerance)] = new DragLabel(QStringLiteral("容差："), frameMagicWand_);
  labels_[size_t(NumberBox::Tolerance)]->move(Tw(135), 6);
  AddNumberBox(NumberBox::Tolerance, frameMagicWand_, 630, 450)->SetTooltip(QStringLiteral("设置颜色取样时的范围"));
  // These two boxes also serve the paint bucket, whose variables OptionTargets picks by working
  // mode.
  chkContiuous_ = NewCheck(frameMagicWand_, "连续的", 1200, "只对连续像素采样");
  chkSampleFromAllLayer_ = NewCheck(frameMagicWand_, "从所有图层取样", 2160, "从复合图像中进行颜色采样");
}

void OptionsBar::BuildZoom() {
  frameZoom_ = NewFrame(bar_, 12000);
  zoomMode_[0] = NewButton(frameZoom_, QStringLiteral("ZoomIn"), 90, 270, "放大");
  zoomMode_[1] = NewButton(frameZoom_, QStringLiteral("ZoomOut"), 435, 270, "缩小");
  chkAdjustWindow_ = NewCheck(frameZoom_, "调整窗口大小以满屏显示", 930, "用缩放工具缩放时调整窗口大小");
  chkIgnorePanel_ = NewCheck(frameZoom_, "忽略调板", 3330, "使用缩放工具放大时忽略调板");
  frameZoomButton_ = NewFrame(frameZoom_, 4275);
  struct Cmd {
    const char* Text;
    const char* Tip;
    int Left;
    ViewCommand Command;
  };
  static const Cmd cmds[] = {{"实际像素", "将当前窗口缩放为1:1", 120, ViewCommand::ActualPixels},
                             {"适合屏幕", "将当前窗口缩放为屏幕大小", 1320, ViewCommand::FitToScreen},
                             {"填充屏幕", "缩放当前窗口以适合屏幕", 2520, ViewCommand::FillScreen}};
  for (const Cmd& c : cmds) {
    auto* b = new QPushButton(QString::fromUtf8(c.Text), frameZoomButton_);
    b->setGeometry(Tw(c.Left), 3, Tw(1050), Tw(300));
    b->setToolTip(QString::fromUtf8(c.Tip));
    const ViewCommand command = c.Command;
    // The lambda holds its own copy of the command, and passing this as context ends the
    // connection when the options bar is destroyed, even if the button lives on.
    connect(b, &QPushButton::clicked, this, [this, command] { host_.RunViewCommand(command); });
  }
}

void OptionsBar::BuildGradient() {
  frameGradient_ = NewFrame(bar_, 12000);
  picGradientPreView_ = new PictureBox(frameGradient_);
  picGradientPreView_->setGeometry(Tw(90), Tw(60), Tw(1335), Tw(270));
  picGradientPreView_->setToolTip(QStringLiteral("点按可编辑渐变"));
  static const char* const tips[] = {"线性渐变", "径向渐变", "角度渐变", "对称渐变", "菱形渐变"};
  static const int lefts[] = {1650, 1995, 2340, 2670, 3015};
  for (int i = 0; i < 5; ++i)
    gradientButton_[size_t(i)] = NewButton(frameGradient_, QStringLiteral("GradientKind%1").arg(i), lefts[i], 300,
                                           tips[i]);
  frameBorder_ = NewFrame(frameGradient_, 4000);
  // Moved to the top at once because this group is a fixed part of the gradient frame, unlike the
  // blend group below, which stays parked until it is placed.
  frameBorder_->move(Tw(7410), 0);
  chkInvert_ = NewCheck(frameBorder_, "反向", 0, "反向渐变颜色");
  chkDither_ = NewCheck(frameBorder_, "仿色", 750, "仿色以减少带宽");
  chkUseTransparent_ = NewCheck(frameBorder_, "透明区域", 1500, "用渐变的蒙版绘制");
  labels_[size_t(NumberBox::Edges)] = new DragLabel(QStringLiteral("边数："), frameBorder_);
  labels_[size_t(NumberBox::Edges)]->move(Tw(2565), 6);
  labels_[size_t(NumberBox::Edges)]->setToolTip(QStringLiteral("菱形的边数"));
  AddNumberBox(NumberBox::Edges, frameBorder_, 3105, 450)->SetTooltip(QStringLiteral("菱形的边数"));

  frameBlend_ = NewFrame(frameGradient_, 3945);
  NewLabel(frameBlend_, "模式：", 90);
  PlaceList(lists_[4], frameBlend_, 600, 1455, nullptr);
  labels_[size_t(NumberBox::Opacity)] = new DragLabel(QStringLiteral("不透明度："), frameBlend_);
  labels_[size_t(NumberBox::Opacity)]->move(Tw(2160), 6);
  labels_[size_t(NumberBox::Opacity)]->setToolTip(QStringLiteral("不透明度"));
  AddNumberBox(NumberBox::Opacity, frameBlend_, 3060, 600)->SetTooltip(QStringLiteral("不透明度"));
}

void OptionsBar::BuildPaintBucket() {
  framePaintBucket_ = NewFrame(bar_, 12000);
  NewLabel(framePaintBucket_, "填充：", 90);
  PlaceList(lists_[5], framePaintBucket_, 720, 1455, "设置填充区域的源");
  imagePattern_ = new PictureBox(framePaintBucket_);
  imagePattern_->setGeometry(Tw(2280), Tw(45), Tw(375), Tw(270));
  imagePattern_->setScaledContents(true);
  // The pattern until the user picks one: a small weave of two warm tones.
  QImage weave(8, 8, QImage::Format_RGB32);
  // Halving the coordinates gives squares of two pixels: (0,0) and (2,2) are light, (2,0) is dark.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) weave.setPixel(x, y, ((x / 2 + y / 2) % 2) ? qRgb(196, 150, 90) : qRgb(240, 214, 160));
  auto pattern = std::make_shared<CImage>();
  if (pattern->CreateNewImage(8, 8, 24, 0)) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const QRgb c = weave.pixel(x, y);
        // Rows are found by the stride, which may be longer than the 24 bytes of pixels; pixel
        // (2,1) lies at Stride + 6.
        uint8_t* p = pattern->Pointer() + y * pattern->Stride() + x * 3;
        // The bytes of a pixel are stored blue first, then green and red.
        p[0] = uint8_t(qBlue(c));
        p[1] = uint8_t(qGreen(c));
        p[2] = uint8_t(qRed(c));
      }
  }
  // The same weave is handed over twice: as the image to fill with and as the picture to show.
  SetPattern(pattern, weave);
}

void OptionsBar::BuildPickColor() {
  framePickColor_ = NewFrame(bar_, 12000);
  NewLabel(framePickColor_, "取样大小：", 90, "吸管取样的最大像素数目");
  PlaceList(lists_[3], framePickColor_, 1080, 1350, "吸管取样的最大像素数目");
}

// Label and box go under the same index, so a drag on the label can find its number.
QLabel* OptionsBar::AddNumberRow(NumberBox box, QWidget* parent, const char* label, int labelLeft, int boxLeft,
                                 const char* tip) {
  auto* l = new DragLabel(QString::fromUtf8(label), parent);
  l->move(Tw(labelLeft), 6);
  l->setToolTip(QString::fromUtf8(tip));
  labels_[size_t(box)] = l;
  AddNumberBox(box, parent, boxLeft, 450)->SetTooltip(QString::fromUtf8(tip));
  return l;
}

void OptionsBar::BuildEraser() {
  frameEraser_ = NewFrame(bar_, 12000);
  AddNumberRow(NumberBox::BrushSize, frameEraser_, "大小：", 90, 630, "橡皮擦的直径");
  NewLabel(frameEraser_, "像素", 1140);
}

void OptionsBar::BuildRedEye() {
  frameRedEye_ = NewFrame(bar_, 12000);
  AddNumberRow(NumberBox::RedEyeTolerance, frameRedEye_, "容限：", 90, 700, "红色比其他颜色多出多少才算红眼");
  AddNumberRow(NumberBox::RedEyeSaturation, frameRedEye_, "饱和度：", 1440, 2250, "去除后红色保留的比例");
}

// Kept gives null, meaning that no frame is to change; check for it before PlaceFrame, which uses
// the pointer unchecked.
QWidget* OptionsBar::Frame(OptionFrame frame) const {
  switch (frame) {
    case OptionFrame::Selection: return frameSelection_;
    case OptionFrame::PickColor: return framePickColor_;
    case OptionFrame::Gradient: return frameGradient_;
    case OptionFrame::PaintBucket: return framePaintBucket_;
    case OptionFrame::Zoom: return frameZoom_;
    case OptionFrame::RedEye: return frameRedEye_;
    case OptionFrame::Eraser: return frameEraser_;
    case OptionFrame::Kept: return nullptr;
  }
  return nullptr;
}

// The earlier frame is not hidden, only covered: the tool frames are equally wide, so the raised
// one hides it fully.
void OptionsBar::PlaceFrame(QWidget* frame) {
  frame->setGeometry(35, 3, frame->width(), kFrameHeight);
  frame->show();
  frame->raise();
  front_ = frame;
}

void OptionsBar::PlaceSub(QWidget* sub, QWidget* parent, int left) {
  // A new parent hides the group; it is shown again where it now belongs.
  if (sub->parentWidget() != parent) sub->setParent(parent);
  // Here left is in pixels of the parent and does not go through Tw; the group keeps the width it
  // was built with.
  sub->setGeometry(left, 0, sub->width(), kFrameHeight);
  sub->show();
  sub->raise();
}

const QImage& OptionsBar::GradientPreview() const { return picGradientPreView_->Backing(); }

}  // namespace panels
