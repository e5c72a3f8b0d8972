/*
 * Builds the parts that the curves and levels dialogs have in common and the small tone-table
 * helpers beside them. Opening runs through LoadParameters, which fills the channel list, reads
 * the histograms and pixel count, and then hands over to the derived dialog. The auto and options
 * buttons likewise end in virtual calls that the derived dialog answers. Tone changes reach the
 * image through ApplyTables, with one table for each of red, green and blue.
 */
#include "adjust/ui/curves_levels_frame.h"

#include <algorithm>
#include <vector>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "adjust/ui/row_widgets.h"
#include "base/pixel_math.h"
#include "controls/combo_item_info.h"
#include "controls/xp_combox.h"
#include "image/histogram_channel.h"
#include "image/pixel_format.h"
#include "view/canvas.h"

namespace adjust_ui {

// The channel's own table is looked up first and its result indexes the composite table, so the
// order matters. With red[10] = 20 and composite[20] = 35, out[0][10] is 35.
std::array<ToneTable, 3> ComposedTables(const ToneTable& composite, const ToneTable& red, const ToneTable& green,
                                        const ToneTable& blue) {
  std::array<ToneTable, 3> out;
  for (size_t i = 0; i < 256; ++i) {
    out[0][i] = composite[red[i]];
    out[1][i] = composite[green[i]];
    out[2][i] = composite[blue[i]];
  }
  return out;
}

// For 6400 selected pixels the cap is 3 * 6400 / 64 = 300, so a tallest bin of 1000 gives 300,
// provided 19200 exceeds the threshold. An empty histogram gives 1, which keeps the scale usable
// as a divisor.
int32_t HistogramScale(const std::array<int32_t, 256>& counts, int64_t selectedPixels, int64_t threshold) {
  int32_t m = *std::max_element(counts.begin(), counts.end());
  const double cap = 3.0 * double(selectedPixels) / 64.0;
  if (3 * selectedPixels > threshold && cap < m) m = RoundHalfEven(cap);
  return std::max(m, 1);
}

namespace {

class GreyFrame : public QWidget {
 public:
  GreyFrame(QWidget* parent, QRect r, bool outline) : QWidget(parent), outline_(outline) {
    setGeometry(r);
    // The frame lies over other widgets, so clicks must pass through it to reach them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QColor(120, 120, 120));
    // A one-pixel pen draws a rectangle one pixel larger than the given size; without the - 1 the
    // right and bottom edges would fall outside the widget.
    if (outline_) p.drawRect(0, 0, width() - 1, height() - 1);
    else p.drawLine(0, 0, width(), 0);
  }

 private:
  bool outline_;
};

}  // namespace

PointerBox::PointerBox(QWidget* parent, COLORREF backColor) : PictureBox(parent, backColor) {}

void PointerBox::mousePressEvent(QMouseEvent* e) {
  if (OnPress) OnPress(e->position(), e->button(), e->buttons(), e->modifiers());
}
void PointerBox::mouseMoveEvent(QMouseEvent* e) {
  // A move has no button of its own, so handlers must look at the held buttons instead.
  if (OnMove) OnMove(e->position(), Qt::NoButton, e->buttons(), e->modifiers());
}
void PointerBox::mouseReleaseEvent(QMouseEvent* e) {
  if (OnRelease) OnRelease(e->position(), e->button(), e->buttons(), e->modifiers());
}

QLabel* MakeLabel(QWidget* parent, const char* text, int32_t x, int32_t y) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->move(x, y);
  l->adjustSize();
  return l;
}

// The control may sit inside a composite widget; its parent is then the one compared with the
// label, since positions only compare between siblings.
void AccessKeyTo(QLabel* label, QWidget* control) {
  label->setBuddy(control);
  label->adjustSize();
  // A label in front of its control on one row ends where the control begins.
  QWidget* beside = control->parentWidget() == label->parentWidget() ? control : control->parentWidget();
  // A label at x 10 and 60 wide before a control at x 50 is cut to 40, so it doesn't cover the
  // control.
  if (beside && beside->parentWidget() == label->parentWidget() && beside->x() > label->x() &&
      label->geometry().right() >= beside->x() && label->y() < beside->geometry().bottom())
    label->resize(beside->x() - label->x(), label->height());
}

QWidget* MakeGreyFrame(QWidget* parent, QRect place, bool outline) { return new GreyFrame(parent, place, outline); }

