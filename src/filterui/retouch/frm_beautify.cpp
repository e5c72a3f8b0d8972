/*
 * Builds the controls of one dialog that serves eight retouch tools, then fits it to a single tool
 * and prepares the pixel layers that tool works on. The constructor makes the widgets and leaves
 * the window unloaded. Load reads the filter key, checks the pixel format and the memory, opens
 * the live preview, and then runs SetUpTool before PrepareLayers, because the layers depend on the
 * slider values and the pane size. Slider handlers keep the brush fields current and leave the
 * costly rebuilding to the mouse release. The flag unloaded_ tells the handlers and the clean-up
 * whether the preview is open.
 */
#include "filterui/retouch/frm_beautify.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "base/pixel_math.h"
#include "controls/property_bag.h"
#include "controls/slider.h"
#include "controls/slider_pictures.h"
#include "controls/tool_button.h"
#include "filterui/filter_state.h"
#include "filterui/retouch/retouch_picture.h"
#include "image/ops/operation_frame.h"
#include "image/pixel_format.h"
#include "panels/tool_box/tool_pictures.h"
#include "platform/memory_status.h"
#include "platform/message_box.h"
#include "view/canvas.h"

namespace {

using Tool = FrmBeautify::Tool;

// One row per tool. Key is compared whole with the filter key; Caption serves as the window title,
// the name of the committed step and the text handed to the out-of-memory message. The texts are
// UTF-8 and go through QString::fromUtf8 wherever they reach a widget.
struct ToolSpec {
  const char* Key;
  Tool Which;
  const char* Caption;
  const char* Hint;
};

// A new Tool value needs a row here: without one its key is not recognised and SpecOf answers with
// the first row.
constexpr ToolSpec kTools[] = {
    {"SmoothSkin", Tool::SmoothSkin, "磨皮祛痘", "去除脸上的痘痘、雀斑、皱纹、眼圈、黑眼袋等等。"},
    {"VirBlurByHandle", Tool::VirBlurByHandle, "手动涂抹", "拖动鼠标左键，涂抹出图像清晰的区域。"},
    {"VirBlurByShape", Tool::VirBlurByShape, "形状虚化", "拖动鼠标左键，涂抹出图像清晰的区域。"},
    {"LocalColorize", Tool::LocalColorize, "局部彩色笔", "点击左键,涂抹出需要彩色的区域。"},
    {"LocalMasic", Tool::LocalMasic, "局部马赛克", "鼠标点击处即出现马赛克效果，可模糊水印，背景。"},
    {"ChangeEye", Tool::ChangeEye, "眼睛缩放", "选择画笔大小，用画笔缩放来改变眼睛大小。"},
    {"ThinFace", Tool::ThinFace, "瘦脸瘦身", "拉动鼠标进行瘦脸瘦身。"},
    {"Liquefaction", Tool::Liquefaction, "液化", "拉动鼠标进行图像液态化模拟。"},
};

// Falls back to the first row, so the reference is valid for any value and callers need no check.
const ToolSpec& SpecOf(Tool t) {
  for (const ToolSpec& s : kTools)
    if (s.Which == t) return s;
  return kTools[0];
}

// Indexed by the liquefy tool number, the same number that becomes toolMode_, so the order must
// match the buttons and the shortcut keys.
constexpr const char* kLiquefyTips[] = {"向前变形工具", "重建工具",     "顺时针旋转扭曲工具", "逆时针旋转扭曲工具",
                                        "收缩工具",     "膨胀工具",     "左上推工具",         "右下推工具",
                                        "左上镜像工具", "右下镜像工具"};

// A slider made as a loaded control, so that its first value is announced even when it
// equals the loaded one and every parameter is filled from the set-up.
controls::Slider* LoadedSlider(QWidget* parent, int32_t trackWidth, int32_t min, int32_t max) {
  auto* s = new controls::Slider(parent);
  const controls::PropertyBag bag{{QStringLiteral("Min"), min},
                                  {QStringLiteral("Max"), max},
                                  {QStringLiteral("SliderImage"), QVariant::fromValue(controls::SliderThumb())},
                                  {QStringLiteral("SliderBackImage"), QVariant::fromValue(controls::SliderTrack(trackWidth))}};
  s->ReadProperties(bag);
  return s;
}

QLabel* Label(QWidget* parent, const char* text, int x, int y, int w = 80, int h = 18) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setGeometry(x, y, w, h);
  return l;
}

