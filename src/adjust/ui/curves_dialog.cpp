/*
 * Lets the user bend tone curves for the composite channel (0) and red, green and blue (1 to 3),
 * with points or a pencil. A channel has a point list in lists_ and a table of 256 values in
 * tables_; Rebuild makes the table from the list, while the pencil and smoothing write the table
 * directly. working_ holds the points as built for the shown channel, and OnRelease copies it back
 * into that channel's list, so whatever rebuilds several channels must finish with the shown one.
 * Edits then redraw the box and start or run the preview, which applies the four tables together.
 */
#include "adjust/ui/curves_dialog.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "base/pixel_math.h"
#include "controls/tool_button.h"
#include "controls/xp_combox.h"
#include "platform/colors.h"

namespace adjust_ui {

namespace {

constexpr COLORREF kGridColor = platform::Rgb(180, 180, 180);
// Indexed by channel: composite, red, green, blue. The histogram colours below are paler and
// follow the same order.
constexpr COLORREF kCurveColors[4] = {platform::Rgb(0, 0, 0), platform::Rgb(225, 45, 15), platform::Rgb(0, 210, 15),
                                      platform::Rgb(35, 35, 245)};
constexpr COLORREF kHistogramColors[4] = {platform::Rgb(220, 220, 220), platform::Rgb(250, 205, 185),
                                          platform::Rgb(205, 255, 185), platform::Rgb(215, 215, 255)};

QColor Color(COLORREF c) { return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)); }
// Curve units to the box's pixels.
QPointF Px(double x, double y) { return {x, 255.0 - y}; }
// Rounds first and clamps after, so the result can serve as an index into a table of 256.
int32_t Clamp255(double v) { return std::clamp(RoundHalfEven(v), 0, 255); }

// The pictures of the mode and grid buttons: a state's frame around a small drawing.
QPixmap ButtonPicture(int32_t kind, int32_t state) {
  // The states are 0 normal, 1 selected, 2 disabled and 3 under the pointer, as MakeToolButton
  // assigns them; 0 and 1 are also the values OnMode and OnGrid set.
  QPixmap pm(25, 21);
  pm.fill(state == 1 ? QColor(200, 214, 236) : state == 3 ? QColor(225, 232, 244) : QColor(240, 240, 240));
  QPainter p(&pm);
  const QColor ink = state == 2 ? QColor(160, 160, 160) : QColor(40, 40, 40);
  p.setPen(ink);
  switch (kind) {
    case 0:  // a curve through points
      p.drawLine(5, 16, 12, 9);
      p.drawLine(12, 9, 19, 5);
      p.fillRect(10, 7, 4, 4, ink);
      break;
    case 1:  // a pencil
      p.drawLine(6, 15, 17, 4);
      p.drawLine(8, 17, 19, 6);
      p.drawLine(6, 15, 8, 17);
      p.drawLine(5, 18, 6, 15);
      break;
    case 2:  // quarter grid
      p.drawRect(5, 3, 14, 14);
      p.drawLine(12, 3, 12, 17);
      p.drawLine(5, 10, 19, 10);
      break;
    default:  // fine grid
      p.drawRect(5, 3, 14, 14);
      for (int i = 1; i < 5; ++i) {
        // The multiplication comes first, so the lines fall at offsets 2, 5, 8 and 11 inside the
        // square.
        p.drawLine(5 + i * 14 / 5, 3, 5 + i * 14 / 5, 17);
        p.drawLine(5, 3 + i * 14 / 5, 19, 3 + i * 14 / 5);
      }
      break;
  }
  if (state == 1 || state == 3) {
    p.setPen(QColor(120, 140, 180));
    p.drawRect(0, 0, 24, 20);
  }
  return pm;
}

controls::ToolButton* MakeToolButton(QWidget* parent, int32_t kind, const char* tip, QRect place) {
  // The parent owns the button, as usual in Qt, so nobody deletes it here.
  auto* b = new controls::ToolButton(parent);
  b->SetNormalPicture(ButtonPicture(kind, 0));
  b->SetSelectedPicture(ButtonPicture(kind, 1));
  b->SetDisabledPicture(ButtonPicture(kind, 2));
  b->SetMouseOverPicture(ButtonPicture(kind, 3));
  b->setToolTip(QString::fromUtf8(tip));
  b->setGeometry(place);
  return b;
}

