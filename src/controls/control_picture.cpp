/*
 * Decodes a built-in resource into a pixmap; empty or undecodable bytes leave it null, so callers
 * can test isNull().
 */
#include "controls/control_picture.h"

#include <vector>

#include "platform/resources.h"

namespace controls {

QPixmap PictureFromResource(const std::string& type, const std::string& name) {
  const std::vector<uint8_t> bytes = platform::Resources::Load(type, name);
  QPixmap picture;
  if (!bytes.empty()) picture.loadFromData(bytes.data(), uint(bytes.size()));
  return picture;
}

}  // namespace controls
