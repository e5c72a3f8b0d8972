/*
 * Edits five level values per channel with draggable markers and number boxes, and maps the image
 * through tables built from them. Drags and typed values change the shown channel's entry in
 * levels_, then redraw the markers, select the custom preset and call ParameterChanged. Presets
 * and the automatic levels replace values in several channels and call ApplyAdjustment. ratio_
 * keeps a grey ratio per channel, so the grey point can follow when black or white moves. Box
 * limits are set on focus, tested while typing and checked again on leaving.
 */
#include "adjust/ui/levels_dialog.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "adjust/ui/adjust_pictures.h"
#include "adjust/ui/number_box.h"
#include "base/pixel_math.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "image/utility_text.h"
#include "platform/colors.h"
#include "platform/message_box.h"

namespace adjust_ui {

namespace {

constexpr COLORREF kWindowColor = platform::Rgb(240, 240, 240);
const QColor kHistColors[4] = {QColor(0, 0, 0), QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};

// The strip under the histogram: the window colour with a grey line along the top.
QImage StripPicture(bool line) {
  // The size just fits DrawMarker: the marker for 255 covers columns 255 to 263, and each marker
  // reaches down to row 8.
  QImage img(264, 9, QImage::Format_RGB888);
  img.fill(QColor(240, 240, 240));
  if (line) {
    QPainter p(&img);
    p.setPen(QColor(144, 144, 144));
    p.drawLine(0, 0, 263, 0);
  }
  return img;
}

QImage OutputRamp() {
  QImage img(258, 13, QImage::Format_RGB888);
  QPainter p(&img);
  for (int x = 0; x < 258; ++x) {
    // Columns 1 to 256 carry the greys 0 to 255. The two outer columns give -1 and 256, are
    // clamped, and are then covered by the border lines.
    const int v = std::clamp((x - 1) * 255 / 255, 0, 255);
    p.setPen(QColor(v, v, v));
    p.drawLine(x, 0, x, 12);
  }
  p.setPen(QColor(178, 178, 178));
  p.drawLine(0, 0, 257, 0);
  p.drawLine(0, 0, 0, 12);
  p.setPen(QColor(228, 228, 228));
  p.drawLine(0, 12, 257, 12);
  p.drawLine(257, 0, 257, 12);
  return img;
}

// A marker with its tip at (v + 4, 0), filled with `grey`.
void DrawMarker(QPainter& p, int32_t v, int32_t grey) {
  // The strips start at x 21 and the ramp at 24, so the tip for v lies at 21 + v + 4 = 25 + v, the
  // same x as the ramp column of grey v (24 + 1 + v).
  const QPoint shape[5] = {{v + 4, 0}, {v + 8, 5}, {v + 8, 8}, {v, 8}, {v, 5}};
  p.setPen(QColor(116, 116, 116));
  p.setBrush(QColor(grey, grey, grey));
  p.drawPolygon(shape, 5);
}

}  // namespace

LevelsDialog::LevelsDialog(Canvas& canvas, QWidget* parent) : CurvesLevelsFrame(canvas, "Level", parent) {
  setWindowTitle(QStringLiteral("色阶"));
  setFixedSize(394, 352);
  // The frame's top edge runs through the channel row: behind the list and its label.
  MakeGreyFrame(this, QRect(16, 52, 275, 293), true)->lower();
  MakeLabel(this, "预设：", 20, 15);
  MakeLabel(this, "  通道：", 22, 45)->setAutoFillBackground(true);
  MakeLabel(this, "输入色阶:", 24, 78);
  MakeLabel(this, "输出色阶:", 24, 262);
  CmbPreSet()->setGeometry(72, 12, 220, 20);
  CmbChannel()->setGeometry(72, 42, 100, 20);
  picHist_ = new PointerBox(this, kWindowColor);
  picHist_->setGeometry(24, 98, 258, 102);
  inputSlider_ = new PointerBox(this, kWindowColor);
  inputSlider_->setGeometry(21, 204, 264, 9);
  inputSlider_->SetPicture(StripPicture(true));
  auto* ramp = new QLabel(this);
  ramp->setGeometry(24, 284, 258, 13);
  ramp->setPixmap(QPixmap::fromImage(OutputRamp()));
  outputSlider_ = new PointerBox(this, kWindowColor);
  outputSlider_->setGeometry(21, 296, 264, 9);
  outputSlider_->SetPicture(StripPicture(false));
  const QPoint places[5] = {{24, 220}, {136, 220}, {240, 220}, {24, 312}, {240, 312}};
  for (int i = 0; i < 5; ++i) {
    auto* box = new controls::TextBox(this);
    box->setGeometry(QRect(places[i], QSize(41, 20)));
    box->SetTextStyle(i < 3 ? controls::TextBoxTextStyle::UnsignedInteger : controls::TextBoxTextStyle::FreeText);
    box->SetMin(0);
    box->SetMax(255);
    txtLevel_[size_t(i)] = box;
    connect(box, &controls::TextBox::GotFocus, this, [this, i] { OnBoxFocus(i); });
    connect(box, &controls::TextBox::Change, this, [this, i] { OnBoxChange(i); });
    connect(box, &controls::TextBox::MouseWheel, this,
            [this, i](platform::WPARAM w, platform::LPARAM) { OnBoxWheel(i, uint32_t(w)); });
  }
  PlaceButtons(312, 80, 112, 152);
  CmdOk()->setGeometry(312, 16, 75, 23);
  CmdCancel()->setGeometry(312, 48, 75, 23);
  ChkPreview()->adjustSize();

  connect(CmbPreSet(), &controls::XpCombox::Click, this, [this] { OnPreset(); });
  connect(CmbChannel(), &controls::XpCombox::Click, this, [this] { OnChannel(); });
  // Presses and moves of the left button; any release.
  auto left = [](std::function<void(QPointF)> f) {
    return [f](QPointF p, Qt::MouseButton b, Qt::MouseButtons bs, Qt::KeyboardModifiers) {
      // Qt reports a press with the pressed button, but a move with NoButton and the held buttons
      // in the mask, so both forms are tested. A right press during a left drag passes neither.
      if (b == Qt::LeftButton || (b == Qt::NoButton && (bs & Qt::LeftButton))) f(p);
    };
  };
  auto any = [](std::function<void(QPointF)> f) {
    return [f](QPointF p, Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers) { f(p); };
  };
  inputSlider_->OnPress = left([this](QPointF p) { OnInputPress(p); });
  inputSlider_->OnMove = left([this](QPointF p) { OnInputMove(p, false); });
  inputSlider_->OnRelease = any([this](QPointF) { OnSliderRelease(); });
  outputSlider_->OnPress = left([this](QPointF p) { OnOutputPress(p); });
  outputSlider_->OnMove = left([this](QPointF p) { OnOutputMove(p, false); });
  outputSlider_->OnRelease = any([this](QPointF) { OnSliderRelease(); });
  picHist_->OnPress = left([this](QPointF p) { OnBand(p, 0); });
  picHist_->OnMove = left([this](QPointF p) { OnBand(p, 1); });
  picHist_->OnRelease = any([this](QPointF p) { OnBand(p, 2); });
  SetPresetList(CmbPreSet(), kLevelCustomPreset);
  RecomputeRatios();
}

void LevelsDialog::LoadOwnParameters() {
  FillPresets(LevelPresetNames());
  levels_ = LevelSet{};
  RecomputeRatios();
  DrawHistogram();
  DrawLevelMarkers(true);
  DrawLevelMarkers(false);
  UpdateLevelTexts();
}

bool LevelsDialog::ApplyOperation(CImage& img) { return ApplyTables(img, LevelTables(levels_)); }

void LevelsDialog::ResetParameters() {
  CmbPreSet()->SetListIndex(0);
  SetLevels(*LevelPreset(0));
}

void LevelsDialog::TakeSnapshot() { snapshot_ = levels_; }

void LevelsDialog::RestoreBefore() {
  levels_ = snapshot_;
  UpdateLevelTexts();
  ApplyAdjustment();
}

void LevelsDialog::RecomputeRatios() {
  // FollowingGray uses these ratios to place the grey point when black or white is typed. After
  // values are replaced as a whole they are taken again, or the next edit would move the grey by
  // the old ratio.
  for (size_t c = 0; c < 4; ++c) ratio_[c] = GrayRatioOf(levels_[c]);
}

void LevelsDialog::UpdateLevelTexts() {
  Quietly([this] {
    const LevelValues& v = Shown();
    const int32_t values[5] = {v.InputBlack, v.InputGray, v.InputWhite, v.OutputBlack, v.OutputWhite};
    for (size_t i = 0; i < 5; ++i) {
      txtLevel_[i]->SetText(std::to_string(values[i]));
      txtLevel_[i]->SetTag(std::to_string(values[i]));
    }
  });
}

// ---- presets, channel, automatic levels ----

void LevelsDialog::OnPreset() {
  if (IsUpdating()) return;
  if (const std::optional<LevelSet> set = LevelPreset(CmbPreSet()->ListIndex())) SetLevels(*set);
}

void LevelsDialog::SetLevels(const LevelSet& set) {
  levels_ = set;
  RecomputeRatios();
  DrawLevelMarkers(true);
  DrawLevelMarkers(false);
  ApplyAdjustment();
  DrawHistogram();
  UpdateLevelTexts();
}

void LevelsDialog::OnChannel() {
  if (IsUpdating() || Channel() == currentChannel_) return;
  // Set before the drawing, because DrawHistogram reads it. No run is started, since showing
  // another channel changes no level.
  currentChannel_ = Channel();
  DrawHistogram();
  DrawLevelMarkers(true);
  DrawLevelMarkers(false);
  UpdateLevelTexts();
}

void LevelsDialog::RunAuto(const AutoOptions& o) {
  Auto(o.ShadowColor, o.MiddleColor, o.HighLightCoor, o.LowCut, o.HighCut, o.FindDeepAndLow, o.AutoMethod);
  // Auto sets channels 1 to 3 and has already applied them with the old values of channel 0. Its
  // input points go back to 0, 127, 255 so that they do not add to the automatic result, which is
  // why a second ApplyAdjustment follows.
  levels_[0].InputBlack = 0;
  levels_[0].InputGray = 127;
  levels_[0].InputWhite = 255;
  RecomputeRatios();
  UpdateLevelTexts();
  DrawLevelMarkers(true);
  DrawLevelMarkers(false);
  ApplyAdjustment();
}

void LevelsDialog::Auto(COLORREF shadow, COLORREF middle, COLORREF high, double lowCut, double highCut,
                        bool paraMiddle, int32_t method) {
  const CImage* img = Image();
  if (!img) return;
  LevelValues& r = levels_[1];
  LevelValues& g = levels_[2];
  LevelValues& b = levels_[3];
  // r, g and b refer straight into levels_, so the results land there without a copy back. The
  // clamp afterwards needs a gap of at least 2: black 30 and white 200 turn a grey of 20 into 31,
  // while with black 30 and white 31 the lower bound would exceed the upper, which std::clamp does
  // not allow.
  img->GetAutoPara(r.InputBlack, r.InputGray, r.InputWhite, g.InputBlack, g.InputGray, g.InputWhite, b.InputBlack,
                   b.InputGray, b.InputWhite, r.OutputBlack, r.OutputWhite, g.OutputBlack, g.OutputWhite,
                   b.OutputBlack, b.OutputWhite, shadow, middle, high, lowCut, highCut, paraMiddle, method);
  // The search leaves the grey points as they were: they are kept between the new black
  // and white points, where the dialog keeps them everywhere else.
  for (LevelValues* v : {&r, &g, &b})
    if (v->InputWhite - v->InputBlack >= 2)
      v->InputGray = std::clamp(v->InputGray, v->InputBlack + 1, v->InputWhite - 1);
  RecomputeRatios();
  UpdateLevelTexts();
  ApplyAdjustment();
  SelectCustomPreset();
}

// ---- drawing ----

void LevelsDialog::DrawHistogram() {
  const std::array<int32_t, 256>& h = Histogram(currentChannel_);
  histPicture_ = HistogramPicture(h, HistogramScale(h, SelectedPixels(), 6400), kHistColors[currentChannel_]);
  picHist_->SetPicture(histPicture_);
}

void LevelsDialog::DrawLevelMarkers(bool input) {
  PointerBox* strip = input ? inputSlider_ : outputSlider_;
  // copy() makes a deep copy, so drawing the markers does not alter the strip's own picture.
  QImage img = strip->Picture().copy();
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  const LevelValues& v = Shown();
  if (input) {
    // Markers are nine columns wide and can overlap, as with black 100 and grey 101; the later one
    // is then drawn on top.
    DrawMarker(p, v.InputBlack, 0);
    DrawMarker(p, v.InputGray, 133);
    DrawMarker(p, v.InputWhite, 255);
  } else {
    DrawMarker(p, v.OutputBlack, 0);
    DrawMarker(p, v.OutputWhite, 255);
  }
  p.end();
  strip->Cls();
  strip->PaintPicture(img, 0, 0);
}

// ---- markers ----

void LevelsDialog::OnInputPress(QPointF p) {
  dragging_ = true;
  dragInput_ = true;
  // Limited as in OnInputMove, so the nearest marker is chosen from the position it will be moved
  // to. The lower limit 4 is the tip of value 0.
  const double x = std::clamp(p.x(), 4.0, 260.0);
  marker_ = NearestInputMarker(Shown(), x);
  OnInputMove(QPointF(x, p.y()), true);
}

void LevelsDialog::OnInputMove(QPointF p, bool force) {
  if (!dragging_) return;
  const double x = std::clamp(p.x(), 4.0, 260.0);
  const int32_t rx = RoundHalfEven(x), ry = RoundHalfEven(p.y());
  // Moves inside the same rounded pixel are dropped, for example x 50.2 to 50.4 at the same
  // height, so they cause no redraw. A press sets force, because it must move the marker even if
  // the position is unchanged.
  if (!force && rx == lastX_ && ry == lastY_) return;
  lastX_ = rx;
  lastY_ = ry;
  LevelValues& v = Shown();
  SetInputLevel(v, ratio_[size_t(currentChannel_)], marker_, RoundHalfEven(x - 4));
  Quietly([&] {
    txtLevel_[0]->SetText(std::to_string(v.InputBlack));
    txtLevel_[1]->SetText(std::to_string(v.InputGray));
    txtLevel_[2]->SetText(std::to_string(v.InputWhite));
  });
  DrawLevelMarkers(true);
  ParameterChanged();
  SelectCustomPreset();
}

void LevelsDialog::OnOutputPress(QPointF p) {
  dragging_ = true;
  dragInput_ = false;
  marker_ = NearestOutputMarker(Shown(), p.x());
  OnOutputMove(p, true);
}

void LevelsDialog::OnOutputMove(QPointF p, bool force) {
  if (!dragging_) return;
  const int32_t rx = RoundHalfEven(p.x()), ry = RoundHalfEven(p.y());
  if (!force && rx == lastX_ && ry == lastY_) return;
  lastX_ = rx;
  lastY_ = ry;
  LevelValues& v = Shown();
  // The tip is 4 pixels right of the value, so a pointer at x 132 asks for 128.
  SetOutputLevel(v, marker_, RoundHalfEven(p.x() - 4));
  Quietly([&] {
    txtLevel_[3]->SetText(std::to_string(v.OutputBlack));
    txtLevel_[4]->SetText(std::to_string(v.OutputWhite));
  });
  DrawLevelMarkers(false);
  ParameterChanged();
  SelectCustomPreset();
}

void LevelsDialog::OnSliderRelease() {
  if (!dragging_) return;
  dragging_ = false;
  // An output drag leaves the ratio alone. An input drag takes it again for marker 2, from the
  // final values, so that a later typed black or white starts from where the drag ended.
  if (dragInput_ && marker_ == 2) ratio_[size_t(currentChannel_)] = GrayRatioOf(Shown());
  lastX_ = lastY_ = -1;
  if (Debounce()) Debounce()->Flush();
}

void LevelsDialog::OnBand(QPointF p, int32_t phase) {
  if (phase == 0) {
    banding_ = true;
    bandStart_ = int32_t(std::trunc(p.x()));
    return;
  }
  if (!banding_) return;
  // Each move clears the previous band before the snapshot is taken. Otherwise the inversion would
  // hit columns that are already inverted and turn them back. The band is just a display and
  // changes no level.
  picHist_->Cls();
  if (phase == 2) {
    banding_ = false;
    return;
  }
  const int32_t col = std::clamp(int32_t(std::trunc(p.x())), 1, 257);
  QImage img = picHist_->Snapshot();
  InvertHistogramBand(img, bandStart_, col);
  picHist_->PaintPicture(img, 0, 0);
}

// ---- number boxes ----

void LevelsDialog::OnBoxFocus(int32_t i) {
  auto value = [this](int k) { return BoxInteger(txtLevel_[size_t(k)]->Text()).value_or(0); };
  const int32_t b = value(0), g = value(1), w = value(2);
  // Keeps black < grey < white. The grey box is bounded by its neighbours, but black and white are
  // bounded by each other with a gap of 2, because the grey follows them. With 0, 127, 255, focus
  // on grey gives black a maximum of 126 and white a minimum of 128; focus on black or white gives
  // 253 and 2. Boxes 3 and 4 keep 0 to 255.
  if (i == 1) {
    txtLevel_[0]->SetMax(g - 1);
    txtLevel_[2]->SetMin(g + 1);
  } else if (i == 0 || i == 2) {
    txtLevel_[0]->SetMax(w - 2);
    txtLevel_[2]->SetMin(b + 2);
  }
  if (i <= 2) {
    txtLevel_[1]->SetMin(b + 1);
    txtLevel_[1]->SetMax(w - 1);
  }
  txtLevel_[size_t(i)]->SetTag(txtLevel_[size_t(i)]->Text());
}

void LevelsDialog::OnBoxChange(int32_t i) {
  if (IsUpdating()) return;
  controls::TextBox* box = txtLevel_[size_t(i)];
  const std::string text = box->Text();
  if (!Utility::IsUnsignedIntegerText(text)) return;
  const std::optional<int32_t> value = BoxInteger(text);
  // Half-typed or out-of-range numbers leave the levels as they are; OnBoxLeaving deals with them
  // later. With a minimum of 12, typing 120 is ignored at "1" and taken from "12" on.
  if (!value || *value < box->Min() || *value > box->Max()) return;
  Quietly([&] {
    ParameterChanged();
    LevelValues& v = Shown();
    const double ratio = ratio_[size_t(currentChannel_)];
    switch (i) {
      case 0:
        v.InputBlack = *value;
        // The new black is stored first, since FollowingGray works from the values in v. Just the
        // grey box is rewritten, so the text being typed is not disturbed.
        v.InputGray = FollowingGray(v, ratio);
        txtLevel_[1]->SetText(std::to_string(v.InputGray));
        break;
      case 1:
        v.InputGray = *value;
        ratio_[size_t(currentChannel_)] = GrayRatioOf(v);
        break;
      case 2:
        v.InputWhite = *value;
        v.InputGray = FollowingGray(v, ratio);
        txtLevel_[1]->SetText(std::to_string(v.InputGray));
        break;
      case 3: v.OutputBlack = *value; break;
      default: v.OutputWhite = *value; break;
    }
    DrawLevelMarkers(i < 3);
    box->SetTag(text);
    SelectCustomPreset();
  });
}

void LevelsDialog::OnBoxLeaving(int32_t i) {
  controls::TextBox* box = txtLevel_[size_t(i)];
  const int32_t min = int32_t(box->Min()), max = int32_t(box->Max());
  // A text that is no number is answered like an empty box.
  const std::optional<LeaveCorrection> fix = CheckOnLeaving(box->Text(), box->Tag(), min, max);
  if (!fix) return;
  box->SetText(fix->Text);
  box->SelectAll();
  // The zero timer shows the message after the focus change has finished, as a message box opened
  // inside the focus event would interfere with it. The preview may have closed by then, so that
  // is tested first. The message is captured by value because fix is gone when the timer fires.
  QTimer::singleShot(0, this, [this, box, message = fix->Message] {
    if (!Preview().IsOpen()) return;
    MessageBox::ShowMessageBox(message, 16, "色阶", 5, 0, "");
    box->SetFocus();
    box->SelectAll();
  });
}

void LevelsDialog::OnBoxWheel(int32_t i, uint32_t wParam) {
  controls::TextBox* box = txtLevel_[size_t(i)];
  if (!Utility::IsUnsignedIntegerText(box->Text())) return;
  const std::optional<int32_t> value = BoxInteger(box->Text());
  if (!value) return;
  if (const std::optional<int32_t> next = WheelStep(*value, wParam, int32_t(box->Min()), int32_t(box->Max()))) {
    box->SetText(std::to_string(*next));
    box->SelectAll();
  }
}

bool LevelsDialog::eventFilter(QObject* watched, QEvent* event) {
  // Focus events reach the inner edit window, not the TextBox, so watched is compared with
  // EditWindow(). The type is tested before the cast to QFocusEvent. The event is passed on to the
  // base class in every case.
  if (event->type() == QEvent::FocusOut &&
      controls::IsLeavingReason(static_cast<QFocusEvent*>(event)->reason())) {
    for (int32_t i = 0; i < 5; ++i)
      if (static_cast<QObject*>(txtLevel_[size_t(i)]->EditWindow()) == watched) OnBoxLeaving(i);
  }
  return CurvesLevelsFrame::eventFilter(watched, event);
}

}  // namespace adjust_ui