ToneTable LowBytes(const CurveTable& t) {
  ToneTable out;
  // Keeps the low byte without clamping: 300 would become 44.
  for (size_t i = 0; i < 256; ++i) out[i] = uint8_t(t[i] & 0xFF);
  return out;
}

}  // namespace

QImage GradientPicture(int32_t w, int32_t h, COLORREF startColor, COLORREF endColor, bool vertical) {
  QImage img(w, h, QImage::Format_RGB888);
  img.fill(QColor(240, 240, 240));
  QPainter p(&img);
  const int32_t len = vertical ? h : w;
  const int32_t c0[3] = {platform::RedOf(startColor), platform::GreenOf(startColor), platform::BlueOf(startColor)};
  const int32_t c1[3] = {platform::RedOf(endColor), platform::GreenOf(endColor), platform::BlueOf(endColor)};
  // i = 2 gives the start colour and i = len - 2 the end colour. The test on len keeps the
  // division by len - 4 from meeting zero.
  for (int32_t i = 2; i <= len - 2 && len > 4; ++i) {
    int32_t c[3];
    for (int k = 0; k < 3; ++k) c[k] = Clamp255(c0[k] + double(c1[k] - c0[k]) / (len - 4) * (i - 2));
    p.setPen(QColor(c[0], c[1], c[2]));
    if (vertical) p.drawLine(2, i, w - 2, i);
    else p.drawLine(i, 2, i, h - 2);
  }
  // The frames come last because the colour lines reach into column w - 2 or row h - 2, where the
  // inner frame lies.
  p.setPen(QColor(112, 112, 112));
  p.drawRect(0, 0, w - 1, h - 1);
  p.setPen(QColor(120, 120, 120));
  p.drawRect(1, 1, w - 3, h - 3);
  return img;
}

// ---- the dialog ----

