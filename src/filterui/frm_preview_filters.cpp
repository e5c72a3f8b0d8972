/*
 * Runs one filter from a catalogue in a modal dialog: controls set its values, a small pane shows
 * the result and OK commits it. ShowModal first calls Load, which opens the preview, fills the
 * controls from stored settings and does one timed run. After that a changed value goes through
 * ParameterChanged, which restarts a wait, and the end of the wait calls Refresh, which filters
 * with the values from Inputs and draws. The handlers share isBusy_, which keeps slider, box and
 * dial from answering each other's updates. A failed Load or a closed dialog sets unloaded_, and
 * from then on OK does nothing.
 */
#include "filterui/frm_preview_filters.h"

#include <bit>
#include <chrono>
#include <cmath>

#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "adjust/ui/box_correction.h"
#include "adjust/ui/dialog_keys.h"
#include "adjust/ui/number_box.h"
#include "adjust/ui/picture_box.h"
#include "base/pixel_math.h"
#include "controls/focus_mark.h"
#include "controls/form_colors.h"
#include "controls/slider.h"
#include "controls/slider_pictures.h"
#include "controls/text_box.h"
#include "filterui/angle_dial.h"
#include "filterui/filter_state.h"
#include "filterui/pane_render.h"
#include "image/cimage.h"
#include "image/pixel_format.h"
#include "image/utility_drawing.h"
#include "platform/dc.h"
#include "platform/dib_section.h"
#include "platform/message_box.h"
#include "platform/rnd.h"
#include "platform/settings_store.h"
#include "platform/ui/stored_window_place.h"
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/canvas_host.h"

namespace {

namespace SS = platform::SettingsStore;
using adjust_ui::BoxInteger;

constexpr COLORREF kPanelBack = platform::Rgb(236, 233, 216);
// Row i has its top at 302 + 52 * i, so the third row starts at 406. The row panels are 46 high,
// which leaves a gap of 6 pixels between them.
constexpr int32_t kRowLeft = 10, kRowTop = 302, kRowStep = 52;

// Counts from midnight UTC, as system_clock does, not from local midnight. The fraction is kept:
// 01:30 and half a second gives 5400.5.
double SecondsSinceMidnight() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  return duration<double>(now - floor<days>(now)).count();
}

// The transparency checkerboard as the pane's kept picture, a pixel larger than any view.
QImage CheckerboardPicture(int32_t size) {
  std::unique_ptr<platform::DibSection> section = platform::DibSection::Create(size, size, 32);
  QImage out(size, size, QImage::Format_RGB32);
  if (!section) return out;
  platform::Dc dc;
  dc.Select(section.get());
  Utility::DrawCheckBoard(dc, size, size, AppSettings::CheckBoardSize, AppSettings::CheckBoardFirstColor,
                          AppSettings::CheckBoardSecondColor);
  // The section is taken out of the device context before its pixels are read, and before either
  // object is destroyed.
  dc.Select(nullptr);
  for (int32_t y = 0; y < size; ++y) {
    // Rows are addressed through each image's own stride, since the two need not pad their lines
    // alike. The cast to int64_t keeps the product of row and stride from overflowing 32 bits.
    const auto* src = reinterpret_cast<const uint32_t*>(section->Bits() + int64_t(y) * section->Stride());
    auto* dst = reinterpret_cast<uint32_t*>(out.scanLine(y));
    // Format_RGB32 expects 0xFF in the top byte, and GDI drawing does not set it reliably, so it
    // is forced on for each pixel.
    for (int32_t x = 0; x < size; ++x) dst[x] = src[x] | 0xFF000000u;
  }
  return out;
}

}  // namespace

