/*
 * Runs a modal colour dialog around one set of values held as HSB, RGB, L*a*b* and CMYK. Typing,
 * the wheel, the hex box, the field and the bar each change one model; the others follow through
 * RGB, and then boxes, pictures, ring and markers are brought up to date. The first use loads the
 * picture buffers and the starting colour; closing unloads them and publishes the outcome. The
 * ring is drawn onto the field's visible pixels, so the field must be drawn or copied before it.
 */
#include "color/ui/frm_color_picker.h"

#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

#include "color/color_picker_exchange.h"
#include "color/ui/color_picker_fills.h"
#include "color/ui/color_picker_pictures.h"
#include "color/ui/color_picker_surfaces.h"
#include "color/ui/hex_color_text.h"
#include "controls/number_text.h"
#include "controls/text_box.h"
#include "base/pixel_math.h"
#include "image/utility_color.h"
#include "image/utility_text.h"

namespace color_ui {

namespace {

using namespace ColorPickerFills;

// The value slots of the boxes, in box order.
int32_t ColorPickerValues::* const kBoxValue[FrmColorPicker::kBoxCount] = {
    &ColorPickerValues::Hue,  &ColorPickerValues::Saturation, &ColorPickerValues::Brightness,
    &ColorPickerValues::Red,  &ColorPickerValues::Green,      &ColorPickerValues::Blue,
    &ColorPickerValues::L,    &ColorPickerValues::A,          &ColorPickerValues::B,
    &ColorPickerValues::Cyan, &ColorPickerValues::Magenta,    &ColorPickerValues::Yellow,
    &ColorPickerValues::Black,
};

// The value of a box: its text as a number, rounded; nothing for a text that is no
// number or lies outside the box's range.
std::optional<int32_t> BoxValue(const controls::TextBox& box) {
  // The range is tested on the number as typed, before rounding, so a text slightly above Max is
  // refused and not rounded down into range.
  const std::optional<double> number = controls::ParseNumberText(box.Text());
  if (!number || *number < box.Min() || *number > box.Max()) return std::nullopt;
  return RoundHalfEven(*number);
}

// A coordinate clamped to 0..255 and rounded to its pixel; not a number counts as 0.
int32_t FieldPixel(double v) {
  // Written as a negated test so that not a number, which fails every comparison, ends here
  // together with zero and negatives.
  if (!(v > 0)) return 0;
  return RoundHalfEven(v > 255 ? 255 : v);
}

// A Windows wheel message carries its signed delta in bits 16 to 31, so the sign of the low 32
// bits is the direction: a delta of -120 gives 0xFF880000, negative as int32_t.
bool WheelForward(platform::WPARAM wParam) { return int32_t(wParam) > 0; }

// The QPointer becomes null by itself when the dialog is destroyed, so the slot cannot keep a
// dangling pointer.
QPointer<FrmColorPicker>& InstanceSlot() {
  static QPointer<FrmColorPicker> instance;
  return instance;
}

}  // namespace

// The controls must exist before they are connected and given the event filter. No colour is read
// yet; Load does that at the first use.
FrmColorPicker::FrmColorPicker(QWidget* parent) : QDialog(parent) {
  BuildControls();
  ConnectControls();
  // The window sees keys before its controls, so Esc cancels from any box.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

FrmColorPicker::~FrmColorPicker() = default;

void FrmColorPicker::ConnectControls() {
  for (int32_t k = 0; k < 9; ++k) {
    // The button index is also the channel number, 0 to 8. The clicked signal comes from the user
    // and not from setChecked, so checking a button in code selects nothing.
    connect(optColor_[size_t(k)], &QRadioButton::clicked, this, [this, k] { SelectChannel(k); });
  }
  for (int32_t k = 0; k < kBoxCount; ++k) {
    controls::TextBox* box = txtColor_[size_t(k)];
    connect(box, &controls::TextBox::Change, this, [this, k] { OnBoxChange(k); });
    connect(box, &controls::TextBox::MouseWheel, this,
            [this, k](platform::WPARAM w, platform::LPARAM) { OnBoxWheel(k, w); });
  }
  connect(txtRgb_, &controls::TextBox::Change, this, &FrmColorPicker::OnHexChange);
  connect(txtRgb_, &controls::TextBox::KeyPress, this, &FrmColorPicker::OnHexKeyPress);
  connect(txtRgb_, &controls::TextBox::MouseWheel, this,
          [this](platform::WPARAM w, platform::LPARAM) { OnHexWheel(w); });

  connect(picColor_, &PictureSurface::MouseDown, this, &FrmColorPicker::OnFieldMouseDown);
  connect(picColor_, &PictureSurface::MouseMove, this,
          [this](Qt::MouseButtons, double x, double y) { OnFieldMouseMove(x, y); });
  connect(picColor_, &PictureSurface::MouseUp, this, [this] { dragging_ = false; });
  // The bar and both marker strips work in strip coordinates; the bar starts 5 below.
  const std::pair<PictureSurface*, double> barParts[] = {{picBar_, 5}, {picLeft_, 0}, {picRight_, 0}};
  for (const auto& [part, offset] : barParts) {
    // A C++17 lambda cannot capture a structured binding, so the offset is copied into a plain
    // variable first.
    const double shift = offset;
    connect(part, &PictureSurface::MouseDown, this,
            [this, shift](Qt::MouseButton b, double, double y) { OnBarMouseDown(b, y + shift); });
    connect(part, &PictureSurface::MouseMove, this,
            [this, shift](Qt::MouseButtons, double, double y) { OnBarMouseMove(y + shift); });
    connect(part, &PictureSurface::MouseUp, this, [this] { dragging_ = false; });
  }

  connect(chkWebColor_, &QCheckBox::clicked, this, &FrmColorPicker::OnWebColorClick);
  connect(colorOld_, &SwatchLabel::Click, this, &FrmColorPicker::OnOldColorClick);
  connect(cmdOk_, &QPushButton::clicked, this, &FrmColorPicker::OnOk);
  connect(cmdCancel_, &QPushButton::clicked, this, &FrmColorPicker::reject);
}

// ---- properties and the exchange ----

COLORREF FrmColorPicker::Color() const { return platform::Rgb(values_.Red, values_.Green, values_.Blue); }

void FrmColorPicker::SetColor(COLORREF value) {
  // Loading has to come first, because Load takes PickedColor and would overwrite a colour set
  // before it.
  if (!loaded_) Load();
  TakeColor(value);
  SelectChannel(selectedChannel_);
}

QString FrmColorPicker::LabelCaption() const { return lblCaption_->text(); }

void FrmColorPicker::SetLabelCaption(const QString& text) {
  // Load writes the default prompt, so a caption set before it would be lost.
  if (!loaded_) Load();
  lblCaption_->setText(text);
  lblCaption_->adjustSize();
}

void FrmColorPicker::ShowModal(QWidget* owner) {
  if (!owner) owner = QApplication::activeWindow();
  if (owner) owner = owner->window();
  // The dialog cannot be its own transient parent, and a hidden window is no use for placing it;
  // both cases fall back to the primary screen.
  if (owner == this || (owner && !owner->isVisible())) owner = nullptr;
  if (!loaded_) Load();
  // Kept above the caller's window and off the task bar, without being owned by it: the
  // shared dialog outlives the windows that show it.
  winId();
  if (QWindow* handle = windowHandle()) handle->setTransientParent(owner ? owner->windowHandle() : nullptr);
  QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen) move(screen->availableGeometry().center() - rect().center());
  exec();
  if (QWindow* handle = windowHandle()) handle->setTransientParent(nullptr);
}

void FrmColorPicker::Load() {
  loaded_ = true;
  // Only OnOk sets this to false, so closing in any other way reports a cancelled choice.
  cancelled_ = true;
  dragging_ = false;
  lblCaption_->setText(QStringLiteral("选择前景色："));
  lblCaption_->adjustSize();
  chkWebColor_->setChecked(false);
  // The drawing methods return early while these buffers are empty, so they are sized before
  // SelectChannel draws.
  field_.assign(size_t(kFieldSize) * kFieldStride, 0);
  bar_.assign(size_t(kBarHeight) * kBarStride, 0);
  TakeColor(PickedColor);
  optColor_[ColorPickerChannel::Hue]->setChecked(true);
  // setChecked above does not emit clicked, so the channel is selected and drawn here explicitly.
  SelectChannel(ColorPickerChannel::Hue);
}

// Releases the pictures and publishes the outcome. A second call finds loaded_ false and leaves
// ColorPickerCancelled untouched; values_ is kept, and the next Load replaces it.
void FrmColorPicker::Unload() {
  if (!loaded_) return;
  loaded_ = false;
  dragging_ = false;
  field_ = {};
  bar_ = {};
  ColorPickerCancelled = cancelled_;
}

void FrmColorPicker::OnOk() {
  // The result and the flag are set before accept(), because accept() runs done(), whose Unload
  // copies cancelled_ to ColorPickerCancelled.
  PickedColor = Color();
  cancelled_ = false;
  accept();
  // The next use starts from a new dialog; this one goes once its caller is back.
  QPointer<FrmColorPicker>& slot = InstanceSlot();
  // Only the shared dialog is let go here; one created separately stays with its creator.
  if (slot == this) {
    slot = nullptr;
    deleteLater();
  }
}

// PickedColor is left alone, so a cancelled dialog does not change the colour the caller passed
// in.
void FrmColorPicker::reject() {
  cancelled_ = true;
  QDialog::reject();
}

void FrmColorPicker::done(int result) {
  QDialog::done(result);
  // Runs after the base class has hidden the dialog and emitted its signals, so
  // ColorPickerCancelled is set by the time ShowModal returns but not yet in a slot on finished().
  Unload();
}

bool FrmColorPicker::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
      isVisible()) {
    reject();
    // Swallowing the key keeps the box, and QDialog's own Esc handling, from acting on it again.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// ---- the colour and the boxes ----

void FrmColorPicker::DeriveFromRgb() {
  // RGB is the source here and must already be in 0 to 255, since the casts to uint8_t would wrap
  // larger values.
  ColorPickerValues& v = values_;
  Utility::RgbToLab(uint8_t(v.Red), uint8_t(v.Green), uint8_t(v.Blue), v.L, v.A, v.B);
  Utility::RgbToHsb(v.Red, v.Green, v.Blue, v.Hue, v.Saturation, v.Brightness);
  Utility::RgbToCmy(v.Red, v.Green, v.Blue, v.Cyan, v.Magenta, v.Yellow, v.Black);
}

void FrmColorPicker::TakeColor(COLORREF value) {
  ColorPickerValues& v = values_;
  Utility::SplitRgb(value, v.Red, v.Green, v.Blue);
  Utility::RgbToHsb(v.Red, v.Green, v.Blue, v.Hue, v.Saturation, v.Brightness);
  Utility::RgbToLab(uint8_t(v.Red), uint8_t(v.Green), uint8_t(v.Blue), v.L, v.A, v.B);
  Utility::RgbToCmy(v.Red, v.Green, v.Blue, v.Cyan, v.Magenta, v.Yellow, v.Black);
  UpdateColorBoxes();
  // Typing and dragging do not pass through here, so the old swatch keeps the starting colour to
  // go back to.
  colorOld_->SetColor(value);
}

void FrmColorPicker::UpdateColorBoxes() {
  // The flag stops the Change handlers while the boxes are filled one by one; otherwise a handler
  // would read a model with some boxes new and some old, and overwrite values_ with the mixture.
  updatingBoxes_ = true;
  for (int32_t k = 0; k < kBoxCount; ++k) txtColor_[size_t(k)]->SetText(std::to_string(values_.*kBoxValue[k]));
  txtRgb_->SetText(ColorPickerHex::HexText(ColorPickerHex::RgbNumber(values_.Red, values_.Green, values_.Blue)));
  colorNew_->SetColor(Color());
  updatingBoxes_ = false;
}

bool FrmColorPicker::WebColors() const { return chkWebColor_->checkState() != Qt::Unchecked; }

// Redraws everything for the channel. The field comes before the ring, as copying the field wipes
// the ring; -1 tells the last two calls to work out their positions from the current values.
void FrmColorPicker::SelectChannel(int32_t channel) {
  selectedChannel_ = channel;
  DrawColorField();
  DrawColorBar();
  DrawColorRing(-1, -1);
  DrawSliderMarkers(-1);
}

void FrmColorPicker::OnBoxChange(int32_t k) {
  controls::TextBox& box = *txtColor_[size_t(k)];
  const std::string text = box.Text();
  if (text.empty()) return;
  // The tag follows every text that is not empty, even one out of range or written by
  // UpdateColorBoxes, because the guard comes after it.
  box.SetTag(text);
  if (!BoxValue(box) || updatingBoxes_ || !loaded_) return;

  // The whole model of the box is taken; a box of it without a valid value (the user has
  // just cleared it) leaves the colour as it is.
  const int32_t group = ColorPickerGroup(k);
  // Box 4 is in group 1 and reads boxes 3 to 5; box 10 is in group 3 and reads the four boxes 9 to
  // 12.
  const int32_t first = group * 3, count = group == 3 ? 4 : 3;
  int32_t typed[4] = {};
  for (int32_t i = 0; i < count; ++i) {
    const std::optional<int32_t> value = BoxValue(*txtColor_[size_t(first + i)]);
    if (!value) return;
    typed[i] = *value;
  }
  ColorPickerValues& v = values_;
  switch (group) {
    case 0:
      v.Hue = typed[0], v.Saturation = typed[1], v.Brightness = typed[2];
      // HSB is not derived back from RGB, so the typed hue survives even for a grey, which has no
      // hue of its own. A typed 360 stays in v.Hue while the conversion gets 0.
      Utility::HsbToRgb(ConvertibleHue(v.Hue), v.Saturation, v.Brightness, v.Red, v.Green, v.Blue);
      Utility::RgbToLab(uint8_t(v.Red), uint8_t(v.Green), uint8_t(v.Blue), v.L, v.A, v.B);
      Utility::RgbToCmy(v.Red, v.Green, v.Blue, v.Cyan, v.Magenta, v.Yellow, v.Black);
      break;
    case 1:
      v.Red = typed[0], v.Green = typed[1], v.Blue = typed[2];
      Utility::RgbToLab(uint8_t(v.Red), uint8_t(v.Green), uint8_t(v.Blue), v.L, v.A, v.B);
      Utility::RgbToHsb(v.Red, v.Green, v.Blue, v.Hue, v.Saturation, v.Brightness);
      Utility::RgbToCmy(v.Red, v.Green, v.Blue, v.Cyan, v.Magenta, v.Yellow, v.Black);
      break;
    case 2:
      v.L = typed[0], v.A = typed[1], v.B = typed[2];
      Utility::LabToRgb(v.L, v.A, v.B, v.Red, v.Green, v.Blue);
      Utility::RgbToHsb(v.Red, v.Green, v.Blue, v.Hue, v.Saturation, v.Brightness);
      Utility::RgbToCmy(v.Red, v.Green, v.Blue, v.Cyan, v.Magenta, v.Yellow, v.Black);
      break;
    default:
      v.Cyan = typed[0], v.Magenta = typed[1], v.Yellow = typed[2], v.Black = typed[3];
      Utility::CmyToRgb(v.Cyan, v.Magenta, v.Yellow, v.Black, v.Red, v.Green, v.Blue);
      Utility::RgbToLab(uint8_t(v.Red), uint8_t(v.Green), uint8_t(v.Blue), v.L, v.A, v.B);
      Utility::RgbToHsb(v.Red, v.Green, v.Blue, v.Hue, v.Saturation, v.Brightness);
      break;
  }
  DrawSliderMarkers(-1);
  UpdateColorBoxes();

  // Refill only what the edited value changes.
  if (k == selectedChannel_) {
    // The chosen channel is the one the field holds fixed, so a new value means a new field
    // picture; the bar is left as it is.
    DrawColorField();
    DrawColorRing(-1, -1);
    DrawSliderMarkers(-1);
    return;
  }
  DrawColorBar();
  // Another channel of the same model only moves the ring within the field, so the stored picture
  // is copied again just to wipe the old ring. An edit in another model can change the chosen
  // channel too and needs a refill.
  if (group != ColorPickerGroup(selectedChannel_)) DrawColorField();
  else CopyFieldToControl();
  DrawColorRing(-1, -1);
}

// Steps the number in a box by one, stopping at Min and Max. The text is set with updatingBoxes_
// clear, so the change goes through OnBoxChange just like typing.
void FrmColorPicker::OnBoxWheel(int32_t k, platform::WPARAM wParam) {
  controls::TextBox& box = *txtColor_[size_t(k)];
  const std::string text = box.Text();
  const bool number = (box.TextStyle() == controls::TextBoxTextStyle::Integer && Utility::IsIntegerText(text)) ||
                      (box.TextStyle() == controls::TextBoxTextStyle::UnsignedInteger &&
                       Utility::IsUnsignedIntegerText(text));
  if (!number) return;
  const std::optional<double> parsed = controls::ParseNumberText(text);
  if (!parsed) return;
  const double value = RoundHalfEven(*parsed);
  if (WheelForward(wParam)) {
    if (value >= box.Max()) return;
    box.SetText(controls::NumberText(value + 1));
  } else {
    if (value <= box.Min()) return;
    box.SetText(controls::NumberText(value - 1));
  }
  box.SelectAll();
}

void FrmColorPicker::OnHexChange() {
  if (updatingBoxes_ || !loaded_) return;
  const int64_t n = ColorPickerHex::ReadHex(txtRgb_->Text());
  // A larger number leaves RGB as it was, and UpdateColorBoxes then puts the current colour back
  // into the hex box.
  if (n <= 0x7FFFFFFF) {
    values_.Red = ColorPickerHex::RedOf(n);
    values_.Green = ColorPickerHex::GreenOf(n);
    values_.Blue = ColorPickerHex::BlueOf(n);
  }
  DeriveFromRgb();
  UpdateColorBoxes();
  DrawColorBar();
  DrawColorField();
  DrawColorRing(-1, -1);
  DrawSliderMarkers(-1);
}

void FrmColorPicker::OnHexKeyPress(uint16_t& keyAscii) {
  // Lower-case letters are not accepted here: 'A' passes, while 'a' is replaced by 0 through the
  // reference.
  const bool digit = (keyAscii >= '0' && keyAscii <= '9') || (keyAscii >= 'A' && keyAscii <= 'F');
  if (!digit && keyAscii != 8 && keyAscii != 3 && keyAscii != 24) keyAscii = 0;
}

// Steps the text as one whole number, so a full byte carries into the next: FF plus 1 is 100 in
// hexadecimal. Empty text is ignored, and a step is taken only while the number is inside the
// box's limits.
void FrmColorPicker::OnHexWheel(platform::WPARAM wParam) {
  const std::string text = txtRgb_->Text();
  if (text.empty()) return;
  const int64_t v = ColorPickerHex::ReadHex(text);
  if (WheelForward(wParam)) {
    if (v < int64_t(txtRgb_->Max())) txtRgb_->SetText(ColorPickerHex::HexText(v + 1));
  } else if (v > int64_t(txtRgb_->Min())) {
    txtRgb_->SetText(ColorPickerHex::HexText(v - 1));
  }
}

// ---- field, bar, ring and markers ----

void FrmColorPicker::DrawColorField() {
  if (field_.empty()) return;
  FillField(selectedChannel_, values_, WebColors(), field_.data());
  CopyFieldToControl();
}

void FrmColorPicker::CopyFieldToControl() {
  if (field_.empty()) return;
  // field_ never contains the ring, so this copy both shows the picture and removes the ring drawn
  // earlier.
  picColor_->CopyPicture(field_.data(), kFieldStride);
}

void FrmColorPicker::DrawColorBar() {
  if (bar_.empty()) return;
  FillBar(selectedChannel_, values_, WebColors(), bar_.data());
  picBar_->CopyPicture(bar_.data(), kBarStride);
}

void FrmColorPicker::DrawColorRing(int32_t x, int32_t y) {
  // Only -1 in both arguments asks for the position from the values. The point is remembered
  // because OnWebColorClick reads the field there.
  ring_ = x == -1 && y == -1 ? ColorPickerMarks::RingPosition(selectedChannel_, values_)
                             : ColorPickerMarks::RingPoint{x, y};
  // One point wide at the screen's 96 pixels an inch, anti-aliased; the rectangle's
  // corner is moved by half a pixel because these coordinates address pixel corners.
  const QColor colour = ColorPickerMarks::RingPenIsWhite(values_) ? Qt::white : Qt::black;
  QPainter p(&picColor_->Screen());
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(colour, 96.0 / 72.0));
  p.setBrush(Qt::NoBrush);
  // For X = 100 the rectangle runs from 95.5 to 104.5, so the circle is centred on 100.
  p.drawEllipse(QRectF(ring_.X - 5 + 0.5, ring_.Y - 5 + 0.5, 9, 9));
  p.end();
  picColor_->update();
}

