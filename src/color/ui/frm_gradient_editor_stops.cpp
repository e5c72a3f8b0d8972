// The gradient editor's stops: the markers of the stop bar, the gradient bar, adding,
// dragging and deleting stops, their colour, and sampling a colour from the bar.
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "color/system_colors.h"
#include "color/ui/color_picker_surfaces.h"
#include "controls/number_text.h"
#include "controls/text_box.h"
#include "color/ui/frm_gradient_editor.h"
#include "color/ui/gradient_editor_pictures.h"
#include "color/ui/gradient_editor_services.h"
#include "settings/app_settings.h"
#include "base/pixel_math.h"
#include "image/utility_color.h"
#include "image/utility_drawing.h"
#include "platform/gp_gradient_brush.h"

namespace gradient_editor {

namespace {

using GradientStops::kBarLeft;
using GradientStops::kBarRight;

QColor QColorOf(COLORREF c) { return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)); }

// Limits a pointer position to the columns a stop may take, so dragging past either end holds the
// stop at that end.
double ClampToBar(double x) { return Clamp(x, double(kBarLeft), double(kBarRight)); }

// Rectangles that include both corner pixels.
void Outline(QPainter& p, int x0, int y0, int x1, int y1, const QColor& c) {
  // Both corners belong to the shape, hence the + 1: from x 3 to x 7 is 5 pixels wide.
  p.fillRect(QRect(x0, y0, x1 - x0 + 1, 1), c);
  p.fillRect(QRect(x0, y1, x1 - x0 + 1, 1), c);
  p.fillRect(QRect(x0, y0, 1, y1 - y0 + 1), c);
  p.fillRect(QRect(x1, y0, 1, y1 - y0 + 1), c);
}

}  // namespace

// Gives null when the index matches no stop, as with the -10 used during a press. The pointer goes
// into stops_, so adding or erasing a stop makes it invalid.
GradientStop* FrmGradientEditor::Selected() {
  if (selected_ < 0 || size_t(selected_) >= stops_.size()) return nullptr;
  return &stops_[size_t(selected_)];
}

// Brings the index back into range after stops_ has been replaced or shortened: index 4 with 3
// stops becomes 2. An empty list gives 0, for which Selected still returns null.
void FrmGradientEditor::KeepSelectionOnList() {
  if (stops_.empty()) selected_ = 0;
  else if (selected_ < 0) selected_ = 0;
  else if (size_t(selected_) >= stops_.size()) selected_ = int32_t(stops_.size()) - 1;
}

// Parses into a local list first, so texts without a stop leave the current gradient intact.
// Neither the selection nor the pictures are updated here; the caller does that.
bool FrmGradientEditor::ParseGradientStops(const std::string& colorText, const std::string& positionText) {
  std::vector<GradientStop> stops = GradientStops::ParseGradientStops(colorText, positionText);
  if (stops.empty()) return false;
  stops_ = std::move(stops);
  return true;
}

void FrmGradientEditor::BuildGradientArrays(std::vector<int32_t>& colors, std::vector<float>& positions) const {
  GradientStops::BuildGradientArrays(stops_, colors, positions);
}

void FrmGradientEditor::UpdateDeleteEnabled() { cmdDelete_->setEnabled(stops_.size() > 2); }

void FrmGradientEditor::RedrawStops() {
  DrawColorPatch();
  DrawGradientBar();
}

void FrmGradientEditor::DrawColorPatch() {
  QImage& screen = picMark_->Screen();
  screen.fill(GradientEditorPictures::FaceColor());
  QPainter p(&screen);
  const QColor highlight = QColorOf(ColorTables::SysColor(ColorTables::SysColorIndex::Highlight));
  const QColor buttonFace = QColorOf(ColorTables::SysColor(ColorTables::SysColorIndex::ButtonFace));
  for (size_t i = 0; i < stops_.size(); ++i) {
    const GradientStop& s = stops_[i];
    // A stop dragged off the bar has no marker.
    if (s.X < -10 || s.X > screen.width() + 10) continue;
    const int x = s.X;
    const QColor outline = int32_t(i) == selected_ ? highlight : QColor(Qt::black);
    // Draws the marker's roof: one pixel at the stop's column in row 0, widening to 4 pixels on
    // either side in row 4, where it meets the box that starts in row 5.
    for (int k = 0; k < 5; ++k) {
      p.fillRect(QRect(x - k, k, 1, 1), outline);
      p.fillRect(QRect(x + k, k, 1, 1), outline);
    }
    Outline(p, x - 5, 5, x + 5, 15, outline);
    Outline(p, x - 4, 6, x + 4, 14, buttonFace);
    // A 7 by 7 patch inside the two outlines, limited to 0 to 255 per channel because stops store
    // colours as wider integers.
    p.fillRect(QRect(x - 3, 7, 7, 7), QColor(ClampToByte(s.Red), ClampToByte(s.Green), ClampToByte(s.Blue)));
  }
  p.end();
  picMark_->update();
}