// The span does not own its entries and entry_ is looked up in it, so both the catalogue and the
// canvas must outlive the dialog. No filter is chosen here; that waits for Load.
FrmPreViewFilters::FrmPreViewFilters(Canvas& canvas, std::span<const filterui::FilterEntry> catalogue, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      canvas_(canvas),
      catalogue_(catalogue),
      timeOfDay_(SecondsSinceMidnight) {
  setWindowTitle(QStringLiteral("滤镜"));
  controls::UseFormBackColor(*this);
  BuildFrame();
  BuildRows();
  BuildAnglePanel();
  BuildOptionPanels();
  new controls::FocusMark(this);
}

// The wait goes first, so that no tick can start a run on a closed preview. The child widgets are
// destroyed later, by the base class, when the members here are already gone; cutting their
// filters and signals keeps a late focus or change event from reaching this object.
FrmPreViewFilters::~FrmPreViewFilters() {
  debounce_.reset();
  preview_.Close();
  for (QObject* child : findChildren<QObject*>()) {
    child->removeEventFilter(this);
    child->disconnect(this);
  }
}

// Must be called before Load. Load makes its own tick source only when none is set, and the
// debounce then works on *ticks_ and *clock_, so replacing them later would pull them from under
// it. The clock stays the caller's and has to outlive the dialog.
void FrmPreViewFilters::UseTiming(std::unique_ptr<adjust_ui::TickSource> ticks,
                                  const adjust_ui::MillisecondClock& clock) {
  ticks_ = std::move(ticks);
  clock_ = &clock;
}

// ---- controls ----

void FrmPreViewFilters::BuildFrame() {
  paneFrame_ = new QFrame(this);
  paneFrame_->setFrameStyle(QFrame::Box | QFrame::Plain);
  paneFrame_->setLineWidth(1);
  paneFrame_->setGeometry(6, 6, 258, 258);
  picPreview_ = new adjust_ui::PictureBox(paneFrame_, platform::Rgb(255, 255, 255));
  // The picture is 256 pixels square inside a frame of 258, which leaves one pixel on each side
  // for the border line. UpdatePreviewLayout later resizes both to suit the image.
  picPreview_->setGeometry(1, 1, 256, 256);
  picPreview_->setToolTip(QString::fromUtf8(kPaneTip));
  picPreview_->setCursor(Qt::OpenHandCursor);
  zoomOut_ = new QPushButton(QStringLiteral("-"), this);
  zoomOut_->setGeometry(32, 276, 25, 17);
  zoomIn_ = new QPushButton(QStringLiteral("+"), this);
  zoomIn_->setGeometry(208, 276, 25, 17);
  lblTip_ = new QLabel(QStringLiteral("100%"), this);
  lblTip_->setGeometry(112, 280, 40, 12);
  auto* buttons = new QWidget(this);
  buttons->setGeometry(282, 0, 81, 106);
  cmdOk_ = new QPushButton(QStringLiteral("确认"), buttons);
  cmdOk_->setGeometry(0, 15, 75, 23);
  cmdOk_->setDefault(true);
  cmdCancel_ = new QPushButton(QString::fromUtf8(kCancelCaption), buttons);
  cmdCancel_->setGeometry(0, 50, 75, 23);
  chkPreview_ = new QCheckBox(QStringLiteral(" 预览(&P)"), buttons);
  chkPreview_->setGeometry(0, 84, 73, 17);
  connect(cmdOk_, &QPushButton::clicked, this, &FrmPreViewFilters::OnOk);
  connect(cmdCancel_, &QPushButton::clicked, this, &FrmPreViewFilters::OnCancel);
  // Connected to clicked, which Qt emits for the user's clicks but not for setChecked, so Load can
  // set the box without setting off a redraw.
  connect(chkPreview_, &QCheckBox::clicked, this, &FrmPreViewFilters::OnPreviewClick);
  connect(zoomIn_, &QPushButton::clicked, this, [this] { SetZoomFactor(1); });
  connect(zoomOut_, &QPushButton::clicked, this, [this] { SetZoomFactor(0); });
  picPreview_->installEventFilter(this);
}

void FrmPreViewFilters::BuildRows() {
  const QPixmap track = controls::SliderTrack(), thumb = controls::SliderThumb();
  for (size_t i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    row.Panel = new QWidget(this);
    row.Panel->setGeometry(kRowLeft, kRowTop + kRowStep * int32_t(i), 259, 46);
    row.Label = new QLabel(QStringLiteral("半径："), row.Panel);
    row.Label->move(0, 3);
    row.Unit = new QLabel(QStringLiteral("像素"), row.Panel);
    row.Unit->move(224, 3);
    row.Box = new controls::TextBox(row.Panel);
    row.Box->setGeometry(174, 0, 45, 20);
    row.Box->SetTextStyle(controls::TextBoxTextStyle::Integer);
    row.Box->SetMin(0);
    row.Box->SetMax(100);
    row.Box->SetText("0");
    row.Slider = new controls::Slider(row.Panel);
    row.Slider->SetSliderBackImage(track);
    row.Slider->SetSliderImage(thumb);
    row.Slider->move(0, 23);
    row.Slider->SetMin(1);
    row.Slider->SetMax(50);
    row.Slider->SetValue(1);
    row.Panel->hide();
    // The lambdas keep this pointer for as long as the controls live, so the elements of rows_
    // must not move after this loop. The signals are connected after the starting values are set,
    // so those values reach no handler.
    Row* r = &row;
    connect(row.Slider, &controls::Slider::ValueChanged, this, [this, r] { OnSliderChanged(*r); });
    connect(row.Slider, &controls::Slider::MouseUp, this, &FrmPreViewFilters::OnSliderUp);
    connect(row.Box, &controls::TextBox::Change, this, [this, r] { OnBoxChange(*r); });
    connect(row.Box, &controls::TextBox::MouseWheel, this,
            [this, r](platform::WPARAM w, platform::LPARAM) { OnBoxWheel(r->Box, uint32_t(w)); });
    // Focus and keys arrive at the inner edit window, not at the TextBox around it, so eventFilter
    // compares against EditWindow().
    row.Box->EditWindow()->installEventFilter(this);
  }
}

void FrmPreViewFilters::BuildAnglePanel() {
  anglePanel_ = new QWidget(this);
  anglePanel_->setGeometry(288, 276, 229, 37);
  auto* label = new QLabel(QStringLiteral("角度(&A):"), anglePanel_);
  lblAngle_ = label;
  label->move(9, 12);
  auto* unit = new QLabel(QStringLiteral("度"), anglePanel_);
  unit->move(129, 12);
  txtAngle_ = new controls::TextBox(anglePanel_);
  txtAngle_->setGeometry(66, 9, 45, 20);
  txtAngle_->SetTextStyle(controls::TextBoxTextStyle::Integer);
  txtAngle_->SetMin(0);
  txtAngle_->SetMax(359);
  txtAngle_->SetText("0");
  // A label cannot take the focus itself; the buddy makes Alt+A move it to the angle box.
  label->setBuddy(txtAngle_->EditWindow());
  picAngle_ = new adjust_ui::PictureBox(anglePanel_, kPanelBack);
  picAngle_->setGeometry(165, 0, filterui::kDialSize, filterui::kDialSize);
  anglePanel_->hide();
  connect(txtAngle_, &controls::TextBox::Change, this, &FrmPreViewFilters::OnAngleChange);
  connect(txtAngle_, &controls::TextBox::MouseWheel, this,
          [this](platform::WPARAM w, platform::LPARAM) { OnAngleWheel(uint32_t(w)); });
  txtAngle_->EditWindow()->installEventFilter(this);
  picAngle_->installEventFilter(this);
}

// ---- set-up ----

bool FrmPreViewFilters::Load() {
  if (loaded_) return !unloaded_;
  loaded_ = true;
  // Held while the controls are filled, so that their change signals neither start a wait nor
  // write values back into one another.
  isBusy_ = true;
  // The key is copied once and used for the run, the commit and the settings, so a later change of
  // the current filter does not affect an open dialog. entry_ may come back null; the code below
  // then falls back on the key.
  key_ = FilterState::CurrentFilterKey;
  entry_ = filterui::FindFilter(catalogue_, key_);
  adjust_ui::DebounceRule rule = adjust_ui::DebounceRules::FilterDialog;
  // The wait is measured once, on the set-up's run below.
  rule.Remeasure = adjust_ui::DebounceRule::Measure::Never;
  if (!ticks_) ticks_ = adjust_ui::MakeTimerTickSource(rule.IntervalMs);
  debounce_ = std::make_unique<adjust_ui::PreviewDebounce>(rule, *ticks_, *clock_, [this] { Refresh(); });

  if (!canvas_.Cimg || !preview_.OpenOrSay(canvas_, false, entry_ ? std::string(entry_->caption) : key_)) {
    unloaded_ = true;
    isBusy_ = false;
    return false;
  }
  const CImage& img = *preview_.WorkingImage();
  // The preview is on when nothing is stored or when the stored text is not a number. A stored 0
  // turns it off and other numbers turn it on.
  const std::optional<int32_t> stored = BoxInteger(SS::GetSetting(key_, "PreView", "1"));
  chkPreview_->setChecked(stored ? *stored != 0 : true);
  context_.PixelFormat = img.PixelFormat();
  context_.Bound = filterui::CentreBound(img);
  const std::string section = entry_ ? std::string(entry_->Section()) : key_;
  context_.Stored = filterui::StoredInSection(section);
  const filterui::SetupValues values = filterui::ApplySetup(entry_, context_);
  ShowValues(values);
  centerX_ = values.CenterX;
  centerY_ = values.CenterY;
  // The texture filter never runs without a texture: its picture is there before the first run.
  if (entry_ && entry_->hook == filterui::Hook::AddTexture) LoadBuiltInTexture(values.ListOf(filterui::List::Texture).Index);

  namespace WP = platform::WindowPlace;
  WP::PlaceWindow(*this, WP::PixelsFromTwipsText(SS::GetSetting(key_, "FormLeft", "")),
                  WP::PixelsFromTwipsText(SS::GetSetting(key_, "FormTop", "")));
  geometry_ = filterui::PreviewGeometry(img.Width(), img.Height());
  // Only an image with alpha gets the checkerboard. For other formats checkerboard_ stays null,
  // and DrawPreview takes that as the sign to fill the pane with white.
  if (img.PixelFormat() == PixelFormat32bppARGB) {
    checkerboard_ = CheckerboardPicture(filterui::PreviewGeometry::kViewMax + 2);
    picPreview_->SetPicture(checkerboard_);
  }
  UpdatePreviewLayout();

  installEventFilter(this);
  // Reaches only children that exist by now, so a control added later needs its own filter.
  // Installing the same filter twice on one object is harmless: Qt moves it and still calls it
  // once.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  isBusy_ = false;
  // The first run goes straight to ApplyFilter instead of through the wait. The time measured
  // takes in the drawing as well, because each later refresh pays for both, and it sets the delay
  // from here on.
  const uint32_t t0 = clock_->Now();
  ApplyFilter();
  DrawPreview(false);
  debounce_->SetRefreshDelay(
      adjust_ui::PreviewDebounce::DelayFromRun(clock_->Now() - t0, rule.IntervalMs, rule.MaxDelay));
  return true;
}

int FrmPreViewFilters::ShowModal() {
  if (!Load()) return QDialog::Rejected;
  return exec();
}

// ---- running ----

filterui::FilterInputs FrmPreViewFilters::Inputs() const {
  filterui::FilterInputs in;
  in.S1 = rows_[0].Slider->Value();
  in.S2 = rows_[1].Slider->Value();
  in.S3 = rows_[2].Slider->Value();
  // One source for the angle: the whole degrees the box shows, else its last accepted text.
  std::optional<int32_t> angle = BoxInteger(txtAngle_->Text());
  // The angle falls back in steps. With 400 in the box the range test fails and the last accepted
  // text is read, say 45; if that cannot be read either, the filter's set-up default is used, or 0
  // when it has none.
  if (!angle || *angle < 0 || *angle > 359) angle = BoxInteger(angleLastValid_);
  in.Angle = angle.value_or(entry_ && entry_->angle ? entry_->angle->setupDefault : 0);
  in.CenterX = centerX_;
  in.CenterY = centerY_;
  if (const CImage* img = preview_.WorkingImage()) {
    in.Width = img->Width();
    in.Height = img->Height();
  }
  in.ForeColor = AppSettings::SystemForeColor;
  in.BackColor = AppSettings::SystemBackColor;
  FillOptionInputs(in);
  return in;
}

void FrmPreViewFilters::ApplyFilter() {
  if (!preview_.IsOpen()) return;
  // Random patterns change with every run.
  platform::Rnd::Seed(std::bit_cast<uint32_t>(float(timeOfDay_ ? timeOfDay_() : 0.0)));
  const filterui::FilterEntry* entry = filterui::FindFilter(catalogue_, key_);
  const filterui::FilterInputs in = Inputs();
  preview_.Run(
      [entry, &in](CImage& img) {
        if (!entry || !entry->run) return true;
        return entry->run(img, in);
      },
      false);
}

void FrmPreViewFilters::Refresh() {
  ApplyFilter();
  DrawPreview(false);
}

void FrmPreViewFilters::ParameterChanged() {
  // Controls can signal before Load has made the debounce, hence the test. Each call starts the
  // wait again, so a quick series of changes ends in one run.
  if (debounce_) debounce_->Restart();
}

void FrmPreViewFilters::UpdatePreviewLayout() {
  geometry_.Layout();
  const platform::Rect pane = geometry_.PaneRect();
  // PaneRect's Right and Bottom are passed on as width and height, not as edges. Its origin is
  // shifted by 8, so a Left of 8 puts the frame at x = 6, where BuildFrame first placed it.
  paneFrame_->setGeometry(6 + pane.Left - 8, 6 + pane.Top - 8, pane.Right, pane.Bottom);
  picPreview_->setGeometry(1, 1, geometry_.X.View, geometry_.Y.View);
  lblTip_->setText(QString::number(geometry_.Percent()) + QStringLiteral("%"));
}

// Draws the backup image while the user pans and the working image otherwise. Nothing is filtered
// here, so it can be called after a zoom or a scroll without starting a run.
void FrmPreViewFilters::DrawPreview(bool showBackup) {
  const CImage* img = showBackup ? preview_.BackupImage() : preview_.WorkingImage();
  if (!img) return;
  const int32_t w = geometry_.X.View, h = geometry_.Y.View;
  if (w > 0 && h > 0) {
    QImage pane(w, h, QImage::Format_RGB32);
    if (!checkerboard_.isNull()) {
      QPainter p(&pane);
      p.drawImage(0, 0, checkerboard_);
    } else {
      pane.fill(Qt::white);
    }
    filterui::RenderPreview(*img, geometry_, pane);
    picPreview_->Cls();
    picPreview_->PaintPicture(pane, 0, 0);
    if (entry_ && entry_->hasCenter) {
      for (const filterui::PreviewGeometry::Segment& s : geometry_.Cross(centerX_, centerY_))
        picPreview_->Line(s.X1, s.Y1, s.X2, s.Y2, platform::Rgb(255, 0, 0));
    }
  }
  // This stands outside the size test, so the canvas is refreshed even when the pane has no area.
  // Panning skips it, since moving the pane changes nothing on the canvas.
  if (!showBackup && chkPreview_->isChecked()) preview_.Redraw();
}

void FrmPreViewFilters::SetZoomFactor(int mode) {
  geometry_.Zoom(mode);
  // The layout has to follow the zoom and come before the drawing, which takes the pane's size
  // from the geometry.
  UpdatePreviewLayout();
  DrawPreview(false);
}

// ---- preview box, OK, Cancel ----

void FrmPreViewFilters::OnPreviewClick() {
  if (isBusy_ || !preview_.IsOpen()) return;
  if (chkPreview_->isChecked())
    DrawPreview(false);
  else
    preview_.ShowOriginal();
}

void FrmPreViewFilters::OnOk() {
  if (unloaded_ || !preview_.IsOpen()) return;
  // The step holds what the values shown give, also when their run had not come yet.
  if (debounce_ && debounce_->Pending()) {
    // Dropped before the run, so that the waiting tick cannot filter again after this one.
    debounce_->Drop();
    ApplyFilter();
  }
  // A refused run (its message said why) leaves the picture as it was and records no
  // step; the values shown are kept all the same.
  if (!preview_.Commit(key_) && !preview_.LastRunRefused()) return;
  SaveSettings();
  if (ICanvasHost* host = canvas_.Host()) host->UpdateMenuState(canvas_);
  accept();
}

void FrmPreViewFilters::SaveSettings() {
  namespace WP = platform::WindowPlace;
  SS::Batch batch;
  SS::SaveSetting(key_, "PreView", chkPreview_->isChecked() ? "1" : "0");
  if (entry_) {
    for (const auto& [name, text] : filterui::StoredValues(*entry_, ShownValues(), context_.PixelFormat))
      SS::SaveSetting(key_, name, text);
    // The repeat runs at the centre the user chose.
    if (entry_->hasCenter) {
      SS::SaveSetting(key_, "CenterX", std::to_string(centerX_));
      SS::SaveSetting(key_, "CenterY", std::to_string(centerY_));
    }
    // A filter without such a name leaves the one recorded earlier in place.
    if (!entry_->lastFilterName.empty()) FilterState::LastFilterName = std::string(entry_->lastFilterName);
  }
  SS::SaveSetting(key_, "FormLeft", WP::TwipsText(x()));
  SS::SaveSetting(key_, "FormTop", WP::TwipsText(y()));
}

void FrmPreViewFilters::OnCancel() {
  // The caption itself is the state: while Alt is held SetAltCaption shows the reset text, and a
  // click then resets instead of closing. Escape does not pass through here; eventFilter rejects
  // the dialog directly.
  if (cmdCancel_->text() != QString::fromUtf8(kResetCaption)) {
    reject();
    return;
  }
  Reset();
}

void FrmPreViewFilters::Reset() {
  if (debounce_) debounce_->Drop();
  if (entry_) {
    isBusy_ = true;
    // Starts from the values shown, so whatever ApplyReset does not set keeps its present value.
    filterui::SetupValues values = ShownValues();
    filterui::ApplyReset(*entry_, context_, values);
    // The values only: the frame stays as the filter laid it out.
    ShowControlValues(values);
    centerX_ = values.CenterX;
    centerY_ = values.CenterY;
    if (entry_->hook == filterui::Hook::AddTexture) LoadBuiltInTexture(values.ListOf(filterui::List::Texture).Index);
    isBusy_ = false;
  }
  // Runs at once rather than after a wait, and does so even when there is no entry to reset.
  Refresh();
}

// Accepting, rejecting and closing the window all end here. The flag is set before the preview
// closes, so the code that tests it already sees the dialog as finished. OnOk has committed by
// then, so closing comes after the commit.
void FrmPreViewFilters::done(int result) {
  if (!unloaded_) {
    unloaded_ = true;
    if (debounce_) debounce_->Drop();
    preview_.Close();
  }
  QDialog::done(result);
}

// ---- keys and pointers ----

void FrmPreViewFilters::SetAltCaption(bool altHeld) {
  cmdCancel_->setText(QString::fromUtf8(altHeld ? kResetCaption : kCancelCaption));
}

bool FrmPreViewFilters::eventFilter(QObject* watched, QEvent* event) {
  const auto* widget = qobject_cast<QWidget*>(watched);
  // Events of widgets that now belong to another top-level window are passed on without being
  // treated as the dialog's own.
  if (widget && widget->window() != this) return QDialog::eventFilter(watched, event);
  if (watched == picPreview_ && PaneMouse(event)) return true;
  if (watched == picAngle_ && DialMouse(event)) return true;
  switch (adjust_ui::FrameKeyOf(*this, watched, *event)) {
    // The Alt cases break instead of returning true, so the controls still receive the key. Escape
    // is consumed.
    case adjust_ui::FrameKey::AltDown: SetAltCaption(true); break;
    case adjust_ui::FrameKey::AltUp: SetAltCaption(false); break;
    case adjust_ui::FrameKey::Escape: reject(); return true;
    case adjust_ui::FrameKey::Deactivated:
      // After a switch to another window, Alt may be released there and never reported here, which
      // would leave the reset caption standing.
      SetAltCaption(false);
      EndDialDrag();
      break;
    default: break;
  }
  switch (event->type()) {
    case QEvent::FocusIn:
      if (watched == txtAngle_->EditWindow()) txtAngle_->SetTag(txtAngle_->Text());
      break;
    case QEvent::FocusOut:
      if (controls::IsLeavingReason(static_cast<QFocusEvent*>(event)->reason())) {
        // The second row's box has no check of its own on leaving.
        if (watched == rows_[0].Box->EditWindow()) OnBoxLeaving(rows_[0].Box, rows_[0].LastValid);
        if (watched == rows_[2].Box->EditWindow()) OnBoxLeaving(rows_[2].Box, rows_[2].LastValid);
        if (watched == txtAngle_->EditWindow()) OnBoxLeaving(txtAngle_, angleLastValid_);
        if (watched == txtDotRadius_->EditWindow()) OnBoxLeaving(txtDotRadius_, dotLastValid_);
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

bool FrmPreViewFilters::PaneMouse(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const int32_t x = RoundHalfEven(mouse->position().x()), y = RoundHalfEven(mouse->position().y());
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
    isPanning_ = true;
    dragLastX_ = x;
    dragLastY_ = y;
  } else if (type == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
    isBusy_ = true;
    // Not held to the image: every centre filter takes any centre.
    centerX_ = geometry_.PaneToImage(true, x, true);
    centerY_ = geometry_.PaneToImage(false, y, true);
    ParameterChanged();
    isBusy_ = false;
  } else if (type == QEvent::MouseMove && isPanning_) {
    // The scroll moves against the pointer so that the picture follows it: going from x = 100 to
    // 90 adds 10. The last position is updated even when ClampScroll cuts the move short, so
    // turning back at an edge takes effect at once.
    geometry_.X.Scroll += dragLastX_ - x;
    geometry_.Y.Scroll += dragLastY_ - y;
    dragLastX_ = x;
    dragLastY_ = y;
    geometry_.ClampScroll();
    DrawPreview(true);
  } else if (type == QEvent::MouseButtonRelease) {
    isPanning_ = false;
    // Brings back the filtered image after panning. After a right click it also draws the cross at
    // its new centre straight away, while the filter run itself waits for the debounce.
    DrawPreview(false);
  }
  return true;
}

bool FrmPreViewFilters::DialMouse(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress) {
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return true;
    isDialDragging_ = true;
    // Stays set for the whole drag, not just for one handler. The press alone changes no angle;
    // the first move or the release does.
    isBusy_ = true;
    return true;
  }
  if (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseMove && !isDialDragging_) return true;
    const double angle = filterui::DialAngleAt(mouse->position().x(), mouse->position().y());
    if (type == QEvent::MouseButtonRelease) {
      // Cleared before the text is set below, so OnAngleChange can accept the final angle and
      // record it as the last valid one. During the drag it turns such changes away.
      isDialDragging_ = false;
      isBusy_ = false;
    }
    filterAngle_ = angle;
    // The text must be set before ParameterChanged. While a drag is on, OnAngleChange answers a
    // change by dropping the wait, so the opposite order would cancel the run just asked for.
    txtAngle_->SetText(std::to_string(filterui::ShownDegrees(angle)));
    DrawDial();
    ParameterChanged();
    return true;
  }
  if (type == QEvent::UngrabMouse) EndDialDrag();
  return false;
}

void FrmPreViewFilters::EndDialDrag() {
  // A press whose release never comes (another window took the pointer) frees the dialog.
  if (!isDialDragging_) return;
  isDialDragging_ = false;
  isBusy_ = false;
}

void FrmPreViewFilters::DrawDial() {
  QImage dial(filterui::kDialSize, filterui::kDialSize, QImage::Format_RGB32);
  // COLORREF keeps red in the low byte, while the image wants it above green and blue. The panel
  // colour 236, 233, 216 is therefore repacked as 0xECE9D8.
  filterui::DrawAngleDial(dial, filterAngle_, 0xFFFF0000u,
                          uint32_t(platform::RedOf(kPanelBack)) << 16 | uint32_t(platform::GreenOf(kPanelBack)) << 8 |
                              platform::BlueOf(kPanelBack));
  picAngle_->PaintPicture(dial, 0, 0);
}

// ---- rows ----

void FrmPreViewFilters::OnSliderChanged(Row& row) {
  if (isBusy_) return;
  // Setting the box below raises its Change signal; with the flag up OnBoxChange ignores it, so
  // the slider is not set a second time.
  isBusy_ = true;
  ParameterChanged();
  row.Box->SetText(std::to_string(row.Slider->Value()));
  row.LastValid = row.Box->Text();
  isBusy_ = false;
}

void FrmPreViewFilters::OnSliderUp() {
  if (debounce_) debounce_->Flush();
}

void FrmPreViewFilters::OnBoxChange(Row& row) {
  const std::optional<int32_t> value = BoxInteger(row.Box->Text());
  if (!value || isBusy_) return;
  // With a range of 0 to 100, typing 150 is accepted as 1 and as 15, then ignored at 150. The
  // slider and LastValid stay at 15 until the box is corrected on leaving.
  if (*value < row.Box->Min() || *value > row.Box->Max()) return;
  isBusy_ = true;
  ParameterChanged();
  row.LastValid = row.Box->Text();
  row.Box->SetTag(row.LastValid);
  row.Slider->SetValue(*value);
  isBusy_ = false;
}

void FrmPreViewFilters::OnBoxWheel(controls::TextBox* box, uint32_t wParam) {
  const std::optional<int32_t> value = BoxInteger(box->Text());
  if (!value) return;
  const std::optional<int32_t> next = adjust_ui::WheelStep(*value, wParam, int32_t(box->Min()), int32_t(box->Max()));
  if (!next) return;
  // Set without raising isBusy_, so the box's own Change handler accepts the number and takes care
  // of the rest, as if it had been typed.
  box->SetText(adjust_ui::SignedText(*next));
  box->SelectAll();
}

void FrmPreViewFilters::OnDotRadiusChange() {
  const std::optional<int32_t> value = BoxInteger(txtDotRadius_->Text());
  if (!value || isBusy_) return;
  // A radius out of range runs nothing; leaving the box brings it back in.
  if (*value < txtDotRadius_->Min() || *value > txtDotRadius_->Max()) return;
  // No busy flag is raised here, because no second control has to be brought in line with this
  // box.
  ParameterChanged();
  dotLastValid_ = txtDotRadius_->Text();
  txtDotRadius_->SetTag(dotLastValid_);
}

void FrmPreViewFilters::OnBoxLeaving(controls::TextBox* box, const std::string& lastValid) {
  // The condition reads unloaded_ each time it is called, not once now, so it turns false as soon
  // as done has run.
  adjust_ui::CorrectBoxOnLeaving(*this, *box, lastValid, [this] { return !unloaded_; });
}

void FrmPreViewFilters::OnAngleChange() {
  const std::optional<int32_t> value = BoxInteger(txtAngle_->Text());
  if (!value || isBusy_) {
    // Text that is not a number cancels a waiting run, but a number out of range does not. After
    // 36 becomes 360, the run asked for by 36 still comes, and Inputs gives it the last valid
    // angle, 36.
    if (debounce_) debounce_->Drop();
    return;
  }
  if (*value < 0 || *value > 359) return;
  ParameterChanged();
  angleLastValid_ = txtAngle_->Text();
  txtAngle_->SetTag(angleLastValid_);
  filterAngle_ = filterui::RadiansOf(*value);
  DrawDial();
}

void FrmPreViewFilters::OnAngleWheel(uint32_t wParam) {
  const std::optional<int32_t> value = BoxInteger(txtAngle_->Text());
  if (!value) return;
  const std::optional<int32_t> next = filterui::AngleWheelStep(*value, wParam);
  if (!next) return;
  txtAngle_->SetText(std::to_string(*next));
  txtAngle_->SelectAll();
}
