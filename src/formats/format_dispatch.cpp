// The load and save dispatch of CImage.
#include <cctype>
#include <string>

#include "formats/format_table.h"
#include "formats/image_format.h"
#include "formats/image_save_options.h"
#include "image/app_settings.h"
#include "image/cimage.h"
#include "image/utility_files.h"

namespace {

// Upper-cases the file's own name and extension. The folders keep their case: on a
// case-sensitive file system another spelling is another (usually missing) folder.
std::string UpperCaseFileName(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  std::string result = path;
  for (size_t i = cut == std::string::npos ? 0 : cut + 1; i < result.size(); ++i)
    result[i] = char(std::toupper(static_cast<unsigned char>(result[i])));
  return result;
}

}  // namespace

bool CImage::LoadPictureFromFile(const std::string& fileName, int32_t& index) {
  DisposeResource();
  if (!Utility::FileExists(fileName)) return false;
  for (const FormatEntry& format : FormatTable()) {
    // A reader that reports success without pixels has not loaded the file.
    if (format.Load(fileName, *this, index) && Handle() != 0) return true;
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
  const std::string path = AppSettings::UseUpperCase ? UpperCaseFileName(fileName) : fileName;
  return format->Save(path, *this, para);
}