void FrmGradientEditor::DrawGradientBar() {
  std::vector<int32_t> colors;
  std::vector<float> positions;
  BuildGradientArrays(colors, positions);
  // Restores the clean checkerboard first; otherwise a partly transparent gradient would blend
  // with the one drawn before. Both bitmaps were created with the same size and depth, so the byte
  // count fits.
  std::copy_n(barBack_->Bits(), size_t(barBack_->ByteSize()), barSection_->Bits());
  if (!colors.empty()) {
    platform::Dc dc;
    dc.Select(barSection_.get());
    platform::GpGraphics graphics(&dc);
    platform::LineGradientBrush brush(0, 0, GradientStops::kBarWidth, 0, platform::WrapMode::TileFlipXY);
    brush.SetPresetBlend(platform::PresetBlend(std::vector<uint32_t>(colors.begin(), colors.end()), positions));
    platform::FillRectangleWithGradient(graphics, brush, 0, 0, barSection_->Width(), barSection_->Height());
    dc.Select(nullptr);
  }
  picGradient_->CopyPicture(barSection_->Bits(), barSection_->Stride());
}

// Copies the selected stop into the boxes and the colour label. Without a selection, or with the
// stop dragged off the bar, they keep their last values.
void FrmGradientEditor::ShowSelectedStop() {
  const GradientStop* s = Selected();
  if (!s || s->X < 1 || s->X > kBarRight) return;
  // What the editor shows is not an edit: the stop keeps its exact column and opacity
  // (the boxes hold whole percents only).
  const bool wasBusy = busy_;
  busy_ = true;
  // Column 195 shows as 50, since (195 - 5) / 380 is one half. Opacity is rounded as well: 100 of
  // 255 shows as 39, which would convert back to 99.
  txtPosition_->SetText(controls::NumberText(RoundHalfEven(GradientStops::PositionOfColumn(s->X) * 100)));
  txtOpacity_->setText(QString::number(RoundHalfEven(double(s->Alpha) / 255 * 100)));
  lblColor_->SetColor(platform::Rgb(s->Red, s->Green, s->Blue));
  // Restores the earlier value instead of clearing it, because during a drag the flag is already
  // set and must stay so until the release.
  busy_ = wasBusy;
}

void FrmGradientEditor::OnMarkDown(Qt::MouseButton button, double x, double y) {
  if (button != Qt::LeftButton) return;
  busy_ = true;
  pressOnMark_ = true;
  // -10 stands for no marker hit. In the loop the first stop whose marker covers the point wins,
  // so of two overlapping markers the earlier in the list is taken, though the later is drawn on
  // top.
  selected_ = -10;
  for (size_t i = 0; i < stops_.size(); ++i) {
    const GradientStop& s = stops_[i];
    if (s.X - 5 <= x && x <= s.X + 5 && 0 <= y && y <= 15) {
      selected_ = int32_t(i);
      break;
    }
  }
  if (selected_ == -10) {
    GradientStop s;
    // A new stop takes the colour and opacity now shown in the controls, not those of the gradient
    // at that point. An opacity of 40 becomes 102.
    Utility::SplitRgb(lblColor_->Color(), s.Red, s.Green, s.Blue);
    s.Alpha = RoundHalfEven(double(OpacityBoxValue()) * 255 / 100);
    // Kept on the bar from the start: the release that would put it there may never come.
    s.X = RoundHalfEven(ClampToBar(x));
    // Appended at the end whatever its column. The list is out of order until OnMarkUp sorts it.
    stops_.push_back(s);
    selected_ = int32_t(stops_.size()) - 1;
    cmdDelete_->setEnabled(true);
  } else {
    UpdateDeleteEnabled();
  }
  RedrawStops();
  ShowSelectedStop();
}

void FrmGradientEditor::OnMarkMove(Qt::MouseButtons buttons, double x, double y) {
  if (!pressOnMark_ || !(buttons & Qt::LeftButton)) return;
  GradientStop* s = Selected();
  if (!s) return;
  // Above or below the bar the stop is parked off it, which hides its marker but keeps it in the
  // list. Moving back before the release brings it back.
  if (y < 0 || y >= picMark_->height()) s->X = GradientStops::kOffBar;
  else s->X = RoundHalfEven(ClampToBar(x));
  RedrawStops();
  ShowSelectedStop();
}

