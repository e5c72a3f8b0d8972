#pragma once
#include <cstdint>
#include <string>

#include "platform/io/file_head.h"

class CImage;
namespace platform {
class GpGraphics;
}

// Out of line, so that this header needs no image class.
namespace FileNameReaderOutOfLine {
// Loads the file into a scratch image through load and draws it as every preview is
// drawn (ThumbnailPattern::Run).
bool Run(void (*load)(const std::string& fileName, CImage& scratch), const std::string& fileName,
         platform::GpGraphics* graphics, int32_t& width, int32_t& height, int32_t& colorBit);
// The end of every successful read (FileNameReader::Finish).
void Finish(CImage& host, const std::string& fileName, int32_t format, float resolution);
}  // namespace FileNameReaderOutOfLine

// The file-name forms that format classes share, written once: each opens the file's
// head and hands it to the class's head form (image_parser.h lists the members).
//   class BmpParser : public FileNameReader<BmpParser> {
//    public:
//     using FileNameReader::LoadPictureFromFile;  // beside the class's head form
// Extra: the further parameters of the class's load (the frame of a multi-image
// format), as its head form takes them.
// A class whose file-name form does more than forward declares its own, which hides
// the one here.
template <class Format, class... Extra>
class FileNameReader {
 public:
  bool LoadPictureFromFile(const std::string& fileName, CImage& host, Extra... extra) {
    FileHead head;
    return head.Open(fileName) && Self().LoadPictureFromFile(head, host, extra...);
  }

  // The open dialog's preview. A class that draws from a head gets the head (one that
  // did not open is recognised by nothing); the others preview a load of the file.
  bool GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                            int32_t& height, int32_t& colorBit)
    requires(sizeof...(Extra) == 0)
  {
    if constexpr (requires(const FileHead& head) {
                    Self().GetImageThumbAndInfo(head, graphics, width, height, colorBit);
                  }) {
      FileHead head;
      head.Open(fileName);
      return Self().GetImageThumbAndInfo(head, graphics, width, height, colorBit);
    } else {
      return FileNameReaderOutOfLine::Run(&LoadForPreview, fileName, graphics, width, height, colorBit);
    }
  }

 protected:
  // What every successful read ends with: the file's name, the format it came in, the
  // pixel format it had there (the image's own), and its resolution (72 dpi where the
  // file keeps none).
  static void Finish(CImage& host, const std::string& fileName, int32_t format, float resolution = 72.0f) {
    FileNameReaderOutOfLine::Finish(host, fileName, format, resolution);
  }

 private:
  Format& Self() { return static_cast<Format&>(*this); }

  static void LoadForPreview(const std::string& fileName, CImage& scratch) {
    Format().LoadPictureFromFile(fileName, scratch);
  }
};
