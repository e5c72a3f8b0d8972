#pragma once
#include <QPixmap>
#include <QString>

namespace controls {
class ToolButton;
}

// The tool pictures: resources of type "ToolBox", and the four state faces of a tool
// button made from one picture.
namespace panels::ToolPictures {

QPixmap Load(const QString& name);
// Normal (flat), selected (sunken), disabled (greyed) and pointer-over (raised) faces of
// the button's size with the picture centred.
void Dress(controls::ToolButton& button, const QPixmap& picture);

}  // namespace panels::ToolPictures
