/*
 * Wraps a line edit in a control that can hold its text to one of three numeric styles. A key
 * press runs through HandleKeyPress and RunCharacterKey, where the host's KeyPress handler sees
 * the code first and FilterKey then judges what is left; a code of 0 means the key is swallowed.
 * Paste messages are judged in Before by the text they would leave. When the focus leaves,
 * CheckRange corrects integer boxes against min_ and max_, and tag_ supplies the text for one left
 * empty. While loading_ is set, text changes send no Change.
 */
#include "controls/text_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include "controls/number_text.h"
#include "controls/refused_key_tip.h"
#include "controls/system_beep.h"
#include "controls/text_box_edit.h"
#include "platform/message_box.h"
#include "image/utility_text.h"

namespace controls {

namespace {

// Qt's default limit for a QLineEdit, which MaxLength() reports as 0.
constexpr int kNoLengthLimit = 32767;

// ASCII digits only; the digits of other scripts are refused.
bool IsDigit(uint16_t c) { return c >= '0' && c <= '9'; }

// The line of the refused-key tip of a numeric style.
const char* WhatTheStyleTakes(int32_t style) {
  if (style == TextBoxTextStyle::Decimal) return "此处只能输入数字，以及一个小数点、开头的正负号和末尾的 %。";
  if (style == TextBoxTextStyle::UnsignedInteger) return "此处只能输入整数（数字 0 到 9）。";
  return "此处只能输入整数（数字 0 到 9），正负号只能在开头。";
}

// Whether a whole text is one of the style (styles outside 1-3 take any text).
bool TextFitsStyle(int32_t style, const QString& text) {
  const std::string s = text.toStdString();
  switch (style) {
    case TextBoxTextStyle::Decimal: return Utility::IsDecimalText(s);
    case TextBoxTextStyle::UnsignedInteger: return Utility::IsUnsignedIntegerText(s);
    case TextBoxTextStyle::Integer: return Utility::IsIntegerText(s);
    default: return true;
  }
}

bool IsNumericStyle(int32_t style) {
  return style == TextBoxTextStyle::Decimal || style == TextBoxTextStyle::UnsignedInteger ||
         style == TextBoxTextStyle::Integer;
}

constexpr const char* kKeepEnter = "textBoxesKeepEnter";

// The enabled default button a key press reaching the window would press, or null.
QPushButton* WindowDefaultButton(const QWidget& inside) {
  if (inside.window()->property(kKeepEnter).toBool()) return nullptr;
  // The search also finds buttons of dialogs parented to this window, hence the comparison of
  // b->window().
  for (QPushButton* b : inside.window()->findChildren<QPushButton*>())
    if (b->isDefault() && b->isVisible() && b->isEnabled() && b->window() == inside.window()) return b;
  return nullptr;
}

// Typed or pasted text replaces the selection, so it lands at the selection's start and not at the
// cursor, which may stand at its end.
int SelectionStart(const QLineEdit& edit) {
  return edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
}

}  // namespace

bool IsLeavingReason(Qt::FocusReason reason) {
  switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
      return true;
    // A popup, the menu bar or a switch to another window takes the focus only for a time, so a
    // half-typed number isn't checked yet.
    default:
      return false;
  }
}

TextBox::TextBox(QWidget* parent) : QWidget(parent) {
  edit_ = new TextBoxEdit(this);
  edit_->ShowSelection(false);
  setFocusProxy(edit_);
  setFocusPolicy(edit_->focusPolicy());
  connect(edit_, &QLineEdit::textChanged, this, &TextBox::OnEditTextChanged);
  hook_.Subclass(edit_->Handle(), this, true);
  hook_.AddBeforeMessages({platform::WM_MOUSEWHEEL, platform::WM_PASTE});
  InitProperties();
  resize(edit_->sizeHint());
}

// The edit is a child and is deleted only by the QWidget destructor, after this body, so its ways
// back into this object are cut first.
TextBox::~TextBox() {
  hook_.Unsubclass();
  edit_->DetachOwner();
  edit_->disconnect(this);
}

