#pragma once
#include <functional>
#include <string>

class QWidget;

namespace controls {
class TextBox;
}

namespace adjust_ui {

// A box with a range check of the dialog's own, left with an empty or out-of-range
// text: the text it becomes is put in and selected at once, and the message comes up
// once the focus has moved, while `stillOpen` says the dialog is open, after which the
// user is put back into the box.
void CorrectBoxOnLeaving(QWidget& dialog, controls::TextBox& box, const std::string& lastValid,
                         std::function<bool()> stillOpen);

}  // namespace adjust_ui