void FrmColorPicker::DrawSliderMarkers(int32_t row) {
  markerRow_ = row == -1 ? ColorPickerMarks::MarkerRow(selectedChannel_, values_) : row;
  static const QImage left = ColorPickerPictures::LeftSlider();
  static const QImage right = ColorPickerPictures::RightSlider();
  // The strips keep what is drawn on them, so without clearing, the arrows at the old row would
  // remain.
  picLeft_->Clear();
  picRight_->Clear();
  // The temporary painter ends with the statement, so the image is no longer being painted when
  // update() is called.
  QPainter(&picLeft_->Screen()).drawImage(0, markerRow_, left);
  QPainter(&picRight_->Screen()).drawImage(0, markerRow_, right);
  picLeft_->update();
  picRight_->update();
}

void FrmColorPicker::TakeFieldPixel(int32_t x, int32_t y) {
  if (field_.empty()) return;
  x = Clamp(x, 0, kFieldSize - 1);
  y = Clamp(y, 0, kFieldSize - 1);
  // Each row takes kFieldStride bytes and each pixel three, in blue, green, red order: x = 10, y =
  // 2 starts at byte 2 * kFieldStride + 30.
  const uint8_t* p = field_.data() + size_t(y) * kFieldStride + size_t(x) * 3;
  values_.Blue = p[0];
  values_.Green = p[1];
  values_.Red = p[2];
  DeriveFromRgb();
}

