/*
 * Finds a file's format by asking the format table's entries in turn; the overload taking a name
 * opens the file and passes its head on.
 */
#include "formats/utility_formats.h"

#include "formats/format_table.h"
#include "formats/image_format.h"
#include "image/utility_files.h"
#include "platform/io/file_head.h"

namespace Utility {

int32_t DetectImageFormat(const std::string& fileName) {
  if (!FileExists(fileName)) return ImageFormatUnknown;
  FileHead head;
  return head.Open(fileName) ? DetectImageFormat(head) : ImageFormatUnknown;
}

int32_t DetectImageFormat(const FileHead& head) {
  if (!head.IsOpen()) return ImageFormatUnknown;
  for (int32_t code = ImageFormat::kFirstFormat; code <= ImageFormat::kLastFormat; ++code) {
    const FormatEntry* format = FindFormat(code);
    // Codes without an entry are skipped, and the first match wins, so the lower code takes a file
    // that two entries accept.
    if (format && format->Recognise(head)) return code;
  }
  return ImageFormatUnknown;
}

std::string GetFormatExtensions(int32_t imgFormat) { return ImageFormat::ExtensionList(imgFormat); }

}  // namespace Utility