QLineEdit* TextBox::EditWindow() const { return edit_; }

void TextBox::KeepEnterInBoxes(QWidget& window) { window.setProperty(kKeepEnter, true); }

// WA_ForceDisabled reflects the edit's own switch; isEnabled() would also be false while a parent
// is disabled.
bool TextBox::EditEnabled() const { return !edit_->testAttribute(Qt::WA_ForceDisabled); }

void TextBox::ApplyInputMethodRule() {
  // Composed input would arrive past the key filter.
  edit_->setAttribute(Qt::WA_InputMethodEnabled, !IsNumericStyle(textStyle_));
}

// ---- properties ----

void TextBox::SetTextStyle(int32_t style) {
  textStyle_ = style;
  ApplyInputMethodRule();
  emit PropertyChanged(QStringLiteral("TextType"));
}

bool TextBox::Enabled() const { return EditEnabled(); }

void TextBox::SetEnabled(bool enabled) {
  edit_->setEnabled(enabled);
  setEnabled(enabled);
}

std::string TextBox::Text() const { return edit_->text().toStdString(); }

void TextBox::SetText(const std::string& text) {
  const QString value = QString::fromStdString(text);
  if (value == edit_->text()) return;
  // A disabled box takes any text from the host, without the style test and without Change or
  // PropertyChanged.
  if (!EditEnabled()) {
    edit_->setText(value);
    return;
  }
  // A style outside 0-3 takes any text, as its key filter does.
  if (!TextFitsStyle(textStyle_, value)) return;
  edit_->setText(value);
  edit_->update();
  emit Change();
  emit PropertyChanged(QStringLiteral("Text"));
}

void TextBox::SetMax(double value) {
  max_ = value;
  emit PropertyChanged(QStringLiteral("Max"));
}

void TextBox::SetMin(double value) {
  min_ = value;
  emit PropertyChanged(QStringLiteral("Min"));
}

int32_t TextBox::MaxLength() const { return edit_->maxLength() == kNoLengthLimit ? 0 : edit_->maxLength(); }

void TextBox::SetMaxLength(int32_t length) { edit_->setMaxLength(length <= 0 ? kNoLengthLimit : length); }

QString TextBox::Tooltip() const { return edit_->toolTip(); }

void TextBox::SetTooltip(const QString& text) {
  edit_->setToolTip(text);
  emit PropertyChanged(QStringLiteral("ToolTip"));
}

int32_t TextBox::Alignment() const {
  const Qt::Alignment a = edit_->alignment();
  if (a & Qt::AlignRight) return 1;
  if (a & Qt::AlignHCenter) return 2;
  return 0;
}

void TextBox::SetAlignment(int32_t alignment) {
  const Qt::Alignment h = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  // Qt replaces the whole alignment, so the vertical part has to be given again.
  edit_->setAlignment(h | Qt::AlignVCenter);
}

COLORREF TextBox::ForeColor() const {
  const QColor c = edit_->palette().color(QPalette::Text);
  return platform::Rgb(c.red(), c.green(), c.blue());
}

void TextBox::SetForeColor(COLORREF color) {
  QPalette p = edit_->palette();
  p.setColor(QPalette::Text, QColor(platform::RedOf(color), platform::GreenOf(color), platform::BlueOf(color)));
  edit_->setPalette(p);
  edit_->ShowSelection(edit_->hasFocus());
}

bool TextBox::Locked() const { return edit_->isReadOnly(); }

void TextBox::SetLocked(bool locked) { edit_->setReadOnly(locked); }

void TextBox::SelectAll() { edit_->selectAll(); }

void TextBox::SetFocus() {
  if (EditEnabled()) edit_->setFocus(Qt::OtherFocusReason);
}

// ---- stored description ----

void TextBox::InitProperties() { ReadProperties(PropertyBag()); }