void FrmColorPicker::OnFieldMouseDown(Qt::MouseButton button, double x, double y) {
  if (button != Qt::LeftButton) return;
  dragging_ = true;
  // The press counts as the first move, so a plain click picks a colour without any dragging.
  OnFieldMouseMove(x, y);
}

void FrmColorPicker::OnFieldMouseMove(double x, double y) {
  if (!dragging_ || !loaded_) return;
  const int32_t px = FieldPixel(x), py = FieldPixel(y);
  // The colour shown under the pointer; the field stays as it is and the markers stay,
  // so a grey keeps the hue the field shows.
  TakeFieldPixel(px, py);
  UpdateColorBoxes();
  DrawColorBar();
  CopyFieldToControl();
  // The pointer's pixel is passed on directly, because working it back from the rounded channel
  // values could put the ring beside the pointer.
  DrawColorRing(px, py);
}

void FrmColorPicker::OnBarMouseDown(Qt::MouseButton button, double c) {
  if (button != Qt::LeftButton) return;
  dragging_ = true;
  OnBarMouseMove(c);
}

void FrmColorPicker::OnBarMouseMove(double c) {
  if (!dragging_ || !loaded_) return;
  c = ColorPickerMarks::ClampToBar(c);
  // After clamping, c is 5 to 260, so the row is 0 to 255 and cannot be mistaken for the -1 that
  // asks for a computed row. A c of 132 gives row 127. The arrow follows the pointer even where
  // neighbouring rows round to the same channel value.
  DrawSliderMarkers(RoundHalfEven(c - ColorPickerMarks::kBarTop));
  ColorPickerValues& v = values_;
  ColorPickerMarks::SetChannelFromBar(selectedChannel_, c, v);
  // The model of the chosen channel is kept as set and the others are derived from it. Channels
  // end at 8, so the default case is L*a*b* only.
  switch (ColorPickerGroup(selectedChannel_)) {
    case 0:
      Utility::HsbToRgb(ConvertibleHue(v.Hue), v.Saturation, v.Brightness, v.Red, v.Green, v.Blue);
      Utility::RgbToLab(uint8_t(v.Red), uint8_t(v.Green), uint8_t(v.Blue), v.L, v.A, v.B);
      break;
    case 1:
      Utility::RgbToLab(uint8_t(v.Red), uint8_t(v.Green), uint8_t(v.Blue), v.L, v.A, v.B);
      Utility::RgbToHsb(v.Red, v.Green, v.Blue, v.Hue, v.Saturation, v.Brightness);
      break;
    default:
      Utility::LabToRgb(v.L, v.A, v.B, v.Red, v.Green, v.Blue);
      Utility::RgbToHsb(v.Red, v.Green, v.Blue, v.Hue, v.Saturation, v.Brightness);
      break;
  }
  Utility::RgbToCmy(v.Red, v.Green, v.Blue, v.Cyan, v.Magenta, v.Yellow, v.Black);
  UpdateColorBoxes();
  DrawColorField();
  DrawColorRing(-1, -1);
}

void FrmColorPicker::OnWebColorClick() {
  if (!loaded_) return;
  // Both pictures are refilled with the new setting first, because the colour is then read from
  // the new field at the old ring position. The ring and markers are placed again afterwards, from
  // the colour just read.
  DrawColorBar();
  DrawColorField();
  // The colour becomes the one shown under the ring, snapped or not.
  TakeFieldPixel(ring_.X, ring_.Y);
  UpdateColorBoxes();
  DrawColorRing(-1, -1);
  DrawSliderMarkers(-1);
}

void FrmColorPicker::OnOldColorClick() {
  if (!loaded_) return;
  // The colour is taken as if newly passed in, so every model is derived from it again and edits
  // made since are dropped.
  TakeColor(colorOld_->Color());
  SelectChannel(selectedChannel_);
}

FrmColorPicker& FrmColorPickerInstance() {
  QPointer<FrmColorPicker>& slot = InstanceSlot();
  // After OK the slot is empty and a new dialog is made; after a cancel the same object comes back
  // and loads again. A reference should therefore not be kept past OK.
  if (!slot) slot = new FrmColorPicker;
  return *slot;
}

}  // namespace color_ui
