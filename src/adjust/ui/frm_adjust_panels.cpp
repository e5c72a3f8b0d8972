// The panels of the slider modes of the multi-mode adjustment dialog and their handlers.
#include <cmath>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "adjust/ui/adjust_pictures.h"
#include "adjust/ui/curves_levels_frame.h"
#include "adjust/ui/frm_adjust.h"
#include "adjust/ui/number_box.h"
#include "adjust/ui/picture_slider.h"
#include "adjust/ui/row_widgets.h"
#include "controls/slider.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "image/histogram_channel.h"
#include "image/pixel_format.h"
#include "view/canvas.h"

namespace adjust_ui {

namespace {

constexpr COLORREF kWindowColor = platform::Rgb(240, 240, 240);
// In these geometries the first number equals the top of the range minus its bottom, so one pixel
// of thumb travel is one step: 200 for -100 .. 100, 253 for 2 .. 255, 255 for 0 .. 255. A new
// range also needs a new travel, slider width and number box range.
constexpr SliderGeometry kCentredSlider{200, -100, 100, 8};
constexpr SliderGeometry kBalanceSlider{200, -100, 100, 0};
constexpr SliderGeometry kPosterizeSlider{253, 2, 255, 9};
constexpr SliderGeometry kThresholdSlider{255, 0, 255, 9};

controls::TextBox* MakeBox(QWidget* parent, int32_t x, int32_t y, int32_t style, int32_t min, int32_t max) {
  return MakeNumberBox(parent, QRect(x, y, 44, 20), style, min, max);
}

// A slider of `width` x 9 px at (x, y) with its strip picture above the track.
PictureSlider* MakeSlider(QWidget* parent, const SliderGeometry& g, int32_t x, int32_t y, int32_t width,
                          TrackStrip strip, int32_t stripWidth) {
  // The closing 5 repeats the strip picture's height; change both together.
  return MakeStripSlider(parent, g, x, y, width, TrackStripPicture(strip, stripWidth, 5), 5);
}

QGroupBox* MakeGroup(QWidget* parent, const char* title, QRect place) {
  auto* g = new QGroupBox(QString::fromUtf8(title), parent);
  g->setGeometry(place);
  return g;
}

}  // namespace

// ---- brightness and contrast, exposure ----

void FrmAdjust::BuildSliderPair(const char* const labels[2], std::array<int32_t, 2>& values) {
  // Builds two rows 50 px apart, each writing one element of `values`. The row handlers keep a
  // reference to that array, so the caller must pass one that lives as long as the dialog, such as
  // a member; a local array would dangle at the first change.
  QWidget* p = MakePanel(mode_->ColumnX, height());
  for (int32_t i = 0; i < 2; ++i) {
    const int32_t y = 10 + i * 50;
    QLabel* label = MakeLabel(p, labels[i], 12, y + 2);
    boxes_[size_t(i)] = MakeBox(p, 168, y, controls::TextBoxTextStyle::Integer, -100, 100);
    AccessKeyTo(label, boxes_[size_t(i)]->EditWindow());
    sliders_[size_t(i)] = MakeSlider(p, kCentredSlider, 8, y + 30, 209, TrackStrip::Grey, 201);
    BindRow(sliders_[size_t(i)], boxes_[size_t(i)], [&values, i](int32_t v) { values[size_t(i)] = v; }, false);
  }
}

// ---- posterize ----

void FrmAdjust::BuildPosterize() {
  // The lowest level is 2 in the box and in kPosterizeSlider alike; with different limits one
  // control could show a level the other cannot reach.
  QWidget* p = MakePanel(mode_->ColumnX, height());
  QLabel* label = MakeLabel(p, "色阶(&L):", 12, 14);
  boxes_[0] = MakeBox(p, 80, 12, controls::TextBoxTextStyle::UnsignedInteger, 2, 255);
  AccessKeyTo(label, boxes_[0]->EditWindow());
  sliders_[0] = MakeSlider(p, kPosterizeSlider, 12, 56, 263, TrackStrip::Grey, 254);
  RowStyle style;
  style.PlainDragText = true;
  BindRow(sliders_[0], boxes_[0], [this](int32_t v) { posterizeLevel_ = v; }, false, style);
}

// ---- threshold ----

void FrmAdjust::BuildThreshold() {
  // Of the two controls here only the slider row writes thresholdValue_. A drag in the histogram
  // marks a band and leaves the value alone.
  QWidget* p = MakePanel(mode_->ColumnX, height());
  QLabel* label = MakeLabel(p, "阈值色阶(&T):", 12, 12);
  boxes_[0] = MakeBox(p, 100, 10, controls::TextBoxTextStyle::UnsignedInteger, 0, 255);
  AccessKeyTo(label, boxes_[0]->EditWindow());
  picHist_ = new PointerBox(p, kWindowColor);
  picHist_->setGeometry(12, 38, 258, 102);
  // Bin j stands in column j + 1 of the histogram; the thumb's middle at V + 4 meets it.
  sliders_[0] = new PictureSlider(p, kThresholdSlider);
  // The left edges 9 and 12 belong together: for V = 128 the thumb's middle is at 9 + 128 + 4 =
  // 141 and bin 128 at 12 + 129 = 141. Moving one control alone breaks the match.
  sliders_[0]->setGeometry(9, 144, 264, 9);
  RowStyle style;
  style.PlainDragText = true;
  style.KeepPendingOnInvalid = true;
  BindRow(sliders_[0], boxes_[0], [this](int32_t v) { thresholdValue_ = v; }, false, style);
  picHist_->OnPress = [this](QPointF pt, Qt::MouseButton b, Qt::MouseButtons, Qt::KeyboardModifiers) {
    if (b == Qt::LeftButton) OnHistogram(pt, 0);
  };
  // Moves are passed on whatever the button; OnHistogram drops them unless a left press began the
  // drag.
  picHist_->OnMove = [this](QPointF pt, Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers) {
    OnHistogram(pt, 1);
  };
  picHist_->OnRelease = [this](QPointF pt, Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers) {
    OnHistogram(pt, 2);
  };
}

// The counts start at zero and stay so without an image or when its histogram cannot be read,
// which gives empty bins. The picture is kept in histPicture_ because OnHistogram needs a clean
// copy at each drag step.
void FrmAdjust::DrawThresholdHistogram() {
  std::array<int32_t, 256> counts{};
  const CImage* img = view_.Cimg.get();
  int64_t selected = 0;
  if (img) {
    const int32_t f = img->PixelFormat();
    const int32_t channel = f == PixelFormat24bppRGB || f == PixelFormat32bppARGB ? HistogramChannel::AllInOne
                                                                                    : HistogramChannel::Luminosity;
    std::vector<int32_t> h;
    if (img->GetHistgramArray(h, channel, 1) && h.size() >= 256) std::copy(h.begin(), h.begin() + 256, counts.begin());
    selected = img->GetSelectedPixelCount(1);
  }
  histPicture_ = HistogramPicture(counts, HistogramScale(counts, selected, 6400), QColor(0, 0, 0));
  picHist_->SetPicture(histPicture_);
}

// Phase 0 is a press, 1 a move and 2 a release. The press only notes the anchor column, a move
// paints the band between anchor and pointer, and the release of any button clears it.
void FrmAdjust::OnHistogram(QPointF p, int32_t phase) {
  if (phase == 0) {
    histogramDragging_ = true;
    histogramAnchorX_ = int32_t(std::floor(p.x()));
    return;
  }
  if (phase == 2) {
    histogramDragging_ = false;
    picHist_->Cls();
    return;
  }
  if (!histogramDragging_) return;
  // A drag may leave the box: x = -20 counts as 1 and x = 300 as 257.
  const int32_t a = std::clamp(int32_t(std::floor(p.x())), 1, 257);
  // Each step inverts a fresh copy; working in histPicture_ itself would leave the bands of
  // earlier moves behind.
  QImage band = histPicture_.copy();
  InvertHistogramBand(band, histogramAnchorX_, a);
  picHist_->Cls();
  picHist_->PaintPicture(band, 0, 0);
}

// ---- equalize ----

void FrmAdjust::BuildEqualize() {
  // The radio buttons exclude one another because they share the group box as parent. Each click
  // starts a run directly.
  QWidget* p = MakePanel(mode_->ColumnX, height());
  QGroupBox* g = MakeGroup(p, "选项", QRect(10, 8, mode_->ColumnX - 14, 104));
  // Two options share "&S" as they always have.
  const char* texts[3] = {"仅色调均化所选区域(&S)", "基于所选区域色调均化整个图像(&E)", "基于整个图像色调均化所选区域(&S)"};
  for (int32_t i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(texts[i]), g);
    r->setGeometry(12, 22 + i * 26, mode_->ColumnX - 34, 20);
    radEqual_[size_t(i)] = r;
    connect(r, &QRadioButton::clicked, this, [this] { ApplyAdjustment(); });
  }
  // setChecked raises no `clicked`, so the opening choice starts no run.
  radEqual_[0]->setChecked(true);
}