void TextBox::ReadProperties(const PropertyBag& bag) {
  loading_ = true;
  // textStyle_ is read twice: this value judges the text taken over below, and TextType then sets
  // the one that stays.
  textStyle_ = bag.ReadProperty(QStringLiteral("TextStyle"), 0).toInt();
  const bool enabled = bag.ReadProperty(QStringLiteral("Enabled"), true).toBool();
  edit_->setEnabled(enabled);
  setEnabled(enabled);
  {
    // With the edit's signals blocked, the handler runs exactly once for this text, through the
    // call below, even if the text is the same as before.
    const QSignalBlocker quiet(edit_);
    edit_->setText(bag.ReadProperty(QStringLiteral("Text"), QStringLiteral("0")).toString());
  }
  // Reading the text counts as a change of it: Tag starts as a valid stored text.
  OnEditTextChanged();
  max_ = bag.ReadProperty(QStringLiteral("Max"), 100.0).toDouble();
  min_ = bag.ReadProperty(QStringLiteral("Min"), 0.0).toDouble();
  SetMaxLength(bag.ReadProperty(QStringLiteral("MaxLength"), 0).toInt());
  edit_->setToolTip(bag.ReadProperty(QStringLiteral("ToolTip"), QString()).toString());
  textStyle_ = bag.ReadProperty(QStringLiteral("TextType"), 0).toInt();
  ApplyInputMethodRule();
  loading_ = false;
}

void TextBox::WriteProperties(PropertyBag& bag) const {
  bag.WriteProperty(QStringLiteral("TextStyle"), textStyle_);
  bag.WriteProperty(QStringLiteral("Enabled"), Enabled());
  bag.WriteProperty(QStringLiteral("Text"), edit_->text());
  bag.WriteProperty(QStringLiteral("Max"), max_);
  bag.WriteProperty(QStringLiteral("Min"), min_);
  bag.WriteProperty(QStringLiteral("MaxLength"), MaxLength());
  bag.WriteProperty(QStringLiteral("ToolTip"), Tooltip());
  bag.WriteProperty(QStringLiteral("TextType"), textStyle_);
}

// ---- the edit window ----

void TextBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  edit_->setGeometry(0, 0, width(), height());
}

void TextBox::OnEditTextChanged() {
  if (!EditEnabled()) return;
  const QString text = edit_->text();
  if ((textStyle_ == TextBoxTextStyle::UnsignedInteger || textStyle_ == TextBoxTextStyle::Integer) &&
      TextFitsStyle(textStyle_, text)) {
    // Kept for CheckRange, which puts it back when the box is left empty; text that doesn't fit
    // the style leaves the older one in place.
    tag_ = text.toStdString();
  }
  if (!loading_) emit Change();
}

void TextBox::OnEditFocusIn() { emit GotFocus(); }

void TextBox::OnEditFocusOut(Qt::FocusReason reason) {
  // Runs before LostFocus, so that the host's handler reads the corrected text.
  if (IsLeavingReason(reason) && EditEnabled()) CheckRange(false);
  emit LostFocus();
}

// False means the text had to be replaced; a disabled box passes untested. The message is shown at
// once and not after a focus change.
bool TextBox::CheckNow() { return !EditEnabled() || CheckRange(true); }

// Brings an integer box back between min_ and max_ and returns false if it had to. With 0 and 100,
// "250" becomes 100, text that is no number becomes 0, and an empty box gets tag_ back. Other
// styles pass unchecked.
bool TextBox::CheckRange(bool messageNow) {
  if (textStyle_ != TextBoxTextStyle::UnsignedInteger && textStyle_ != TextBoxTextStyle::Integer) return true;
  const std::string bounds = NumberText(min_) + "和" + NumberText(max_);
  std::string prompt;
  const std::string text = Text();
  if (text.empty()) {
    edit_->setText(QString::fromStdString(tag_));
    prompt = "无效数字项，要求数字必须在" + bounds + "之间的整数。已恢复原来的有效数字。";
  } else {
    const std::optional<double> value = ParseNumberText(text);
    double bound = 0;
    if (!value || *value < min_) bound = min_;
    else if (*value > max_) bound = max_;
    else return true;  // in range: the text stays exactly as typed
    edit_->setText(QString::fromStdString(NumberText(bound)));
    prompt = "要求" + bounds + "之间的整数。已插入最接近的数值。";
  }
  edit_->selectAll();
  // The prompt is copied because a deferred call runs after this method has returned; with this
  // object as the timer's context, Qt drops the call if the box is gone by then.
  const auto tell = [this, prompt] {
    MessageBox::ShowMessageBox(prompt, 16, "", 0, 0, "");
    edit_->setFocus(Qt::OtherFocusReason);
    edit_->selectAll();
  };
  // Leaving, the box comes up once the focus change is over; then the user is put back here.
  if (messageNow) tell();
  else QTimer::singleShot(0, this, tell);
  return false;
}