CurvesDialog::CurvesDialog(Canvas& canvas, QWidget* parent) : CurvesLevelsFrame(canvas, "Curve", parent) {
  setWindowTitle(QStringLiteral("曲线"));
  setFixedSize(460, 482);
  // The frame's top edge runs through the channel row: behind the list and its label.
  MakeGreyFrame(this, QRect(8, 47, 350, 428), true)->lower();
  MakeGreyFrame(this, QRect(139, 402, 208, 1), false);
  MakeLabel(this, "预设:", 16, 14);
  MakeLabel(this, "  通道:", 22, 41)->setAutoFillBackground(true);
  MakeLabel(this, "输出:", 14, 190);
  MakeLabel(this, "输入:", 150, 368);
  MakeLabel(this, "曲线显示选项：", 16, 395);
  MakeLabel(this, "显示：", 40, 423);
  CmbPreSet()->setGeometry(54, 11, 302, 20);
  CmbChannel()->setGeometry(70, 38, 100, 20);

  picCurve_ = new PointerBox(this, platform::Rgb(255, 255, 255));
  picCurve_->setMouseTracking(true);
  picCurve_->setGeometry(70, 64, 256, 256);
  // The two frames around the box, 2 and 1 pixels out.
  auto* outer = new QLabel(this);
  outer->setGeometry(68, 62, 260, 260);
  QImage frames(260, 260, QImage::Format_ARGB32);
  frames.fill(Qt::transparent);
  {
    QPainter p(&frames);
    p.setPen(QColor(112, 112, 112));
    p.drawRect(0, 0, 259, 259);
    p.setPen(QColor(120, 120, 120));
    p.drawRect(1, 1, 257, 257);
  }
  outer->setPixmap(QPixmap::fromImage(frames));
  // A label created after the curve box would lie above it and take its pointer events; lowered,
  // it shows just its two frames around the box.
  outer->lower();
  auto* gradOut = new QLabel(this);
  gradOut->setGeometry(50, 63, 15, 260);
  gradOut->setPixmap(QPixmap::fromImage(GradientPicture(15, 260, platform::Rgb(255, 255, 255), 0, true)));
  auto* gradIn = new QLabel(this);
  gradIn->setGeometry(68, 326, 260, 17);
  gradIn->setPixmap(QPixmap::fromImage(GradientPicture(260, 17, 0, platform::Rgb(255, 255, 255), false)));

  curveMode_[0] = MakeToolButton(this, 0, "编辑点以修改曲线", QRect(16, 72, 25, 21));
  curveMode_[1] = MakeToolButton(this, 1, "通过绘制来修改曲线", QRect(16, 100, 25, 21));
  grid_[0] = MakeToolButton(this, 2, "以四分之一色调增量显示简单网格", QRect(256, 352, 25, 21));
  grid_[1] = MakeToolButton(this, 3, "以10%增量显示详细网格", QRect(288, 352, 25, 21));
  const char* shows[4] = {"通道叠加(&V)", "基线", "直方图", "交叉线"};
  const QPoint places[4] = {{91, 421}, {227, 421}, {91, 445}, {227, 445}};
  for (int i = 0; i < 4; ++i) {
    chkShow_[size_t(i)] = new QCheckBox(QString::fromUtf8(shows[i]), this);
    chkShow_[size_t(i)]->move(places[i]);
    chkShow_[size_t(i)]->adjustSize();
    chkShow_[size_t(i)]->setChecked(true);
  }
  lblInput_ = MakeLabel(this, "0", 184, 368);
  lblOutPut_ = MakeLabel(this, "0", 22, 208);
  lblInput_->setMinimumWidth(30);
  lblOutPut_->setMinimumWidth(30);

  cmdSmooth_ = new QPushButton(QStringLiteral("平滑(&M)"), this);
  cmdSmooth_->setEnabled(false);
  PlaceButtons(377, 112, 144, 184);
  CmdOk()->setGeometry(377, 16, 75, 23);
  CmdCancel()->setGeometry(377, 48, 75, 23);
  cmdSmooth_->setGeometry(377, 80, 75, 23);
  ChkPreview()->adjustSize();

  // Gives the tables a valid content from the start, before LoadOwnParameters sets the opening
  // state.
  for (auto& l : lists_) l = DefaultCurvePoints();
  for (size_t c = 0; c < 4; ++c) BuildCurveTable(lists_[c], tables_[c]);
  working_ = lists_[0];

  connect(CmbPreSet(), &controls::XpCombox::Click, this, [this] { OnPreset(); });
  connect(CmbChannel(), &controls::XpCombox::Click, this, [this] { OnChannel(); });
  for (int i = 0; i < 2; ++i) {
    connect(curveMode_[size_t(i)], &controls::ToolButton::Click, this, [this, i] { OnMode(i); });
    connect(grid_[size_t(i)], &controls::ToolButton::Click, this, [this, i] { OnGrid(i); });
  }
  // The fourth box, the cross lines, needs no redraw: OnMove looks at it while a point is dragged.
  for (int i = 0; i < 3; ++i) connect(chkShow_[size_t(i)], &QCheckBox::clicked, this, [this] { RedrawCurveBox(); });
  connect(cmdSmooth_, &QPushButton::clicked, this, [this] { OnSmooth(); });
  // The handlers get curve units, with y counted upwards from the bottom, rather than the box's
  // pixels.
  picCurve_->OnPress = [this](QPointF p, Qt::MouseButton b, Qt::MouseButtons, Qt::KeyboardModifiers m) {
    OnPress(CurveUnits(p), b, m);
  };
  picCurve_->OnMove = [this](QPointF p, Qt::MouseButton, Qt::MouseButtons bs, Qt::KeyboardModifiers) {
    OnMove(CurveUnits(p), bs);
  };
  picCurve_->OnRelease = [this](QPointF, Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers) {
    OnRelease();
  };
  // Names the list item that SelectCustomPreset chooses after a hand edit of the points.
  SetPresetList(CmbPreSet(), kCurveCustomPreset);
}

