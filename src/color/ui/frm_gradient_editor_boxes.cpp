// The gradient editor's opacity and position boxes, the opacity drop button and its
// slider panel.
#include <charconv>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include "color/ui/color_picker_surfaces.h"
#include "controls/number_text.h"
#include "controls/slider.h"
#include "controls/system_beep.h"
#include "controls/text_box.h"
#include "color/ui/frm_gradient_editor.h"
#include "color/ui/gradient_editor_pictures.h"
#include "platform/message_box.h"
#include "base/pixel_math.h"
#include "image/utility_text.h"

namespace gradient_editor {

namespace {

// A release of the drop button sooner than this leaves the slider panel open; a later one closes
// it.
constexpr uint32_t kQuickPressMs = 200;

// The value of an unsigned integer text ("+" allowed), or -1 for another text. Digits
// beyond 32 bits are still a number, larger than any bound: INT32_MAX.
int64_t UnsignedValue(const std::string& text) {
  if (!Utility::IsUnsignedIntegerText(text)) return -1;
  // from_chars does not accept a leading "+", so it is stepped over: "+50" is read from the 5.
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(first, text.data() + text.size(), v);
  if (ec == std::errc::result_out_of_range) return INT32_MAX;
  if (ec != std::errc() || end != text.data() + text.size()) return -1;
  // "5000000000" fits 64 bits and is cut to 2147483647. It thus counts as too large, which
  // CheckOpacityText answers with the maximum, and not as an invalid text.
  return std::min<int64_t>(v, INT32_MAX);
}

// The fill wipes the previous picture, which would otherwise show through transparent parts of the
// new one.
void ShowPicture(color_ui::PictureSurface& surface, const char* name) {
  QImage& screen = surface.Screen();
  screen.fill(GradientEditorPictures::FaceColor());
  QPainter p(&screen);
  p.drawPixmap(0, 0, GradientEditorPictures::Picture(name));
  p.end();
  surface.update();
}

}  // namespace

void FrmGradientEditor::ShowComboPicture(const char* name) { ShowPicture(*imgCombo_, name); }
void FrmGradientEditor::ShowPopUpPicture(const char* name) { ShowPicture(*popUp_, name); }

int32_t FrmGradientEditor::OpacityBoxValue() const {
  // The leading digits, as a box being typed into may hold anything after them.
  const std::string text = txtOpacity_->text().toStdString();
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
    // Stopping above 100 keeps v from overflowing on a long row of digits. "12345" stops at 123
    // and is clamped to 100, "75%" gives 75, and an empty box gives 0.
    if (v > 100) break;
  }
  return int32_t(Clamp<int64_t>(v, 0, 100));
}

// ---- opacity box ----

void FrmGradientEditor::OnOpacityChange() {
  // busy_ is set while the slider writes this box; the slider's handler updates the stop itself.
  if (busy_) return;
  const int64_t v = UnsignedValue(txtOpacity_->text().toStdString());
  // An unfinished or too large text leaves the stop as it is; CheckOpacityText deals with it when
  // the box is left.
  if (v < 0 || v > 100) return;
  GradientStop* s = Selected();
  if (!s) return;
  // Percent becomes 0 to 255, with halves going to the even neighbour: 50 gives 127.5 and so 128,
  // 30 gives 76.5 and so 76.
  s->Alpha = RoundHalfEven(double(v) * 255 / 100);
  RedrawStops();
  Rename();
}

// True means the key was refused with a beep and must not reach the box; false lets it through.
bool FrmGradientEditor::FilterOpacityKey(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  if (mods & (Qt::AltModifier | Qt::MetaModifier)) return false;
  const int key = event->key();
  if (key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
      key == Qt::Key_Backtab)
    return false;
  bool pass;
  if (mods & Qt::ControlModifier) {
    if (key < Qt::Key_A || key > Qt::Key_Z) return false;
    // Of the Ctrl+letter keys just copy and cut pass. Paste is refused with the rest, since it
    // could bring in something other than digits.
    pass = key == Qt::Key_C || key == Qt::Key_X;
  } else {
    const QString text = event->text();
    // Keys without a character (arrows, Delete, Home...) are no typing.
    if (text.isEmpty() || text[0].unicode() < 0x20 || text[0].unicode() == 0x7F) return false;
    pass = true;
    for (QChar c : text) pass = pass && c >= u'0' && c <= u'9';
  }
  if (pass) return false;
  controls::SystemBeep();
  return true;
}