bool TextBox::PasteAllowed() const {
  if (!IsNumericStyle(textStyle_)) return true;
  const QString clip = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
  if (!TextFitsStyle(textStyle_, clip)) return false;
  // The text the paste would leave must be one of the style as well: "1.2" pasted into
  // "3.4" is no number.
  QString result = edit_->text();
  const int start = SelectionStart(*edit_);
  result.remove(start, edit_->selectedText().size());
  // The edit cuts a paste at its length limit, so the test does too: with a limit of 3 and "12" in
  // the box, pasting "345" at the end leaves "123".
  const int room = std::max(0, edit_->maxLength() - int(result.size()));
  result.insert(start, clip.left(room));
  return TextFitsStyle(textStyle_, result);
}

void TextBox::After(platform::LRESULT&, platform::HWND, uint32_t, platform::WPARAM, platform::LPARAM) {}

void TextBox::Before(bool& bHandled, platform::LRESULT& lReturn, platform::HWND& hWnd, uint32_t& uMsg,
                     platform::WPARAM& wParam, platform::LPARAM& lParam) {
  if (hWnd != edit_->Handle()) return;
  if (uMsg == platform::WM_MOUSEWHEEL) {
    emit MouseWheel(wParam, lParam);
  } else if (uMsg == platform::WM_PASTE && !PasteAllowed()) {
    bHandled = true;  // refused silently
    lReturn = 0;
  }
}

// ---- character keys ----

void TextBox::ShowRefusedKeyTip() {
  if (!refusedTip_) refusedTip_ = new RefusedKeyTip(edit_);
  refusedTip_->ShowUnderBox(QString::fromUtf8(WhatTheStyleTakes(textStyle_)));
}

void TextBox::FilterKey(uint16_t& keyAscii) {
  const QString text = edit_->text();
  const int caret = SelectionStart(*edit_);
  bool refused = false;
  switch (textStyle_) {
    // A sign needs the caret at 0 and must not be there already; % goes only at the end, once and
    // after a digit. "12" takes a % with the caret at 2, "12." doesn't.
    case TextBoxTextStyle::Decimal:
      if (keyAscii == '.') refused = text.contains(u'.');
      else if (keyAscii == '-' || keyAscii == '+') refused = text.contains(QChar(keyAscii)) || caret != 0;
      else if (keyAscii == '%')
        refused = text.isEmpty() || caret != text.size() || text.contains(u'%') || !IsDigit(text.back().unicode());
      else refused = !IsDigit(keyAscii);
      break;
    case TextBoxTextStyle::UnsignedInteger:
      // A sign is taken only by an empty box; selected text still counts as text.
      refused = keyAscii == '+' ? !text.isEmpty() : !IsDigit(keyAscii);
      break;
    case TextBoxTextStyle::Integer:
      refused = keyAscii == '-' || keyAscii == '+' ? !text.isEmpty() : !IsDigit(keyAscii);
      break;
    default:
      break;
  }
  if (refused) {
    SystemBeep();
    // A typed character says why; control codes (Enter, Ctrl+Z) only beep.
    if (keyAscii >= 0x20 && keyAscii != 0x7F && edit_->isVisible()) ShowRefusedKeyTip();
    keyAscii = 0;
  }
}