// A caption at the top-left, the value label to its right, the slider under them.
controls::Slider* SliderRow(QWidget* parent, const char* caption, int y, int32_t min, int32_t max, QLabel** value,
                            QLabel** captionLabel = nullptr) {
  QLabel* c = Label(parent, caption, 2, y);
  if (captionLabel) *captionLabel = c;
  // A row without a read-out passes null, as the gradient row does.
  if (value) *value = Label(parent, "", 120, y, 70);
  controls::Slider* s = LoadedSlider(parent, 150, min, max);
  s->move(20, y + 20);
  return s;
}

// A slider row with words at both ends ("小" .. "大", "清晰" .. "模糊"): the track stands
// between them, clear of the longest word either end takes.
controls::Slider* EndLabelledRow(QWidget* parent, const char* caption, int32_t min, int32_t max, QLabel** value,
                                 QLabel** low, QLabel** high, QLabel** captionLabel = nullptr) {
  constexpr int kEnd = 26;  // two characters and a gap
  QLabel* c = Label(parent, caption, 2, 0);
  if (captionLabel) *captionLabel = c;
  if (value) *value = Label(parent, "", 120, 0, 70);
  // The track length comes from the parent's present width, so the row must be sized before this
  // call. A 192-pixel row gives 192 - 52 - 2 = 138.
  controls::Slider* s = LoadedSlider(parent, parent->width() - 2 * kEnd - 2, min, max);
  s->move(kEnd, 20);
  *low = Label(parent, "", 0, 18, kEnd - 2);
  *high = Label(parent, "", kEnd + s->width() + 2, 18, kEnd - 2);
  return s;
}

// Two choices side by side after a caption; the first one chosen.
template <class OnClick>
std::array<QRadioButton*, 2> TwoChoices(QWidget* parent, const char* caption, const char* first, const char* second,
                                        int y, QObject* receiver, OnClick onClick) {
  Label(parent, caption, 2, y + 2, 40);
  std::array<QRadioButton*, 2> out{};
  for (int32_t i = 0; i < 2; ++i) {
    out[size_t(i)] = new QRadioButton(QString::fromUtf8(i == 0 ? first : second), parent);
    out[size_t(i)]->setGeometry(46 + 70 * i, y, 70, 22);
    // Listens to clicked, not toggled, so the setChecked below does not run the handler during
    // construction. The buttons exclude one another because they share a parent, hence each pair
    // needs a parent of its own.
    QObject::connect(out[size_t(i)], &QRadioButton::clicked, receiver, [onClick, i] { onClick(i); });
  }
  out[0]->setChecked(true);
  return out;
}

}  // namespace

FrmBeautify::FrmBeautify(Canvas& canvas, QWidget* parent) : QDialog(parent), canvas_(canvas) {
  setWindowTitle(QStringLiteral("美化"));
  // A fixed border, a close box and no minimise or maximise button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  BuildControls();
}

// Closes the preview when the window is destroyed without having passed through done. The effect
// layer is parted from effectSelection_ before it is released, since that member is declared after
// effect_ and is therefore destroyed before it.
FrmBeautify::~FrmBeautify() {
  if (!unloaded_) preview_.Close();
  if (effect_) {
    effect_->SetSelection(nullptr);
    effect_->DisposeResource();
  }
}

// Leaves tool untouched when the key matches no row. The comparison is exact, including upper and
// lower case.
bool FrmBeautify::ToolOfKey(const std::string& key, Tool& tool) {
  for (const ToolSpec& s : kTools)
    if (key == s.Key) {
      tool = s.Which;
      return true;
    }
  return false;
}

