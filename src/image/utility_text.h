#pragma once
#include <cstdint>
#include <string>

#include "image/text_box_interface.h"

// Numeric checks of whole texts (the input styles of the numeric text box) and the
// range correction of the dialogs' boxes.
namespace Utility {

// Digits with an optional leading sign, at most one ".", and an optional "%" at the end.
bool IsDecimalText(const std::string& text);
// Digits with an optional leading "+".
bool IsUnsignedIntegerText(const std::string& text);
// Digits with an optional leading sign and an optional "%" at the end.
bool IsIntegerText(const std::string& text);

// Puts a box back into minimum .. maximum: a number outside becomes the nearer bound,
// a text that is no integer becomes the box's Tag; either way with a message, the
// text selected and the focus in the box. A number inside changes nothing.
void CheckTextBoxRange(ITextBox& box, int32_t minimum, int32_t maximum);

// A zero-terminated UTF-16 text (as platform records hold them) as UTF-8; "" for none.
std::string StringFromPointer(const char16_t* text);

}  // namespace Utility
