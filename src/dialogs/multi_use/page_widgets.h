#pragma once
#include <cstdint>
#include <initializer_list>

#include <QColor>
#include <QRect>
#include <QString>

class QCheckBox;
class QLabel;
class QRadioButton;
class QWidget;

namespace controls {
class TextBox;
class XpCombox;
}  // namespace controls

// The pieces the pages of the image command dialog are laid out with.
namespace multi_use {

// The window's and the panels' background, and the outline of a group.
inline const QColor kBackColor(0xEC, 0xE9, 0xD8);
inline const QColor kGroupLineColor(0x78, 0x78, 0x78);

// A rectangle outlined in the group colour with its title over the top edge.
void MakeGroup(QWidget* panel, const QString& title, const QRect& outline);
QLabel* MakeLabel(QWidget* panel, const QString& caption, const QRect& place);
// A box of unsigned whole numbers in min .. max holding at most maxLength characters.
controls::TextBox* MakeNumberBox(QWidget* panel, const QRect& place, double min, double max, int32_t maxLength);
// A drop-down list of items; an empty item is a separator that cannot be chosen.
controls::XpCombox* MakeList(QWidget* panel, const QRect& place, std::initializer_list<const char*> items);
QCheckBox* MakeCheck(QWidget* panel, const QString& caption, const QRect& place);
QRadioButton* MakeOption(QWidget* panel, const QString& caption, const QRect& place);
// Enables or disables a row of a list, keeping how it was added.
void SetRowEnabled(controls::XpCombox& list, int32_t row, bool enabled);

}  // namespace multi_use
