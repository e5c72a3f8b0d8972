/*
 * Recognises, loads, previews and writes multi-page TIFF files, with TifCodec decoding and
 * encoding the pages. Loading and previewing first pass through ReadTif, which checks the header
 * and then counts pages, so a page number is settled only against a count of at least 1. Saving
 * turns the compression choice into a library code, encodes the whole file in memory and then
 * hands the bytes to an atomic writer.
 */
#include "formats/tif_parser.h"

#include <tiff.h>

#include <vector>

#include "platform/io/atomic_file.h"
#include "platform/io/byte_cursor.h"
#include "platform/io/file_head.h"
#include "formats/image_format.h"
#include "formats/codecs/library_codecs.h"
#include "formats/thumbnail_pattern.h"
#include "formats/codecs/tif_codec.h"
#include "image/cimage.h"
#include "image/utility_pixel.h"

namespace {

// True when the file is a TIFF with pages; their count in `count`.
bool ReadTif(const FileHead& head, int32_t& count) {
  count = 0;
  if (!TifParser::IsTif(head)) return false;
  count = TifCodec::CountPages(head);
  return count > 0;
}

// The library's code for a compression choice, or 0 for none it knows.
uint16_t LibraryCompression(int32_t choice, int32_t depth) {
  switch (choice) {
    case TifParser::kCompressionLzw: return COMPRESSION_LZW;
    case TifParser::kCompressionCcitt3: return COMPRESSION_CCITTFAX3;
    case TifParser::kCompressionCcitt4: return COMPRESSION_CCITTFAX4;
    // The depth decides which run-length code fits: 1 gives COMPRESSION_CCITTRLE, while 8 or 24
    // gives COMPRESSION_PACKBITS.
    case TifParser::kCompressionRle: return depth == 1 ? COMPRESSION_CCITTRLE : COMPRESSION_PACKBITS;
    case TifParser::kCompressionNone: return COMPRESSION_NONE;
    default: return 0;
  }
}

}  // namespace

bool TifParser::IsTif(const std::string& fileName) { return HeadMatches(fileName, &IsTif); }

bool TifParser::IsTif(const FileHead& head) {
  if (head.FirstSize() < 8) return false;
  const uint8_t* d = head.First();
  // The bytes 49 49 2A 00 08 00 00 00 pass: little-endian, 42, first directory at 8, just behind
  // the header. The offset is compared as a signed number, so values from 0x80000000 up turn
  // negative and are refused.
  if (d[0] == 'I' && d[1] == 'I')
    return ByteCursor::LoadU16(d + 2) == 42 && int32_t(ByteCursor::LoadU32(d + 4)) >= 8;
  if (d[0] == 'M' && d[1] == 'M') {
    ByteCursor c(d + 2, 6);
    const uint16_t magic = c.U16BE();
    return magic == 42 && int32_t(c.U32BE()) >= 8;
  }
  return false;
}

int32_t TifParser::GetFrameCount(const std::string& fileName) {
  FileHead head;
  int32_t count = 0;
  if (head.Open(fileName)) ReadTif(head, count);
  return count;
}

bool TifParser::LoadPictureFromFile(const FileHead& head, CImage& host, int32_t& index) {
  const std::string& fileName = head.Path();
  int32_t count = 0;
  if (!ReadTif(head, count)) return false;
  // index is settled before decoding, so it holds the chosen page even when DecodePage then fails.
  index = LibraryCodecs::SelectFrame(index, count);
  TifCodec::Decoded info;
  if (!TifCodec::DecodePage(head, index, false, host, info)) return false;
  Finish(host, fileName, ImageFormatTif, info.Resolution);
  return true;
}

int32_t TifParser::ColorDepthOf(int32_t pixelFormat) {
  switch (pixelFormat) {
    case PixelFormat1bppIndexed: return 1;
    case PixelFormat4bppIndexed: return 4;
    case PixelFormat8bppIndexed:
    case PixelFormat8bppGray: return 8;
    case PixelFormat24bppRGB: return 24;
    default: return 32;
  }
}

bool TifParser::SavePictureToFile(const std::string& fileName, CImage& host, int32_t compression) {
  const uint16_t code = LibraryCompression(compression, ColorDepthOf(host.PixelFormat()));
  std::vector<uint8_t> bytes;
  // Encoding finishes before the writer is created, so an unknown choice or a failed encode
  // returns without starting any output.
  if (code == 0 || !TifCodec::Encode(host, code, bytes)) return false;
  AtomicFileWriter out(fileName);
  out.Write(bytes.data(), bytes.size());
  if (!out.Commit()) return false;
  if (host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatTif);
  return true;
}

bool TifParser::GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                                     int32_t& height, int32_t& colorBit, int32_t& frame) {
  FileHead head;
  int32_t count = 0;
  if (!head.Open(fileName) || !ReadTif(head, count)) return false;
  const int32_t shown = LibraryCodecs::ClampFrame(frame, count);
  CImage scratch;
  TifCodec::Decoded info;
  if (!TifCodec::DecodePage(head, shown, true, scratch, info)) return false;
  // Written back only once the page has decoded; a failure leaves the caller's frame as it was.
  frame = shown;
  ThumbnailPattern::Finish(scratch, graphics, width, height, colorBit);
  // Must follow Finish, which has just set colorBit from the scratch image; this replaces it with
  // the depth of the decoded format.
  colorBit = LibraryCodecs::DecodedDepth(info.DecodedFormat);
  return true;
}