const char* FrmBeautify::CaptionOf(Tool tool) { return SpecOf(tool).Caption; }

std::string FrmBeautify::NoMemoryMessage(const std::string& caption) {
  return OutOfMemoryMessage(caption);
}

// These four tools paint through a mask of one byte per pixel. Together with the two IsWarp tools,
// the eye tool and the shape blur they cover the eight values, and much of the code branches along
// these lines.
bool FrmBeautify::IsBrush() const {
  return tool_ == Tool::SmoothSkin || tool_ == Tool::VirBlurByHandle || tool_ == Tool::LocalColorize ||
         tool_ == Tool::LocalMasic;
}

// Makes the controls of all tools at once, with the tool-specific panels hidden; SetUpTool later
// shows and moves what the chosen tool needs. The widgets belong to their Qt parents, so nothing
// here is deleted by hand.
void FrmBeautify::BuildControls() {
  picCanvas_ = new RetouchPicture(this);
  picCanvas_->SetBuffer(&buffer_);
  horiScroll_ = new QScrollBar(Qt::Horizontal, this);
  vertScroll_ = new QScrollBar(Qt::Vertical, this);
  picToolBar_ = new QWidget(this);
  picTool_ = new QWidget(this);
  picTool_->hide();
  for (int32_t i = 0; i < 10; ++i) {
    auto* b = new controls::ToolButton(picTool_);
    b->setGeometry(7, 6 + 25 * i, 25, 19);
    // A face per state, as the tool box has them, so the chosen tool shows sunken.
    panels::ToolPictures::Dress(*b, panels::ToolPictures::Load(QStringLiteral("LiquefyTool%1").arg(i)));
    b->setToolTip(QString::fromUtf8(kLiquefyTips[i]));
    // The first button starts pressed to agree with the initial toolMode_ of 0.
    b->SetButtonState(i == 0 ? controls::ToolButtonState::Selected : controls::ToolButtonState::Normal);
    connect(b, &controls::ToolButton::Click, this, [this, i] { SelectLiquefyTool(i); });
    toolButtons_[size_t(i)] = b;
  }

  // The zoom row.
  zoomOut_ = new QLabel(picToolBar_);
  zoomOut_->setGeometry(4, 8, 20, 20);
  zoomOut_->setToolTip(QStringLiteral("缩小"));
  // The slider value is an index into the zoom table, not a percentage.
  zoomSlider_ = LoadedSlider(picToolBar_, 110, 0, 100);
  zoomSlider_->move(26, 10);
  zoomIn_ = new QLabel(picToolBar_);
  zoomIn_->setGeometry(138, 8, 20, 20);
  zoomIn_->setToolTip(QStringLiteral("放大"));
  zoomOri_ = new QPushButton(QStringLiteral("1:1"), picToolBar_);
  zoomOri_->setGeometry(162, 6, 34, 24);
  zoomOri_->setToolTip(QStringLiteral("放大"));
  zoomOri_->setAutoDefault(false);
  for (QLabel* z : {zoomOut_, zoomIn_}) {
    // Mouse tracking delivers moves without a pressed button, which a hover effect on a plain
    // label depends on. Load installs the same filter again on these labels; Qt then moves it to
    // the front rather than calling it twice.
    z->setMouseTracking(true);
    z->installEventFilter(this);
  }
  SetZoomPicture(false, "Normal");
  SetZoomPicture(true, "Normal");
  lblHint_ = new QLabel(picToolBar_);
  lblHint_->setGeometry(6, 36, 188, 44);
  lblHint_->setWordWrap(true);
  lblHint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // Brush size, strength and pen mode.
  picPanel0_ = new QWidget(picToolBar_);
  picPanel0_->resize(196, 166);
  picPanel0_->hide();
  auto* radiusRow = new QWidget(picPanel0_);
  radiusRow->setGeometry(0, 0, 192, 46);
  QLabel *radiusLow = nullptr, *radiusHigh = nullptr;
  sliderRadius_ = EndLabelledRow(radiusRow, "画笔大小：", 10, 250, &lblRadiusValue_, &radiusLow, &radiusHigh);
  radiusLow->setText(QStringLiteral("小"));
  radiusHigh->setText(QStringLiteral("大"));
  // The strength row sits in a widget of its own so that SetUpTool can hide it or carry it over to
  // the shape panel as a whole.
  picStrength_ = new QWidget(picPanel0_);
  picStrength_->setGeometry(0, 46, 192, 46);
  sliderStrength_ = EndLabelledRow(picStrength_, "虚化力度：", 1, 100, &lblStrengthValue_, &lblStrengthLow_,
                                   &lblStrengthHigh_, &lblStrength_);
  lblStrengthLow_->setText(QStringLiteral("清晰"));
  lblStrengthHigh_->setText(QStringLiteral("模糊"));
  picPenMode_ = new QWidget(picPanel0_);
  picPenMode_->setGeometry(0, 96, 192, 22);
  optWorkingMode_ = TwoChoices(picPenMode_, "模式：", "画笔", "橡皮擦", 0, this, [this](int32_t i) { OnWorkingMode(i); });

  // The shape blur's panel.
  picPanel1_ = new QWidget(picToolBar_);
  picPanel1_->resize(196, 170);
  picPanel1_->hide();
  sliderFocus_ = SliderRow(picPanel1_, "焦点范围：", 0, 20, 125, &lblFocusValue_);
  sliderGradient_ = SliderRow(picPanel1_, "渐变范围：", 46, 1, 100, nullptr);
  optShape_ = TwoChoices(picPanel1_, "形状：", "圆形", "矩形", 146, this, [this](int32_t i) { OnShape(i); });

  // The liquefy density.
  picFeather_ = new QWidget(picToolBar_);
  picFeather_->resize(192, 46);
  picFeather_->hide();
  sliderFeather_ = SliderRow(picFeather_, "画笔密度", 0, 1, 100, &lblFeatherValue_);

  picButton_ = new QWidget(picToolBar_);
  picButton_->setGeometry(4, 214, 192, 30);
  cmdReset_ = new QPushButton(QStringLiteral("复位"), picButton_);
  cmdReset_->setGeometry(0, 0, 60, 26);
  cmdOk_ = new QPushButton(QStringLiteral("确认"), picButton_);
  cmdOk_->setGeometry(64, 0, 60, 26);
  cmdOk_->setDefault(true);
  cmdCancel_ = new QPushButton(QStringLiteral("取消"), picButton_);
  cmdCancel_->setGeometry(128, 0, 60, 26);
  // Inside a dialog an auto-default button takes over the Enter key while it has the focus.
  // Switching that off here and for Cancel keeps Enter on OK.
  cmdReset_->setAutoDefault(false);
  cmdCancel_->setAutoDefault(false);

  timHover_ = new QTimer(this);
  timHover_->setInterval(100);
  timZoomIn_ = new QTimer(this);
  timZoomIn_->setInterval(100);
  timZoomOut_ = new QTimer(this);
  timZoomOut_->setInterval(100);

  connect(picCanvas_, &RetouchPicture::PointerDown, this, &FrmBeautify::OnPointerDown);
  connect(picCanvas_, &RetouchPicture::PointerMove, this, &FrmBeautify::OnPointerMove);
  connect(picCanvas_, &RetouchPicture::PointerUp, this, &FrmBeautify::OnPointerUp);
  connect(picCanvas_, &RetouchPicture::PointerEnterMove, this, &FrmBeautify::OnPointerEntered);
  connect(picCanvas_, &RetouchPicture::PointerHover, this, &FrmBeautify::OnPointerHover);
  connect(picCanvas_, &RetouchPicture::PointerLeave, this, &FrmBeautify::OnPointerLeave);
  // While the timer runs, the resting position is replayed as a pointer move ten times a second.
  connect(timHover_, &QTimer::timeout, this, [this] { OnPointerMove(QPointF(hoverX_, hoverY_)); });
  connect(timZoomIn_, &QTimer::timeout, this, [this] {
    // The timer polls the cursor and restores the normal picture once the pointer has left the
    // label. While buttonPressed_ is set the picture is left as it is.
    if (!buttonPressed_ && QApplication::widgetAt(QCursor::pos()) != zoomIn_) {
      timZoomIn_->stop();
      zoomButtonHover_ = false;
      SetZoomPicture(true, "Normal");
    }
  });
  connect(timZoomOut_, &QTimer::timeout, this, [this] {
    if (!buttonPressed_ && QApplication::widgetAt(QCursor::pos()) != zoomOut_) {
      timZoomOut_->stop();
      zoomButtonHover_ = false;
      SetZoomPicture(false, "Normal");
    }
  });

  // Dragging updates the number alone; the view is redrawn once, on release.
  connect(sliderRadius_, &controls::Slider::ValueChanged, this, [this] {
    brushRadius_ = sliderRadius_->Value();
    lblRadiusValue_->setText(QString::number(brushRadius_) + QStringLiteral("像素"));
  });
  connect(sliderRadius_, &controls::Slider::MouseUp, this, [this] {
    RenderView();
    PresentView();
  });
  connect(sliderStrength_, &controls::Slider::ValueChanged, this, [this] {
    brushStrength_ = sliderStrength_->Value();
    // The same slider means a percentage for the eye and warp tools and a size in pixels for the
    // others, so the unit depends on tool_.
    const bool percent = tool_ == Tool::ChangeEye || IsWarp();
    lblStrengthValue_->setText(QString::number(brushStrength_) + (percent ? QStringLiteral("%") : QStringLiteral("像素")));
  });
  // Rebuilding the effect layer covers the whole picture, so it waits for the release instead of
  // following each value.
  connect(sliderStrength_, &controls::Slider::MouseUp, this, &FrmBeautify::OnStrengthReleased);
  connect(sliderFeather_, &controls::Slider::ValueChanged, this,
          [this] { lblFeatherValue_->setText(QString::number(sliderFeather_->Value())); });
  connect(sliderFeather_, &controls::Slider::MouseUp, this, &FrmBeautify::BuildFalloff);
  connect(sliderFocus_, &controls::Slider::ValueChanged, this, [this] {
    lblFocusValue_->setText(QString::number(sliderFocus_->Value()) + QStringLiteral("%"));
    // A new focus value changes both ranges, because the gradient range is computed from both
    // sliders. The gradient slider below leaves the focus range alone.
    RecomputeRanges(true);
  });
  connect(sliderGradient_, &controls::Slider::ValueChanged, this, [this] { RecomputeRanges(false); });
  for (controls::Slider* s : {sliderFocus_, sliderGradient_})
    connect(s, &controls::Slider::MouseUp, this, [this] {
      RenderShapeBlur();
      RenderView();
      PresentView();
    });
  connect(zoomSlider_, &controls::Slider::ValueChanged, this, [this] {
    // updatingScroll_ marks changes made by the code itself. Without this test a programmatic
    // update would come back in here and start another layout and redraw; the scroll bars use the
    // same guard.
    if (updatingScroll_) return;
    // The buffer, the scroll bars and the scroll position are refreshed in that order, and just
    // when SetZoom reports a change. The clamp keeps the table index within 0 to 100.
    if (view_.SetZoom(zoom_.Table[size_t(std::clamp(zoomSlider_->Value(), 0, 100))])) {
      UpdateViewBuffer();
      ApplyScrollBars();
      ClampAndApply();
    }
    RenderView();
    PresentView();
  });
  // Goes through the slider rather than the view, so the thumb and the picture cannot disagree.
  connect(zoomOri_, &QPushButton::clicked, this, [this] { zoomSlider_->SetValue(zoom_.OneIndex); });
  connect(horiScroll_, &QScrollBar::valueChanged, this, [this](int v) {
    if (updatingScroll_) return;
    // The bar counts in units of ScrollScale: with a scale of 4, bar value 25 becomes scroll
    // position 100. LastScroll is set along with it.
    view_.X.Scroll = v * view_.X.ScrollScale;
    view_.X.LastScroll = view_.X.Scroll;
    RenderView();
    PresentView();
  });
  connect(vertScroll_, &QScrollBar::valueChanged, this, [this](int v) {
    if (updatingScroll_) return;
    view_.Y.Scroll = v * view_.Y.ScrollScale;
    view_.Y.LastScroll = view_.Y.Scroll;
    RenderView();
    PresentView();
  });
  connect(cmdOk_, &QPushButton::clicked, this, &FrmBeautify::OnOk);
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdReset_, &QPushButton::clicked, this, &FrmBeautify::OnReset);
}

