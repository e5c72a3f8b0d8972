#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/file_name_reader.h"

class CImage;
class FileHead;
class ByteCursor;
namespace platform {
class GpGraphics;
}

// Layered-editor documents: the merged image stored after the layers (bitmap, grey,
// indexed, RGB, CMYK and Lab; 8-bit channels or 1-bit bitmaps; raw or PackBits), and
// the JPEG thumbnail among the image resources for the preview. No writer.
class PsdParser : public FileNameReader<PsdParser> {
 public:
  static constexpr const char* kBadColorModeData = "文件已损坏:索引图像的颜色模型组块大小错误.";
  static constexpr const char* kBadResourceSignature = "文件已损坏:不正确的资源标识符.";

  bool IsPsd(const std::string& fileName);
  static bool IsPsd(const FileHead& head);  // pure, on the head alone
  using FileNameReader::LoadPictureFromFile;
  bool LoadPictureFromFile(const FileHead& head, CImage& host);
  // The embedded JPEG thumbnail into host; False when the document has none.
  bool GetThumbNail(const std::string& fileName, CImage& host);
  bool GetThumbNail(const FileHead& head, CImage& host);
  // Reports the document's size and depth and draws its thumbnail, when it has one.
  using FileNameReader::GetImageThumbAndInfo;
  bool GetImageThumbAndInfo(const FileHead& head, platform::GpGraphics* graphics, int32_t& width,
                            int32_t& height, int32_t& colorBit);
  // The reason the last reading stopped, or empty.
  const std::string& FailureText() const { return failureText_; }

  // Decodes a PackBits stream into outSize bytes (128 is no packet); packets are cut at
  // either end. Returns the bytes written.
  static size_t DecodePackBits(const uint8_t* data, size_t size, uint8_t* dst, size_t outSize);
  // One Lab pixel (the stored bytes) as red, green, blue.
  static void LabToRgb(uint8_t l, uint8_t a, uint8_t b, uint8_t& red, uint8_t& green, uint8_t& blue);

 private:
  bool ReadPsdHeader(ByteCursor& c);
  bool ReadColorModeData(ByteCursor& c);
  bool ReadImageResources(ByteCursor& c);
  bool SkipLayerAndMaskInfo(ByteCursor& c);
  bool ReadMergedImageData(ByteCursor& c, CImage& host);
  bool FindThumbnailResource(ByteCursor& c);

  int32_t channels_ = 0, rows_ = 0, columns_ = 0, depth_ = 0, mode_ = 0;
  uint8_t colorTable_[768] = {};
  int32_t paletteCount_ = -1;      // -1 until resource 1046 is read
  int32_t transparentEntry_ = -1;  // -1 until resource 1047 is read
  std::vector<uint8_t> thumbnail_;
  bool thumbnailIsBgr_ = false;  // resource 1033 keeps its colours blue first
  std::string failureText_;
};