// Runs when the user leaves the box. A text that is no number gives way to the one saved on entry,
// a number out of range to the nearest bound. busy_ is not set here, so the correction passes
// through OnOpacityChange: "250" becomes "100" and the stop's Alpha 255.
void FrmGradientEditor::CheckOpacityText(int32_t min, int32_t max) {
  const std::string bounds = std::to_string(min) + "和" + std::to_string(max);
  const int64_t v = UnsignedValue(txtOpacity_->text().toStdString());
  std::string prompt;
  if (v < 0) {
    SetBoxText(txtOpacity_, QString::fromStdString(opacityTag_));
    prompt = "无效数字项，要求" + bounds + "之间的整数。已插入前一个值。";
  } else if (v < min) {
    SetBoxText(txtOpacity_, QString::number(min));
    prompt = "要求" + bounds + "之间的整数数。已插入最接近的数值。";
  } else if (v > max) {
    SetBoxText(txtOpacity_, QString::number(max));
    prompt = "要求" + bounds + "之间的整数。已插入最接近的数值。";
  } else {
    return;
  }
  txtOpacity_->selectAll();
  ShowBoxMessage(txtOpacity_, prompt, 16, 0);
}

void FrmGradientEditor::SetBoxText(QLineEdit* box, const QString& text) {
  // setText clears the selection and the undo history even when the text is the same, so an equal
  // text is left alone.
  if (box->text() != text) box->setText(text);
}

void FrmGradientEditor::ShowBoxMessage(QWidget* box, const std::string& prompt, int32_t style, int32_t iconId) {
  // The box comes up once the focus change is over; then the user is put back.
  QTimer::singleShot(0, this, [this, box, prompt, style, iconId] {
    // The window may have closed between the request and this call. Prompt and numbers are
    // captured by value because the caller has returned by now.
    if (!isVisible()) return;
    MessageBox::ShowMessageBox(prompt, style, "", 0, iconId, "");
    box->setFocus(Qt::OtherFocusReason);
    if (box == txtOpacity_) txtOpacity_->selectAll();
    else txtPosition_->SelectAll();
  });
}

// ---- position box ----

void FrmGradientEditor::OnPositionChange() {
  if (busy_) return;
  const std::optional<double> v = controls::ParseNumberText(txtPosition_->Text());
  GradientStop* s = Selected();
  // A text that does not parse leaves the stop where it was.
  if (!v || !s) return;
  // Outside 0..100 it is taken as it stands until the box is left.
  s->X = GradientStops::ColumnOfPosition(*v / 100);
  RedrawStops();
  Rename();
}

void FrmGradientEditor::CheckPositionText() {
  // The limits come from the box itself, the same ones OnPositionWheel tests, so both follow a
  // change of its range.
  const double min = txtPosition_->Min(), max = txtPosition_->Max();
  const std::string bounds = controls::NumberText(min) + "到" + controls::NumberText(max);
  const std::optional<double> v = controls::ParseNumberText(txtPosition_->Text());
  std::string prompt;
  if (!v) {
    txtPosition_->SetText(positionTag_);
    prompt = "无效数字项， 要求" + bounds + "之间的数值。已插入前一个值。";
  } else if (*v < min || *v > max) {
    txtPosition_->SetText(controls::NumberText(*v < min ? min : max));
    prompt = " 要求" + bounds + "之间的数值。已插入最接近的数值。";
  } else {
    return;
  }
  txtPosition_->SelectAll();
  ShowBoxMessage(txtPosition_, prompt, 0, 102);
}