// On each false return the preview is closed or was not opened, and unloaded_ is true.
bool FrmBeautify::Load() {
  if (!ToolOfKey(FilterState::CurrentFilterKey, tool_)) return false;
  caption_ = CaptionOf(tool_);
  CImage* doc = canvas_.Cimg.get();
  // The tools address three bytes a pixel; the menus open the window for nothing else.
  if (!doc || !doc->Pointer() || doc->PixelFormat() != PixelFormat24bppRGB) return false;
  // The unedited copy, the effect layer, the mask and the displacement fields are all
  // of the picture's size: the window opens only when the memory for them is there.
  const int64_t picture = int64_t(doc->Stride()) * doc->Height(), pixels = int64_t(doc->Width()) * doc->Height();
  int64_t need = picture;
  // The radii 500 and 250 must stay equal to the slider maxima in SetUpTool, since PrepareLayers
  // allocates the fields from the slider's maximum.
  if (IsWarp()) need += retouch::WarpField::BytesFor(doc->Width(), doc->Height(), tool_ == Tool::ThinFace ? 500 : 250);
  else need += picture + (IsBrush() ? pixels : 0);
  const int64_t available = platform::AvailableMemoryBytes();
  // A reading of zero or less skips the comparison and leaves the decision to Open. Open is not
  // attempted when the comparison fails.
  if ((available > 0 && need > available) || !preview_.Open(canvas_, false)) {
    MessageBox::ShowMessageBox(NoMemoryMessage(caption_), 0, "", 5, 0, "");
    return false;
  }
  // From here on the preview is open and has to be closed exactly once. The failure path below
  // closes it and sets the flag back, so the destructor does not close it again.
  unloaded_ = false;
  working_ = preview_.WorkingImage();
  // Must precede SetUpTool: the zoom table and the focus and gradient ranges are computed from
  // this size.
  imageWidth_ = working_->Width(), imageHeight_ = working_->Height(), imageStride_ = working_->Stride();
  SetUpTool();
  if (!PrepareLayers()) {
    preview_.Close();
    unloaded_ = true;
    MessageBox::ShowMessageBox(NoMemoryMessage(caption_), 0, "", 5, 0, "");
    return false;
  }
  installEventFilter(this);
  // Filtering the window and its children lets Esc and the tool keys work whichever control has
  // the focus. Widgets created after this loop would not be covered.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  // Comes last because drawing the view needs the layers to be in place.
  FitToWindow();
  return true;
}