// ---- colour balance ----

void FrmAdjust::BuildColorBalance() {
  // One set of three rows serves all three tones. balance_ holds three tones for each colour axis,
  // and balanceTone_ picks the one that the rows show and change.
  QWidget* p = MakePanel(mode_->ColumnX, height());
  QGroupBox* g = MakeGroup(p, "色彩平衡", QRect(8, 4, mode_->ColumnX - 12, 126));
  MakeLabel(g, "色阶(L):", 16, 24);
  static const char* const kEnds[3][2] = {{"青色", "红色"}, {"洋红", "绿色"}, {"黄色", "蓝色"}};
  static const TrackStrip kStrips[3] = {TrackStrip::CyanRed, TrackStrip::MagentaGreen, TrackStrip::YellowBlue};
  for (int32_t n = 0; n < 3; ++n) {
    boxes_[size_t(n)] = MakeBox(g, 80 + n * 52, 22, controls::TextBoxTextStyle::Integer, -100, 100);
    const int32_t y = 60 + n * 22;
    MakeLabel(g, kEnds[n][0], 12, y - 4);
    MakeLabel(g, kEnds[n][1], 266, y - 4);
    sliders_[size_t(n)] = MakeSlider(g, kBalanceSlider, 50, y, 209, kStrips[n], 201);
    // The tone is read when the handler runs, not when the row is built: row 2 writes balance_[2 *
    // 3 + 1] = balance_[7] under tone 1 and balance_[8] under tone 2.
    BindRow(sliders_[size_t(n)], boxes_[size_t(n)],
            [this, n](int32_t v) { balance_[size_t(n * 3 + balanceTone_)] = v; }, false);
  }
  QGroupBox* t = MakeGroup(p, "色调平衡", QRect(8, 136, mode_->ColumnX - 12, 80));
  const char* tones[3] = {"阴影(&S)", "中间调(&D)", "高光(&H)"};
  for (int32_t k = 0; k < 3; ++k) {
    auto* r = new QRadioButton(QString::fromUtf8(tones[k]), t);
    r->setGeometry(14 + k * 96, 22, 92, 20);
    optBalance_[size_t(k)] = r;
    connect(r, &QRadioButton::clicked, this, [this, k] { OnBalanceTone(k); });
  }
  // Only the button is set: OnBalanceTone does not run, so balanceTone_ has to hold 1 by itself
  // for the two to agree.
  optBalance_[1]->setChecked(true);
  chkPreLum_ = new QCheckBox(QStringLiteral("保持明度(&V)"), t);
  chkPreLum_->setGeometry(14, 50, 120, 20);
  chkPreLum_->setChecked(true);
  connect(chkPreLum_, &QCheckBox::clicked, this, [this] { OnPreLum(); });
}