void CurvesDialog::LoadOwnParameters() {
  FillPresets(CurvePresetNames());
  curveMode_[0]->SetButtonState(1);
  for (auto& l : lists_) l = DefaultCurvePoints();
  for (size_t c = 0; c < 4; ++c) working_ = BuildCurveTable(lists_[c], tables_[c]);
  // The loop above leaves channel 3's points in working_; the dialog opens on the composite
  // channel, so channel 0's set replaces them.
  working_ = WorkingSet(lists_[0]);
  // Comes last because it also draws the box for the first time and needs the finished tables.
  OnGrid(0);
}

bool CurvesDialog::ApplyOperation(CImage& img) {
  // Takes its values from tables_ alone, so points and pencil strokes reach the image the same
  // way.
  return ApplyTables(img, ComposedTables(LowBytes(tables_[0]), LowBytes(tables_[1]), LowBytes(tables_[2]),
                                         LowBytes(tables_[3])));
}

void CurvesDialog::ResetParameters() {
  CmbPreSet()->SetListIndex(0);
  // IsUpdating is set during a reset, so OnPreset ignores a Click from the list; the preset has to
  // be set directly.
  SetPreset(0);
}

void CurvesDialog::TakeSnapshot() {
  // Slot 0 holds the working points, which moves the list of channel c to slot c + 1.
  snapshot_[0] = working_;
  for (size_t c = 0; c < 4; ++c) snapshot_[c + 1] = lists_[c];
}

void CurvesDialog::Rebuild(int32_t channel) {
  // The last call decides whose points working_ holds.
  working_ = BuildCurveTable(lists_[size_t(channel)], tables_[size_t(channel)]);
}

// ---- presets, channel, modes ----

void CurvesDialog::OnPreset() {
  if (IsUpdating()) return;
  SetPreset(CmbPreSet()->ListIndex());
}

void CurvesDialog::SetPreset(int32_t index) {
  const std::optional<std::array<CurvePoints, 4>> preset = CurvePreset(index);
  // An index without a preset leaves curves and preview as they are.
  if (!preset) return;
  lists_ = *preset;
  picCurve_->Cls();
  for (int32_t c : {1, 2, 3, 0}) Rebuild(c);
  // The loop ends on channel 0; this call brings working_ back to the channel on show, or the next
  // release would store channel 0's points in another list.
  Rebuild(Channel());
  RedrawCurveBox();
  ApplyAdjustment();
}

void CurvesDialog::OnChannel() {
  if (IsUpdating()) return;
  Rebuild(Channel());
  // The overlay of the three colour curves belongs to the composite view, so its box is usable
  // there alone.
  chkShow_[0]->setEnabled(Channel() == 0);
  RedrawCurveBox();
}

void CurvesDialog::OnMode(int32_t index) {
  curveMode_[size_t(index)]->SetButtonState(1);
  curveMode_[size_t(1 - index)]->SetButtonState(0);
  pencil_ = index == 1;
  // Smoothing works on a drawn table, and cross lines need a point to run through, so the two
  // controls are enabled in opposite modes.
  cmdSmooth_->setEnabled(pencil_);
  chkShow_[3]->setEnabled(!pencil_);
  if (index == 0) {
    // A drawn curve exists in the table alone. Points are derived from it before Rebuild, which
    // would otherwise make the table from the old list and lose the drawing.
    lists_[size_t(Channel())] = PointsFromTable(tables_[size_t(Channel())]);
    Rebuild(Channel());
  }
  RedrawCurveBox();
}

void CurvesDialog::OnGrid(int32_t index) {
  // The two buttons exclude each other: 1 - index is the other one. RedrawCurveBox reads the
  // choice from the button state.
  grid_[size_t(index)]->SetButtonState(1);
  grid_[size_t(1 - index)]->SetButtonState(0);
  RedrawCurveBox();
}

void CurvesDialog::OnSmooth() {
  CurveTable& t = tables_[size_t(Channel())];
  // Replaces the table in place, without Rebuild, which would overwrite it from the points.
  t = Smoothed(t);
  picCurve_->Cls();
  DrawCurve();
  ApplyAdjustment();
}

