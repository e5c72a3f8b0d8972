#pragma once
#include <string>

// What the range check needs of a numeric text box. The text box control implements
// it; tests use a plain stand-in.
class ITextBox {
 public:
  virtual ~ITextBox() = default;
  virtual std::string Text() const = 0;
  // Texts set through here always stand, whatever the box's input style.
  virtual void SetText(const std::string& text) = 0;
  // The last valid value the dialog kept in the box.
  virtual std::string Tag() const = 0;
  virtual void SelectAll() = 0;
  virtual void SetFocus() = 0;
};
