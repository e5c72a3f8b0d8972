#pragma once
#include <string>

#include <QPixmap>

namespace controls {

// A picture decoded from one of the editor's built-in resources (type and name), or a
// null pixmap when the resource is missing or does not decode.
QPixmap PictureFromResource(const std::string& type, const std::string& name);

}  // namespace controls