// ---- automatic curves ----

void CurvesDialog::RunAuto(const AutoOptions& o) {
  Auto(o.ShadowColor, o.MiddleColor, o.HighLightCoor, o.LowCut, o.HighCut, o.FindDeepAndLow, o.AutoMethod);
}

void CurvesDialog::Auto(COLORREF shadow, COLORREF middle, COLORREF high, double lowCut, double highCut,
                        bool paraMiddle, int32_t method) {
  const CImage* img = Image();
  if (!img) return;
  // The lists need their three elements before the call below, because GetAutoPara receives
  // references to the coordinates of elements 0 and 2.
  for (auto& l : lists_) l = CurvePoints(3);
  int32_t rm = 0, gm = 0, bm = 0;
  CurvePoints& r = lists_[1];
  CurvePoints& g = lists_[2];
  CurvePoints& b = lists_[3];
  img->GetAutoPara(r[0].X, rm, r[2].X, g[0].X, gm, g[2].X, b[0].X, bm, b[2].X, r[0].Y, r[2].Y, g[0].Y, g[2].Y, b[0].Y,
                   b[2].Y, shadow, middle, high, lowCut, highCut, paraMiddle, method);
  lists_[0] = DefaultCurvePoints();
  for (size_t c = 1; c < 4; ++c) {
    CurvePoints& l = lists_[c];
    // The middle point lies halfway between the ends: X values of 10 and 240 give 125, with
    // fractions dropped.
    l[1].X = (l[0].X + l[2].X) / 2;
    l[1].Y = (l[0].Y + l[2].Y) / 2;
  }
  for (int32_t c : {0, 1, 2, 3}) Rebuild(c);
  // Returns working_ to the shown channel after the loop has ended on channel 3.
  Rebuild(Channel());
  RedrawCurveBox();
  ApplyAdjustment();
}

// ---- the pointer ----

void CurvesDialog::OnPress(QPointF p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
  if (button != Qt::LeftButton) return;
  // Other modifiers, such as the keypad's, are masked out so that they don't spoil the exact
  // comparisons below.
  const Qt::KeyboardModifiers held = mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (held == Qt::AltModifier) {
    // Alt alone swaps the grid and changes no curve; it returns before the last position is
    // touched.
    OnGrid(grid_[0]->ButtonState() == 1 ? 1 : 0);
    return;
  }
  // Stored before the pencil leaves, since OnMove starts its stroke here; a press without a move
  // draws nothing.
  lastX_ = Clamp255(p.x());
  lastY_ = Clamp255(p.y());
  if (pencil_) return;
  const size_t ch = size_t(Channel());
  // Above 0 is a point's number counted from 1, 0 a place where a point can be added, and below 0
  // neither.
  const int32_t hit = HitTest(lists_[ch], tables_[ch], lastX_, lastY_);
  if (hit > 0) SelectPoint(hit, held);
  else if (hit == 0) AddPoint(lastX_, lastY_, held);
  else dragging_ = false;
  picCurve_->setCursor(Qt::CrossCursor);
  picCurve_->Cls();
  // DrawCurve shows the table and working_, so both must follow the changed list first.
  Rebuild(int32_t(ch));
  DrawCurve();
  // False after a miss or a Shift press that deselects, and then neither the countdown nor the
  // preset is touched.
  if (dragging_) {
    ParameterChanged();
    SelectCustomPreset();
  }
}

void CurvesDialog::SelectPoint(int32_t index, Qt::KeyboardModifiers held) {
  CurvePoints& l = lists_[size_t(Channel())];
  CurvePoint& pt = l[size_t(index - 1)];
  dragging_ = true;
  if (held == Qt::NoModifier) {
    // A press on a point already selected keeps the whole selection, so that several points can be
    // dragged together.
    if (!pt.Selected) {
      for (CurvePoint& q : l) q.Selected = false;
      l[size_t(index - 1)].Selected = true;
    }
  } else if (held == Qt::ShiftModifier) {
    pt.Selected = !pt.Selected;
    // A point just deselected must not move with the pointer.
    dragging_ = pt.Selected;
  } else if (held == Qt::ControlModifier) {
    // dragging_ stays true here, which makes OnPress treat the deletion as an edit and start the
    // preview countdown.
    DeletePoint(l, index);
  }
}

