/*
 * Recognises PNG files by their eight-byte signature and hands the pixel work to PngCodec, adding
 * the format, resolution and commit steps around it. Loading and thumbnails both check the
 * signature before decoding, but the thumbnail route works on a scratch image.
 */
#include "formats/png_parser.h"

#include <cstring>

#include "platform/io/atomic_file.h"
#include "platform/io/file_head.h"
#include "formats/image_format.h"
#include "formats/codecs/library_codecs.h"
#include "formats/codecs/png_codec.h"
#include "formats/thumbnail_pattern.h"
#include "image/cimage.h"
#include "image/utility_pixel.h"

namespace {
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
}

bool PngParser::IsPng(const FileHead& head) {
  return head.FirstSize() >= sizeof kSignature && std::memcmp(head.First(), kSignature, sizeof kSignature) == 0;
}

bool PngParser::IsPng(const std::string& fileName) { return HeadMatches(fileName, &IsPng); }

bool PngParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  if (!IsPng(head)) return false;
  const std::string& fileName = head.Path();
  PngCodec::Decoded info;
  if (!PngCodec::Decode(head, false, host, info)) return false;
  Finish(host, fileName, ImageFormatPng, info.Resolution);
  return true;
}

bool PngParser::SavePictureToFile(const std::string& fileName, CImage& host) {
  if (host.Hdc() == nullptr || !host.Pointer()) return false;
  // Encode writes into the pending file, and the order of the test means a failed encode never
  // reaches Commit.
  AtomicFileWriter out(fileName);
  if (!PngCodec::Encode(host, out) || !out.Commit()) return false;
  if (host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatPng);
  return true;
}

bool PngParser::GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                                     int32_t& height, int32_t& colorBit) {
  FileHead head;
  CImage scratch;
  PngCodec::Decoded info;
  // A failure returns before width, height and colorBit are assigned, so the caller's values
  // stand.
  if (!head.Open(fileName) || !IsPng(head) || !PngCodec::Decode(head, true, scratch, info))
    return true;
  ThumbnailPattern::Finish(scratch, graphics, width, height, colorBit);
  // Set after Finish, which also takes colorBit, so the caller gets the depth of the decoded
  // format.
  colorBit = LibraryCodecs::DecodedDepth(info.DecodedFormat);
  return true;
}
