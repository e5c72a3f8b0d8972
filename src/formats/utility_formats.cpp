#include "formats/utility_formats.h"

#include "formats/format_table.h"
#include "formats/image_format.h"
#include "image/utility_files.h"

namespace Utility {

int32_t DetectImageFormat(const std::string& fileName) {
  if (!FileExists(fileName)) return ImageFormatUnknown;
  for (int32_t code = ImageFormat::kFirstFormat; code <= ImageFormat::kLastFormat; ++code) {
    const FormatEntry* format = FindFormat(code);
    if (format && format->Recognise(fileName)) return code;
  }
  return ImageFormatUnknown;
}

std::string GetFormatExtensions(int32_t imgFormat) { return ImageFormat::ExtensionList(imgFormat); }

}  // namespace Utility
