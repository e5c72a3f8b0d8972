#include "image/utility_text.h"

#include <QString>

#include "platform/message_box.h"

namespace Utility {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A lone sign, dot or percent sign is not a number in any style.
bool IsBareSymbol(const std::string& text) {
  return text.empty() || text == "-" || text == "+" || text == "." || text == "%";
}

}  // namespace

bool IsDecimalText(const std::string& text) {
  if (IsBareSymbol(text)) return false;
  bool seenDot = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+' || c == '-') {
      if (i != 0) return false;
    } else if (c == '.') {
      if (seenDot) return false;
      seenDot = true;
    } else if (c == '%') {
      if (i + 1 != text.size()) return false;
    } else if (!IsDigit(c)) {
      return false;
    }
  }
  return true;
}

bool IsUnsignedIntegerText(const std::string& text) {
  if (IsBareSymbol(text)) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      if (i != 0) return false;
    } else if (!IsDigit(c)) {
      return false;
    }
  }
  return true;
}

bool IsIntegerText(const std::string& text) {
  if (IsBareSymbol(text)) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+' || c == '-') {
      if (i != 0) return false;
    } else if (c == '%') {
      if (i + 1 != text.size()) return false;
    } else if (!IsDigit(c)) {
      return false;
    }
  }
  return true;
}

namespace {

// The value of a text that IsIntegerText accepted: its sign and digits (a trailing
// "%" is read past). Digits stop counting once the value passes 10^17, which is far
// beyond any 32-bit range, so texts of any length compare correctly. False when the
// text has no digit at all ("-%").
bool IntegerValue(const std::string& text, int64_t& value) {
  constexpr int64_t kLimit = 100'000'000'000'000'000;
  bool negative = false, anyDigit = false;
  int64_t v = 0;
  for (const char c : text) {
    if (c == '-') negative = true;
    if (!IsDigit(c)) continue;
    anyDigit = true;
    if (v < kLimit) v = v * 10 + (c - '0');
  }
  value = negative ? -v : v;
  return anyDigit;
}

}  // namespace

void CheckTextBoxRange(ITextBox& box, int32_t minimum, int32_t maximum) {
  const std::string range = std::to_string(minimum) + "和" + std::to_string(maximum);
  std::string message;
  int64_t value = 0;
  const std::string text = box.Text();
  if (IsIntegerText(text) && IntegerValue(text, value)) {
    if (value < minimum) {
      box.SetText(std::to_string(minimum));
      message = "要求" + range + "之间的整数数。已插入最接近的数值。";
    } else if (value > maximum) {
      box.SetText(std::to_string(maximum));
      message = "要求" + range + "之间的整数。已插入最接近的数值。";
    } else {
      return;
    }
  } else {
    box.SetText(box.Tag());
    message = "无效数字项，要求" + range + "之间的整数。已插入前一个值。";
  }
  box.SelectAll();
  MessageBox::ShowMessageBox(message, 16, "", 0, 0, "");
  box.SetFocus();
}

std::string StringFromPointer(const char16_t* text) {
  if (!text || !*text) return "";
  return QString::fromUtf16(text).toStdString();
}

}  // namespace Utility