CurvesLevelsFrame::CurvesLevelsFrame(Canvas& canvas, std::string section, QWidget* parent)
    : AdjustDialog(canvas, std::move(section), parent), canvas_(canvas) {
  cmbPreSet_ = new controls::XpCombox(this);
  cmbPreSet_->SetFont(controls::XpCombox::HostFont());
  cmbPreSet_->CreateCombox();
  cmbChannel_ = new controls::XpCombox(this);
  cmbChannel_->SetFont(controls::XpCombox::HostFont());
  cmbChannel_->CreateCombox();
  cmbChannel_->SetDropDownWidth(134);
  cmdAuto_ = new QPushButton(QStringLiteral("自动(&A)"), this);
  cmdOption_ = new QPushButton(QStringLiteral("选项(&T)..."), this);
  connect(cmdAuto_, &QPushButton::clicked, this, [this] {
    if (Preview().IsOpen()) RunAuto(ReadAutoOptions());
  });
  connect(cmdOption_, &QPushButton::clicked, this, [this] { TakeSnapshot(); });
}

// Borrowed from the canvas and possibly null, so callers test it before use.
CImage* CurvesLevelsFrame::Image() const { return canvas_.Cimg.get(); }

// A negative list index, meaning no choice, counts as the composite channel.
int32_t CurvesLevelsFrame::Channel() const { return std::max(cmbChannel_->ListIndex(), 0); }

bool CurvesLevelsFrame::KeepsPaletteOnly(const CImage& img) const {
  return img.PixelFormat() == PixelFormat8bppIndexed || img.PixelFormat() == PixelFormat4bppIndexed;
}

void CurvesLevelsFrame::FillPresets(const std::vector<const char*>& names) {
  FillList(cmbPreSet_, names);
  cmbPreSet_->SetListIndex(0);
}

void CurvesLevelsFrame::PlaceButtons(int32_t x, int32_t autoY, int32_t optionY, int32_t previewY) {
  PlaceFrameControls(x);
  cmdAuto_->setGeometry(x, autoY, 75, 23);
  cmdOption_->setGeometry(x, optionY, 75, 23);
  ChkPreview()->move(x, previewY);
}

void CurvesLevelsFrame::LoadParameters() {
  const CImage* img = Image();
  isGray_ = img && img->PixelFormat() == PixelFormat8bppGray;
  if (isGray_) {
    cmbChannel_->AddItem(QStringLiteral("灰色            Alt+2"));
  } else {
    cmbChannel_->AddItem(QStringLiteral("RGB             Alt+2"));
    cmbChannel_->AddItem(QStringLiteral("红              Alt+3"));
    cmbChannel_->AddItem(QStringLiteral("绿              Alt+4"));
    cmbChannel_->AddItem(QStringLiteral("蓝              Alt+5"));
  }
  cmbChannel_->SetListIndex(0);
  if (img) {
    const int32_t codes[4] = {HistogramChannel::AllInOne, HistogramChannel::Red, HistogramChannel::Green,
                              HistogramChannel::Blue};
    // A gray image fills only the composite histogram. The others, and one whose read fails, keep
    // their zeros.
    for (size_t c = 0; c < (isGray_ ? 1u : 4u); ++c) {
      std::vector<int32_t> counts;
      if (img->GetHistgramArray(counts, codes[c], 1) && counts.size() >= 256)
        std::copy_n(counts.begin(), 256, histograms_[c].begin());
    }
    selectedPixels_ = img->GetSelectedPixelCount(1);
  }
  // Runs last so the derived dialog finds the channel list, histograms and pixel count ready.
  LoadOwnParameters();
}

bool CurvesLevelsFrame::ApplyTables(CImage& img, const std::array<ToneTable, 3>& tables) {
  return img.Curve(tables[0], tables[1], tables[2]);
}

// Alt+2 gives index 0 and Alt+5 index 3. Other modifier bits, such as the keypad's, are masked out
// before the comparison, and keys from other windows are left alone.
bool CurvesLevelsFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* widget = qobject_cast<QWidget*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (widget && widget->window() == this && mods == Qt::AltModifier && key->key() >= Qt::Key_2 &&
        key->key() <= Qt::Key_5) {
      const int32_t index = key->key() - Qt::Key_2;
      // A gray image has a single entry, so Alt+3 to Alt+5 change nothing there but are still
      // consumed.
      if (index < cmbChannel_->ListCount()) cmbChannel_->SetListIndex(index);
      // The base filter still sees the key, but its answer is dropped: returning true stops the
      // key from reaching the focused widget.
      AdjustDialog::eventFilter(watched, event);
      return true;
    }
  }
  return AdjustDialog::eventFilter(watched, event);
}

}  // namespace adjust_ui
