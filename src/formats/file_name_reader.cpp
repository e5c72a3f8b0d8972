#include "formats/file_name_reader.h"

#include "formats/thumbnail_pattern.h"

bool FileNameReaderPreview::Run(void (*load)(const std::string& fileName, CImage& scratch),
                                const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                                int32_t& height, int32_t& colorBit) {
  return ThumbnailPattern::Run([&](CImage& scratch) { load(fileName, scratch); }, graphics, width, height,
                               colorBit);
}