uint16_t TextBox::RunCharacterKey(uint16_t code) {
  uint16_t keyAscii = code;
  // The host may change the code, so the filter below judges the host's choice and not the key's.
  emit KeyPress(keyAscii);
  // Backspace, Ctrl+C and Ctrl+X, which a numeric filter would refuse for not being digits.
  if (keyAscii == 8 || keyAscii == 3 || keyAscii == 24) return keyAscii;
  FilterKey(keyAscii);
  // The filter of a numeric style has already turned 13 into 0, so Enter moves the focus on only
  // in boxes that take any text.
  if (keyAscii == 13) {
    keyAscii = 0;
    edit_->MoveFocusOn();
  }
  return keyAscii;
}

// Returns true when the key is dealt with and false when the edit should handle it as usual. True
// with an ignored event hands the key on to the window.
bool TextBox::HandleKeyPress(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  const int key = event->key();
  // A key held with Alt is an access key or a menu key, never text: it goes on to the window.
  if (mods & (Qt::AltModifier | Qt::MetaModifier)) {
    event->ignore();
    return true;
  }
  // Ctrl+A is the box's own: its whole text, not the document's select-all.
  if (key == Qt::Key_A && (mods & ~Qt::KeypadModifier) == Qt::ControlModifier) {
    edit_->selectAll();
    event->accept();
    return true;
  }
  // In a window with a default button Enter presses that button, whatever box holds the focus.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(mods & ~Qt::KeypadModifier) &&
      WindowDefaultButton(*this)) {
    event->ignore();
    return true;
  }
  // Ctrl with a letter gives its place in the alphabet: Ctrl+C is 3, Ctrl+V 22, Ctrl+X 24. A code
  // still 0 leaves the key to the text path below.
  uint16_t code = 0;
  if (key == Qt::Key_Backspace) code = 8;
  else if (key == Qt::Key_Return || key == Qt::Key_Enter) code = 13;
  else if ((mods & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) code = uint16_t(key - Qt::Key_A + 1);
  else if (event->matches(QKeySequence::Paste)) {
    // Shift+Insert: a paste request without a character.
    edit_->SendPaste();
    event->accept();
    return true;
  }

  // QLineEdit's insert() and backspace() change a read-only box too when called from code, hence
  // the checks in both helpers.
  auto insert = [this](const QString& s) {
    if (!edit_->isReadOnly()) edit_->insert(s);
  };
  // A code the host put in place of the key's own.
  auto insertCode = [&](uint16_t c) {
    if (c == 8) {
      if (!edit_->isReadOnly()) edit_->backspace();
    } else if (c >= 0x20 && c != 0x7F) {
      insert(QString(QChar(c)));
    }
  };

  if (code != 0) {
    // Host code run by the call below may delete the box; past it, members are used only while
    // alive is set.
    const QPointer<TextBox> alive(this);
    const uint16_t left = RunCharacterKey(code);
    event->accept();  // Enter never reaches a dialog's default button
    if (!alive || left == 0) return true;
    if (left != code) {
      insertCode(left);
      return true;
    }
    if (code == 22) {
      edit_->SendPaste();
      return true;
    }
    return false;  // Backspace, copy, cut, undo...: the edit's own handling
  }

  const QString text = event->text();
  if (text.isEmpty() || text[0].unicode() < 0x20 || text[0].unicode() == 0x7F) return false;
  // Each character of the key's text goes through the filter on its own.
  const QPointer<TextBox> alive(this);
  for (int i = 0; i < text.size() && alive;) {
    // A character beyond U+FFFF is two units and stays whole: for U+1F600 the filter sees D83D
    // alone, and both units are inserted if it passes.
    const int units = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    const QString character = text.mid(i, units);
    i += units;
    const uint16_t original = character[0].unicode();
    const uint16_t left = RunCharacterKey(original);
    if (!alive || left == 0) continue;
    if (left == original) insert(character);
    else insertCode(left);
  }
  // Also after a refusal, so that the key doesn't go on to the window.
  event->accept();
  return true;
}

}  // namespace controls