int FrmBeautify::ShowModal() {
  if (!Load()) return QDialog::Rejected;
  return exec();
}

// OK, Cancel, Esc and the close box all end here. OnOk has committed by then, while the others
// arrive without a commit. The flag is raised first, so a handler that runs during the closing
// returns early, and a second call does not close the preview again.
void FrmBeautify::done(int result) {
  if (!unloaded_) {
    unloaded_ = true;
    timHover_->stop();
    timZoomIn_->stop();
    timZoomOut_->stop();
    picCanvas_->unsetCursor();
    preview_.Close();
  }
  QDialog::done(result);
}

void FrmBeautify::SetUpTool() {
  // 2 % / 5 % of the screen, 96 % x 90 % of it, a fixed size.
  const QScreen* screen = QGuiApplication::primaryScreen();
  // A 1920 x 1080 screen at the origin gives left 38, top 54, width 1843 and height 972. With no
  // primary screen, 1024 x 768 is assumed.
  const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  const QRect place(s.left() + RoundHalfEven(s.width() * 0.02), s.top() + RoundHalfEven(s.height() * 0.05),
                    RoundHalfEven(s.width() * 0.96), RoundHalfEven(s.height() * 0.90));
  setFixedSize(place.size());
  move(place.topLeft());
  ArrangeControls();
  zoom_ = retouch::BuildZoomTable(imageWidth_, imageHeight_);

  if (tool_ != Tool::VirBlurByShape) {
    picPanel0_->move(4, 84);
    picPanel0_->show();
    // The limits are set before the value, so that a value such as 100 is judged against the new
    // range and not the old one.
    sliderRadius_->SetMin(10);
    sliderRadius_->SetMax(tool_ == Tool::ThinFace ? 500 : 250);
    sliderRadius_->SetValue(IsWarp() ? 100 : 50);
  }
  // Sets the range, then the value, then the words. A null label keeps the words given in
  // BuildControls, and low and high are then not read.
  auto strength = [this](int32_t min, int32_t max, int32_t value, const char* label, const char* low,
                         const char* high) {
    sliderStrength_->SetMin(min);
    sliderStrength_->SetMax(max);
    sliderStrength_->SetValue(value);
    if (label) {
      lblStrength_->setText(QString::fromUtf8(label));
      lblStrengthLow_->setText(QString::fromUtf8(low));
      lblStrengthHigh_->setText(QString::fromUtf8(high));
    }
  };
  switch (tool_) {
    case Tool::SmoothSkin: strength(1, 100, 10, "画笔力度", "小", "  大"); break;
    case Tool::LocalMasic: strength(1, 100, 10, "马赛克大小", "小", "  大"); break;
    case Tool::VirBlurByHandle: strength(1, 100, 10, nullptr, nullptr, nullptr); break;
    case Tool::LocalColorize:
      // Removing the colour takes no strength, so that row is hidden and the pen mode and the
      // buttons move up into the space.
      picPenMode_->move(6, 60);
      picButton_->move(4, 186);
      picStrength_->hide();
      break;
    case Tool::ChangeEye:
      picPenMode_->hide();
      picButton_->move(4, 210);
      // The one strength range that goes below zero; its lower end is labelled small and its upper
      // end large.
      strength(-100, 100, 20, "眼睛缩放", "小", "  大");
      break;
    // The pen mode row stays visible here, and its two choices switch toolMode_ between 0 and 1.
    case Tool::ThinFace: strength(1, 100, 100, "画笔力度", "小", "  大"); break;
    case Tool::Liquefaction:
      strength(1, 100, 100, "画笔压力", "小", "  大");
      // Qt hides a widget when its parent changes, so the show call below is required.
      picFeather_->setParent(picPanel0_);
      picFeather_->move(6, 120);
      picFeather_->show();
      picButton_->move(4, 250);
      picPenMode_->hide();
      break;
    case Tool::VirBlurByShape:
      // Below the hint, which takes two lines in the interface font.
      picPanel1_->move(4, 84);
      picButton_->move(4, 256);
      picPanel1_->show();
      sliderFocus_->SetValue(50);
      sliderGradient_->SetValue(50);
      strength(1, 50, 5, nullptr, nullptr, nullptr);
      // The strength row was built in picPanel0_, which stays hidden for this tool; it has to
      // change parents to be seen.
      picStrength_->setParent(picPanel1_);
      picStrength_->move(6, 96);
      picStrength_->show();
      cmdReset_->hide();
      break;
  }
  // Set for each tool, though BuildFalloff reads this slider for liquefy alone.
  sliderFeather_->SetValue(50);
  if (tool_ == Tool::Liquefaction) picTool_->show();
  setWindowTitle(QString::fromUtf8(caption_.c_str()));
  lblHint_->setText(QString::fromUtf8(SpecOf(tool_).Hint));
}