// Both the thumb picture and the positions follow balanceTone_, which must be set before the call.
void FrmAdjust::DrawBalanceThumbs() {
  const QImage thumb = BalanceThumbPicture(balanceTone_);
  for (size_t n = 0; n < 3; ++n) {
    sliders_[n]->SetThumbPictures(thumb, thumb, 0);
    sliders_[n]->ShowValue(balance_[n * 3 + size_t(balanceTone_)]);
  }
}

void FrmAdjust::OnBalanceTone(int32_t tone) {
  if (tone == balanceTone_) return;
  // A run still waiting for the old tone's values comes first.
  RewriteControls([this, tone] {
    // The tone changes first because the thumbs are drawn from it: going from 1 to 2, the rows
    // show elements 2, 5 and 8 instead of 1, 4 and 7.
    balanceTone_ = tone;
    DrawBalanceThumbs();
    ShowValueTexts();
  });
}

// A run starts only if the switch differs from preLum_, while the refresh delay is set at each
// click. Debounce() may be null, hence the test.
void FrmAdjust::OnPreLum() {
  const bool ticked = chkPreLum_->isChecked();
  if (ticked != preLum_) {
    preLum_ = ticked;
    ApplyAdjustment();
  }
  if (Debounce()) Debounce()->SetRefreshDelay(ticked ? 4 : 2);
}

// ---- gradient map ----

