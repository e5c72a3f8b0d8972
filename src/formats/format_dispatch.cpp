// The load and save dispatch of CImage.
#include <string>

#include "formats/format_table.h"
#include "formats/image_format.h"
#include "formats/image_save_options.h"
#include "image/cimage.h"
#include "image/utility_files.h"
#include "platform/io/file_head.h"

bool CImage::LoadPictureFromFile(const std::string& fileName, int32_t& index) {
  DisposeResource();
  if (!Utility::FileExists(fileName)) return false;
  // The head is read once and every format judges it; only a format that accepts it
  // reads the file, through the same open file.
  FileHead head;
  if (!head.Open(fileName)) return false;
  for (const FormatEntry& format : FormatTable()) {
    if (!format.Recognise(head)) continue;
    // A reader that reports success without pixels has not loaded the file.
    if (format.Load(head, *this, index) && Handle() != 0) return true;
    DisposeResource();
  }
  DisposeResource();
  return false;
}

bool CImage::LoadPictureFromFile(const std::string& fileName) {
  int32_t index = 0;
  return LoadPictureFromFile(fileName, index);
}

bool CImage::SavePictureToFile(const std::string& fileName, int32_t imgFormat, const ImageSaveOptions& para) {
  const FormatEntry* format = FindFormat(imgFormat);
  if (!format || !format->Save) return false;
  return format->Save(Utility::SaveTargetPath(fileName), *this, para);
}