void FrmGradientEditor::OnMarkUp(Qt::MouseButton button, double x, double y) {
  if (button != Qt::LeftButton || !pressOnMark_) return;
  pressOnMark_ = false;
  // The last move may have parked the stop off the bar, so it gets a real column before the list
  // is checked and sorted.
  if (GradientStop* s = Selected()) s->X = RoundHalfEven(ClampToBar(x));
  // A release exactly on the lower edge keeps the stop; two stops always stay.
  if (stops_.size() > 2 && (y < 0 || y > picMark_->height()) && Selected()) {
    stops_.erase(stops_.begin() + selected_);
    if (selected_ > 0) --selected_;
  }
  // Sorts by column with a selection sort, letting selected_ follow its stop through each swap.
  // With columns 5, 385, 100 and the third selected, the last two change places and the selection
  // goes from 2 to 1. OnGradientUp needs this order.
  for (size_t i = 0; i + 1 < stops_.size(); ++i) {
    size_t least = i;
    for (size_t j = i + 1; j < stops_.size(); ++j)
      if (stops_[j].X < stops_[least].X) least = j;
    if (least == i) continue;
    std::swap(stops_[i], stops_[least]);
    if (selected_ == int32_t(i)) selected_ = int32_t(least);
    else if (selected_ == int32_t(least)) selected_ = int32_t(i);
  }
  KeepSelectionOnList();
  UpdateDeleteEnabled();
  RedrawStops();
  Rename();
  // Cleared last, so that the redrawing and renaming above still count as part of the drag begun
  // in OnMarkDown.
  busy_ = false;
}

void FrmGradientEditor::OnDeleteClick() {
  if (stops_.size() <= 2 || !Selected()) return;
  stops_.erase(stops_.begin() + selected_);
  // The stop before the erased one becomes selected, or the new first one if the first was erased.
  // Erasing keeps the order, so no sorting is needed.
  if (selected_ > 0) --selected_;
  RedrawStops();
  ShowSelectedStop();
  UpdateDeleteEnabled();
}

// Gives the selected stop the colour and opacity of the gradient under the pointer. Only y is
// checked: a release left of the first stop takes that stop's values, and one right of the last
// takes the last's.
void FrmGradientEditor::OnGradientUp(double x, double y) {
  if (y < 0 || y >= picGradient_->height()) return;
  GradientStop* target = Selected();
  if (!target || stops_.empty()) return;
  // The bar's column x shows position x / 380, which is stop column x + 5.
  const double s = x + kBarLeft;
  const GradientStop& first = stops_.front();
  const GradientStop& last = stops_.back();
  int32_t a = last.Alpha, r = last.Red, g = last.Green, b = last.Blue;
  if (s < first.X) {
    a = first.Alpha, r = first.Red, g = first.Green, b = first.Blue;
  } else if (s <= last.X) {
    for (size_t i = 0; i + 1 < stops_.size(); ++i) {
      const GradientStop& p = stops_[i];
      const GradientStop& q = stops_[i + 1];
      if (!(p.X <= s && s <= q.X)) continue;
      // Two stops in one column would make the division below divide by zero, so the first one's
      // values are taken.
      if (q.X == p.X) {
        a = p.Alpha, r = p.Red, g = p.Green, b = p.Blue;
      } else {
        // With stops at columns 5 and 105, a release at bar column 20 gives s = 25 and t = 0.2; a
        // red going from 0 to 200 becomes 40.
        const double t = (s - p.X) / (double(q.X) - p.X);
        auto mix = [t](int32_t u, int32_t v) { return RoundHalfEven(u + t * (double(v) - u)); };
        a = mix(p.Alpha, q.Alpha), r = mix(p.Red, q.Red), g = mix(p.Green, q.Green), b = mix(p.Blue, q.Blue);
      }
      break;
    }
  }
  // Written only after the mixing is done, since the target may itself be one of the two stops
  // that were read.
  target->Alpha = a, target->Red = r, target->Green = g, target->Blue = b;
  const bool wasBusy = busy_;
  busy_ = true;
  txtOpacity_->setText(QString::number(RoundHalfEven(double(a) * 100 / 255)));
  busy_ = wasBusy;
  lblColor_->SetColor(platform::Rgb(r, g, b));
  RedrawStops();
}

// picked is used only when the picker reports success; a cancelled choice leaves stop and label as
// they were.
void FrmGradientEditor::OnColorPatchClick() {
  COLORREF picked = 0;
  if (GradientEditorServices::Picker().PickColor(this, lblColor_->Color(), QStringLiteral("选择色标颜色"), picked))
    TakeStopColor(picked);
  else
    RedrawStops();
}

// The label takes the colour even when no stop is selected, and the next stop added in OnMarkDown
// starts with it.
void FrmGradientEditor::TakeStopColor(COLORREF color) {
  lblColor_->SetColor(color);
  if (GradientStop* s = Selected()) Utility::SplitRgb(lblColor_->Color(), s->Red, s->Green, s->Blue);
  RedrawStops();
}

}  // namespace gradient_editor