void FrmGradientEditor::OnPositionWheel(intptr_t wParam) {
  const std::optional<double> v = controls::ParseNumberText(txtPosition_->Text());
  if (!v) return;
  double value = *v;
  // The wheel distance sits signed in the upper half of the low 32 bits, so the cast gives its
  // sign whatever key flags lie below. A turn towards the user is negative and lowers the value by
  // 1, however large the distance.
  if (int32_t(wParam) <= 0) {
    if (value > txtPosition_->Min()) value -= 1;
  } else if (value < txtPosition_->Max()) {
    value += 1;
  }
  txtPosition_->SetText(controls::NumberText(value));
  txtPosition_->SelectAll();
}

// ---- opacity drop button and slider panel ----

void FrmGradientEditor::OnComboMove(Qt::MouseButtons buttons) {
  // A held left button keeps the pressed picture, and an already hot button needs no second start
  // of the timer.
  if ((buttons & Qt::LeftButton) || comboHot_) return;
  comboHot_ = true;
  timerComb_->start();
  ShowComboPicture("CmbMouseOver");
}

void FrmGradientEditor::OnComboTimer() {
  // The timer polls for the pointer leaving the button. Without a probe the pointer counts as
  // gone.
  if (probe_ && probe_() == imgCombo_) return;
  timerComb_->stop();
  comboHot_ = false;
  ShowComboPicture("CmbNormal");
}

void FrmGradientEditor::OnComboDown(Qt::MouseButton button) {
  if (button != Qt::LeftButton) return;
  // Otherwise OnComboTimer could replace the pressed picture while the panel is open.
  timerComb_->stop();
  comboPressTick_ = ticks_();
  ShowComboPicture("CmbMouseDown");
  const int32_t value = OpacityBoxValue();
  // Opening the panel shows the opacity; only moving the slider sets it.
  const bool wasBusy = busy_;
  busy_ = true;
  cmbSlider_->SetValue(value);
  busy_ = wasBusy;
  // Each percent shifts the panel one pixel left, so the point 13 + value pixels into it stays
  // under the button's middle. With the box at x 100, 30 wide, and a 16 pixel button, value 0 puts
  // the panel at 125 and value 40 at 85; both meet at 138.
  picBack_->move(txtOpacity_->x() + txtOpacity_->width() + imgCombo_->width() / 2 - 13 - value,
                 txtOpacity_->y() + txtOpacity_->height() + 1);
  picBack_->show();
  picBack_->raise();
  // The slider needs the focus, because losing it is what makes eventFilter close the panel.
  cmbSlider_->setFocus(Qt::OtherFocusReason);
}

void FrmGradientEditor::OnComboUp(Qt::MouseButton button) {
  if (button != Qt::LeftButton) return;
  // Unsigned subtraction stays right when the tick count wraps: pressed at 0xFFFFFFF0 and released
  // at 0x10 gives 32 ms. Such a quick click leaves the panel open for the slider to be used.
  if (uint32_t(ticks_() - comboPressTick_) < kQuickPressMs) {
    timerComb_->stop();
    return;
  }
  ShowComboPicture("CmbNormal");
  picBack_->hide();
  comboHot_ = false;
  txtOpacity_->setFocus(Qt::OtherFocusReason);
}

// The focus has already moved on when eventFilter calls this, so unlike OnComboUp it does not set
// it.
void FrmGradientEditor::CloseSliderPanel() {
  picBack_->hide();
  ShowComboPicture("CmbNormal");
  comboHot_ = false;
}

void FrmGradientEditor::OnSliderChange() {
  if (busy_) return;
  // Keeps the setText below from running OnOpacityChange, which would set the same stop and redraw
  // a second time.
  busy_ = true;
  const int32_t value = cmbSlider_->Value();
  txtOpacity_->setText(QString::number(value));
  if (GradientStop* s = Selected()) s->Alpha = RoundHalfEven(double(value) * 255 / 100);
  busy_ = false;
  RedrawStops();
}

}  // namespace gradient_editor