void FrmAdjust::BuildGradientMap() {
  QWidget* p = MakePanel(mode_->ColumnX, height());
  QGroupBox* g = MakeGroup(p, "灰度映射所用的渐变", QRect(8, 4, mode_->ColumnX - 12, 76));
  // The frame is one pixel larger than the strip on each side: 260 x 43 around 258 x 41.
  MakeGreyFrame(g, QRect(15, 25, 260, 43), true);
  picGradient_ = new PointerBox(g, kWindowColor);
  picGradient_->setGeometry(16, 26, 258, 41);
  picGradient_->setCursor(Qt::PointingHandCursor);
  picGradient_->OnRelease = [this](QPointF pt, Qt::MouseButton b, Qt::MouseButtons, Qt::KeyboardModifiers) {
    // Only a left button let go over the strip counts, so a press can be called off by dragging
    // away.
    if (b != Qt::LeftButton || !picGradient_->rect().contains(pt.toPoint())) return;
    services_.EditGradient(this);
    DrawGradientStrip();
    ApplyAdjustment();
  };
  QGroupBox* o = MakeGroup(p, "渐变选项", QRect(8, 88, mode_->ColumnX - 12, 72));
  chkDither_ = new QCheckBox(QStringLiteral("仿色(&D)"), o);
  chkDither_->setGeometry(14, 20, 120, 20);
  chkInvert_ = new QCheckBox(QStringLiteral("反向(&R)"), o);
  chkInvert_->setGeometry(14, 44, 120, 20);
  for (QCheckBox* c : {chkDither_, chkInvert_})
    connect(c, &QCheckBox::clicked, this, [this] {
      DrawGradientStrip();
      ApplyAdjustment();
    });
}

// Reads both check boxes, so BuildGradientMap must have made them before.
void FrmAdjust::DrawGradientStrip() {
  // Drawn with the dialog's own switches, as the mapping uses them.
  picGradient_->SetPicture(GradientStripPicture(picGradient_->width(), picGradient_->height(),
                                                chkInvert_->isChecked(), chkDither_->isChecked()));
}

// ---- hue and saturation ----

void FrmAdjust::BuildHsb() {
  // Each row has a thumb offset in hsbOffsets_ (-100 .. 100) and a value in hsb_. A drag makes
  // them equal for saturation and lightness; hue reaches 180 either way, so HueOfOffset converts
  // the offset and HueThumbPos places the thumb for a hue.
  QWidget* p = MakePanel(mode_->ColumnX, height());
  QLabel* presetLabel = MakeLabel(p, "预设(&E)：", 12, 12);
  cmbPreset_ = new controls::XpCombox(p);
  AccessKeyTo(presetLabel, cmbPreset_);
  cmbPreset_->SetFont(controls::XpCombox::HostFont());
  cmbPreset_->setGeometry(76, 8, 150, 22);
  cmbPreset_->CreateCombox();
  SetPresetList(cmbPreset_, 4);
  connect(cmbPreset_, &controls::XpCombox::Click, this, [this] { OnPreset(); });
  static const char* const kLabels[3] = {"色相(&H):", "饱和度(&A):", "明度(&I):"};
  static const TrackStrip kStrips[3] = {TrackStrip::Hue, TrackStrip::Saturation, TrackStrip::Lightness};
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t y = 40 + i * 42;
    QLabel* label = MakeLabel(p, kLabels[i], 12, y + 2);
    const int32_t range = i == 0 ? 180 : 100;
    boxes_[size_t(i)] = MakeBox(p, 176, y, controls::TextBoxTextStyle::Integer, -range, range);
    AccessKeyTo(label, boxes_[size_t(i)]->EditWindow());
    sliders_[size_t(i)] = MakeSlider(p, SliderGeometry{200, -100, 100, 0}, 10, y + 28, 209, kStrips[i], 201);
    RowStyle style;
    // A dragged value no longer belongs to a preset, so the list goes to the custom entry. The
    // result is the value, not the offset.
    style.Dragged = [this, i](int32_t offset) {
      hsbOffsets_[size_t(i)] = offset;
      hsb_[size_t(i)] = i == 0 ? HueOfOffset(offset) : offset;
      SelectCustomPreset();
      return hsb_[size_t(i)];
    };
    if (i == 0) style.ThumbOf = HueThumbPos;
    BindRow(sliders_[size_t(i)], boxes_[size_t(i)], [this, i](int32_t v) { hsb_[size_t(i)] = v; }, false, style);
  }
  chkColorize_ = new QCheckBox(QStringLiteral(" 着色(&O)"), p);
  chkColorize_->setGeometry(12, 168, 100, 20);
  connect(chkColorize_, &QCheckBox::clicked, this, [this] {
    ApplyAdjustment();
    SelectCustomPreset();
  });
}