// Sets up the pointers and buffers that the strokes use. It returns false when a buffer cannot be
// had, and the caller then closes the preview.
bool FrmBeautify::PrepareLayers() {
  uint8_t* work = working_->Pointer();
  const uint8_t* backup = preview_.BackupImage()->Pointer();
  layers_ = {};
  layers_.Work = work;
  layers_.Width = imageWidth_, layers_.Height = imageHeight_, layers_.Stride = imageStride_;
  if (IsWarp()) {
    // The fields of the largest brush the radius slider allows.
    if (!warp_.Allocate(imageWidth_, imageHeight_, sliderRadius_->Max())) return false;
    // Needs the allocated fields and the strength that SetUpTool has just set.
    BuildFalloff();
    // The warp tools take their source pixels from the unedited copy. They get no effect layer and
    // no mask, so B and Mask stay unset.
    layers_.A = backup;
    // A position far outside the pane stands for no pointer, until the first move supplies a real
    // one.
    pointerX_ = pointerY_ = -10000;
    return true;
  }
  // The clone must have the same stride and height as the document, because whole pictures are
  // copied between the buffers with a single length.
  effect_ = working_->CloneImage();
  if (!effect_ || !effect_->Pointer() || effect_->Stride() != imageStride_ || effect_->Height() != imageHeight_)
    return false;
  effect_->SetSelection(&effectSelection_);
  if (IsBrush()) {
    try {
      // The mask starts uniform at 255, meaning nothing has been painted. A failed allocation
      // becomes a plain false, so that Load can show its message.
      brushMask_.assign(size_t(imageWidth_) * size_t(imageHeight_), 255);
    } catch (const std::bad_alloc&) {
      return false;
    }
    layers_.Mask = brushMask_.data();
  }
  RebuildEffect();
  const uint8_t* effect = effect_->Pointer();
  // With these three tools the document starts out as the effect picture, and the user brings the
  // original back.
  if (tool_ == Tool::VirBlurByHandle || tool_ == Tool::VirBlurByShape || tool_ == Tool::LocalColorize)
    std::memcpy(work, effect, size_t(imageStride_) * size_t(imageHeight_));
  // For the brush tools B is the picture the document starts from and A is what a stroke brings
  // in. Skin smoothing and mosaic paint the effect onto the original; manual blur and the colour
  // pen paint the original onto the effect.
  const bool paintsEffect = tool_ == Tool::SmoothSkin || tool_ == Tool::LocalMasic;
  layers_.A = paintsEffect ? effect : backup;
  layers_.B = paintsEffect ? backup : effect;
  if (tool_ == Tool::VirBlurByShape) {
    // The shape needs a centre before the first click, so it starts in the middle of the pane, in
    // window coordinates.
    pointerX_ = RoundHalfEven(picCanvas_->width() / 2.0);
    pointerY_ = RoundHalfEven(picCanvas_->height() / 2.0);
  } else {
    pointerX_ = pointerY_ = -10000;
  }
  return true;
}

// The effect layer afresh from the unedited picture.
void FrmBeautify::RebuildEffect() {
  // The warp tools have no effect layer, so there is nothing to rebuild.
  if (!effect_) return;
  // Starting from the unedited copy keeps strengths from adding up: going from 10 to 20 gives a
  // blur of 20 on the original, not a blur of 20 over one of 10. The buffer is overwritten in
  // place, so the pointers in layers_ stay valid.
  std::memcpy(effect_->Pointer(), preview_.BackupImage()->Pointer(), size_t(imageStride_) * size_t(imageHeight_));
  switch (tool_) {
    case Tool::SmoothSkin:
    case Tool::VirBlurByHandle:
    case Tool::VirBlurByShape: effect_->GaussianBlur(brushStrength_); break;
    case Tool::LocalColorize: effect_->Desaturate(); break;
    case Tool::LocalMasic: {
      const int32_t fillMode = 1;
      const COLORREF gap = 0xFF0000;
      effect_->Mosaic(brushStrength_, brushStrength_, 0, 0, fillMode, gap);
      break;
    }
    // The eye tool keeps the plain copy, which ScaleEye receives together with the document's
    // pixels.
    default: break;
  }
}