void CurvesDialog::AddPoint(int32_t x, int32_t y, Qt::KeyboardModifiers held) {
  // A point that was accepted can be dragged on within the same press.
  if (InsertPoint(lists_[size_t(Channel())], x, y, held == Qt::ShiftModifier)) dragging_ = true;
}

void CurvesDialog::OnMove(QPointF p, Qt::MouseButtons buttons) {
  // Inside the box only, so neither a stroke nor a drag reaches past the tables' ends.
  const double x = std::clamp(p.x(), 0.0, 255.0), y = std::clamp(p.y(), 0.0, 255.0);
  lblInput_->setText(QString::number(int(std::trunc(p.x()))));
  lblOutPut_->setText(QString::number(int(std::trunc(p.y()))));
  const size_t ch = size_t(Channel());
  const int32_t rx = Clamp255(x), ry = Clamp255(y);
  // Without the left button the move changes the cursor alone, showing what a press here would do.
  if (!(buttons & Qt::LeftButton)) {
    const int32_t hit = HitTest(lists_[ch], tables_[ch], rx, ry);
    picCurve_->setCursor(hit > 0 ? Qt::SizeAllCursor : hit == 0 ? Qt::CrossCursor : Qt::ArrowCursor);
    return;
  }
  // Moves within the same whole unit change nothing and would restart the countdown for no reason.
  if (rx == lastX_ && ry == lastY_) return;
  if (pencil_) {
    picCurve_->Cls();
    // Joins the last position to this one, so a fast move leaves no gap. Rebuild is not called, as
    // it would replace the stroke with the curve of the points.
    PencilStroke(tables_[ch], lastX_, lastY_, x, y);
    DrawCurve();
    lastX_ = rx;
    lastY_ = ry;
    ParameterChanged();
    return;
  }
  if (!dragging_) return;
  picCurve_->Cls();
  for (CurvePoint& q : lists_[ch])
    if (q.Selected) {
      // Adds the step since the last position: with lastX_ 100 and x 110, a point at 60 goes to
      // 70. The selected points thus keep their distances.
      q.X = RoundHalfEven(x + q.X - lastX_);
      q.Y = RoundHalfEven(y + q.Y - lastY_);
    }
  // The moved points stay in lists_ as they are during the drag; working_ is what BuildCurveTable
  // makes of them, and the release adopts it.
  Rebuild(int32_t(ch));
  if (chkShow_[3]->isEnabled() && chkShow_[3]->isChecked()) {
    // Cross lines are for a single selected point; the count of 1 also guarantees that the search
    // below finds one.
    const auto n = std::count_if(working_.begin(), working_.end(), [](const CurvePoint& q) { return q.Selected; });
    if (n == 1)
      DrawCrossLines(*std::find_if(working_.begin(), working_.end(), [](const CurvePoint& q) { return q.Selected; }));
  }
  lastX_ = rx;
  lastY_ = ry;
  // After the cross lines, because DrawCrossLines paints a full picture and would cover the curve.
  DrawCurve();
  ParameterChanged();
  SelectCustomPreset();
}

void CurvesDialog::OnRelease() {
  // The built points become the channel's list, which holds as long as working_ belongs to the
  // shown channel.
  lists_[size_t(Channel())] = working_;
  picCurve_->Cls();
  dragging_ = false;
  // Drawn again without cross lines now that the drag is over.
  DrawCurve();
  if (Debounce()) Debounce()->Flush();
}

// ---- drawing ----

void CurvesDialog::DrawTable(QImage& img, const CurveTable& t, COLORREF color) const {
  QPainter p(&img);
  p.setPen(Color(color));
  if (pencil_) {
    // A pencil curve may jump between neighbours, so its values are shown as separate dots; a
    // curve through points is joined, and i stops at 254 because i + 1 is read.
    for (int i = 0; i < 256; ++i) p.drawPoint(Px(i, t[size_t(i)]));
  } else {
    for (int i = 0; i < 255; ++i) p.drawLine(Px(i, t[size_t(i)]), Px(i + 1, t[size_t(i + 1)]));
  }
}