// Only entries 2 and 3 act: 2 loads fixed values, 3 keeps the present ones, and either is then
// shown and applied.
void FrmAdjust::OnPreset() {
  if (IsUpdating()) return;
  const int32_t i = cmbPreset_->ListIndex();
  if (i == 2) {
    // Value and offset are set as a pair: hue 180 lies at offset 100, the end of the slider.
    hsb_ = {180, 100, 0};
    hsbOffsets_ = {100, 100, 0};
  } else if (i != 3) {
    return;
  }
  Quietly([this] { ShowHsb(); });
  ApplyAdjustment();
}

void FrmAdjust::ShowHsb() {
  for (size_t i = 0; i < 3; ++i) {
    boxes_[i]->SetText(SignedText(hsb_[i]));
    // DrawThumb gets a position from 0 to 200, hence the + 100. Hue must use its offset: 100 gives
    // 200, the end of the track, while 180 degrees would give 280, beyond it.
    sliders_[i]->DrawThumb(hsbOffsets_[i] + 100, false);
  }
}

// ---- shadows and highlights ----

void FrmAdjust::BuildHighLow() {
  // A new group box starts whenever the title changes, so the rows of one group must stand next to
  // each other in the table.
  QWidget* p = MakePanel(mode_->ColumnX - 8, height() - 10);
  const std::array<HighLowRow, 8>& rows = HighLowRows();
  const QPixmap track = QPixmap::fromImage(TrackStripPicture(TrackStrip::Grey, 228, 3));
  const QPixmap thumb = QPixmap::fromImage(ThumbNormalPicture());
  const QPixmap hot = QPixmap::fromImage(ThumbOverPicture());
  QGroupBox* group = nullptr;
  int32_t groupTop = 0, inGroup = 0;
  for (int32_t i = 0; i < 8; ++i) {
    const HighLowRow& r = rows[size_t(i)];
    if (!group || group->title() != QString::fromUtf8(r.Group)) {
      // The table is taken as groups of 3, 3 and 2 rows, which gives heights of 160, 160 and 114
      // and tops at 0, 166 and 332. Another split needs this line changed.
      const int32_t count = i < 6 ? 3 : 2;
      group = MakeGroup(p, r.Group, QRect(0, groupTop, p->width(), 22 + count * 46));
      groupTop += group->height() + 6;
      inGroup = 0;
    }
    const int32_t y = 20 + inGroup++ * 46;
    QLabel* label = MakeLabel(group, r.Label, 12, y + 2);
    // The box reaches the slider's bottom, where two rows open, so that passing through an
    // untouched box never corrects it; above the slider's top the slider holds the value.
    auto* box = MakeBox(group, 180, y, controls::TextBoxTextStyle::UnsignedInteger, r.Min, r.BoxMax);
    AccessKeyTo(label, box->EditWindow());
    box->SetText(std::to_string(r.Opening));
    if (i < 6) MakeLabel(group, "%", 228, y + 2);
    auto* s = new controls::Slider(group);
    s->SetSliderBackImage(track);
    s->SetSliderImage(thumb);
    s->SetSliderFocusImage(hot);
    s->move(12, y + 24);
    s->SetMin(r.Min);
    s->SetMax(r.Max);
    s->SetValue(r.Opening);
    txtHighLow_[size_t(i)] = box;
    sliderHighLow_[size_t(i)] = s;
    // Connected after the opening value is set, so that the SetValue above does not reach
    // OnHighLowSlider.
    connect(s, &controls::Slider::ValueChanged, this, [this, i] { OnHighLowSlider(i); });
    connect(s, &controls::Slider::MouseUp, this, [this] {
      if (Debounce()) Debounce()->Flush();
    });
    // A typed value moves the slider quietly; an unfinished text leaves a run waiting.
    RowStyle style;
    style.KeepPendingOnInvalid = true;
    // This slider is no PictureSlider, so the row is bound without one and the two controls are
    // linked by hand in both directions.
    BindRow(nullptr, box, [this, s](int32_t v) { Quietly([s, v] { s->SetValue(v); }); }, false, style);
  }
}

// The way from slider to box. The box handler moves the slider quietly, which stops at IsUpdating,
// and the text is written quietly here, so the two do not answer each other in a loop.
void FrmAdjust::OnHighLowSlider(int32_t i) {
  if (IsUpdating()) return;
  ParameterChanged();
  Quietly([this, i] { txtHighLow_[size_t(i)]->SetText(std::to_string(sliderHighLow_[size_t(i)]->Value())); });
}

}  // namespace adjust_ui
