/*
 * Connects the header's templates to the image class: Run wraps a plain load function for the
 * shared preview, and Finish stamps the facts about the source file on a loaded image.
 */
#include "formats/file_name_reader.h"

#include "formats/thumbnail_pattern.h"
#include "image/cimage.h"

bool FileNameReaderOutOfLine::Run(void (*load)(const std::string& fileName, CImage& scratch),
                                  const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                                  int32_t& height, int32_t& colorBit) {
  return ThumbnailPattern::Run([&](CImage& scratch) { load(fileName, scratch); }, graphics, width, height,
                               colorBit);
}

void FileNameReaderOutOfLine::Finish(CImage& host, const std::string& fileName, int32_t format, float resolution) {
  host.SetFileName(fileName);
  host.SetRawImageFormat(format);
  // Taken from the image as it stands, so the host needs its new pixels before this call.
  host.SetRawPixelFormat(host.PixelFormat());
  host.SetResolution(resolution);
}