// Builds the background in layers, from the histogram through the grid and the colour overlays to
// the baseline, and puts the active curve on top. Needed when something other than the active
// curve changes; a drag draws over the stored background instead.
void CurvesDialog::RedrawCurveBox() {
  QImage img(256, 256, QImage::Format_RGB888);
  img.fill(Qt::white);
  const size_t ch = size_t(Channel());
  if (chkShow_[2]->isChecked()) {
    const std::array<int32_t, 256>& h = Histogram(int32_t(ch));
    const int32_t m = HistogramScale(h, SelectedPixels(), 16384);
    QPainter p(&img);
    p.setPen(Color(kHistogramColors[ch]));
    for (int i = 0; i < 256; ++i) {
      if (h[size_t(i)] <= 0) continue;
      // A count of 50 at a scale of 200 gives 64 rows; the lower limit keeps rare tones visible.
      const int32_t bar = std::clamp(RoundHalfEven(double(h[size_t(i)]) / m * 255), 1, 255);
      p.drawLine(Px(i, bar), Px(i, 0));
    }
  }
  {
    // The block ends this painter before DrawTable opens its own, as an image takes one painter at
    // a time.
    QPainter p(&img);
    p.setPen(Color(kGridColor));
    auto line = [&](int v) {
      p.drawLine(Px(v, 0), Px(v, 256));
      p.drawLine(Px(0, v), Px(256, v));
    };
    if (grid_[0]->ButtonState() == 1) {
      for (int v : {64, 128, 192}) line(v);
    } else {
      // Nine lines from 27 to 227 in steps of 25 cut the box into ten nearly equal bands.
      for (int k = 0; k <= 8; ++k) line(27 + 25 * k);
    }
  }
  if (chkShow_[0]->isEnabled() && chkShow_[0]->isChecked() && !IsGray())
    for (size_t c = 1; c < 4; ++c) DrawTable(img, tables_[c], kCurveColors[c]);
  if (chkShow_[1]->isChecked()) {
    QPainter p(&img);
    p.setPen(Color(kGridColor));
    p.drawLine(Px(0, 0), Px(256, 256));
  }
  background_ = img;
  picCurve_->SetPicture(background_);
  DrawCurve();
}

void CurvesDialog::DrawCrossLines(const CurvePoint& pt) {
  // Starts from the box's picture, not from what is on show, so lines of an earlier drag step
  // don't pile up.
  QImage img = picCurve_->Picture();
  QPainter p(&img);
  p.setPen(Color(kGridColor));
  p.drawLine(Px(pt.X, 0), Px(pt.X, 256));
  p.drawLine(Px(0, pt.Y), Px(256, pt.Y));
  // The painter must let go of the image before it is handed over.
  p.end();
  picCurve_->PaintPicture(img, 0, 0);
}

void CurvesDialog::DrawCurve() {
  const size_t ch = size_t(Channel());
  // Draws over what the box shows at the moment, so callers clear an old curve first; without a
  // snapshot there is nothing to draw on.
  QImage img = picCurve_->Snapshot();
  if (img.isNull()) return;
  DrawTable(img, tables_[ch], kCurveColors[ch]);
  if (!pencil_) {
    QPainter p(&img);
    const QColor c = Color(kCurveColors[ch]);
    p.setPen(c);
    for (const CurvePoint& q : working_) {
      // The marker's top-left corner: the point (100, 50) gives (98, 203), which centres the
      // square on (100, 205).
      const QPointF a = Px(q.X - 2, q.Y + 2);
      const QRectF r(a, QSizeF(4, 4));
      // An outline of size 4 covers 5 pixels each way, so the fill is enlarged by one to match it.
      if (q.Selected) p.fillRect(r.adjusted(0, 0, 1, 1), c);
      else p.drawRect(r);
    }
  }
  picCurve_->PaintPicture(img, 0, 0);
}

}  // namespace adjust_ui
