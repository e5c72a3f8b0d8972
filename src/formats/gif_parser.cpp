/*
 * Recognises GIF files by their first six bytes, reads them whole into memory and decodes one
 * frame into an image. Loading, counting and thumbnails all pass through ReadGif, which must find
 * at least one frame before anything is decoded. Saving runs the encoder on an atomic writer and
 * succeeds only when the commit does too.
 */
#include "formats/gif_parser.h"

#include <cstring>

#include "platform/io/atomic_file.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/codecs/gif_codec.h"
#include "formats/image_format.h"
#include "formats/codecs/library_codecs.h"
#include "formats/thumbnail_pattern.h"
#include "image/cimage.h"

namespace {

// The file's bytes when it is a GIF; its frame count in `count`.
bool ReadGif(const FileHead& head, FileBytes& file, int32_t& count) {
  // Cleared first because GetFrameCount returns the count without looking at the result.
  count = 0;
  if (!GifParser::IsGif(head) || !head.ReadAll(file)) return false;
  count = GifCodec::CountFrames(file.Begin(), file.Size);
  return count > 0;
}

}  // namespace

bool GifParser::IsGif(const FileHead& head) {
  if (head.FirstSize() < 6) return false;
  return std::memcmp(head.First(), "GIF89a", 6) == 0 || std::memcmp(head.First(), "GIF87a", 6) == 0;
}

bool GifParser::IsGif(const std::string& fileName) { return HeadMatches(fileName, &IsGif); }

int32_t GifParser::GetFrameCount(const std::string& fileName) {
  FileHead head;
  FileBytes file;
  int32_t count = 0;
  if (head.Open(fileName)) ReadGif(head, file, count);
  return count;
}

bool GifParser::LoadPictureFromFile(const FileHead& head, CImage& host, int32_t& index) {
  const std::string& fileName = head.Path();
  FileBytes file;
  int32_t count = 0;
  if (!ReadGif(head, file, count)) return false;
  // Written back before decoding, so the caller sees the chosen frame even when decoding then
  // fails.
  index = LibraryCodecs::SelectFrame(index, count);
  if (!GifCodec::DecodeFrame(file.Begin(), file.Size, index, host)) return false;
  // The format keeps no physical size.
  Finish(host, fileName, ImageFormatGif);
  return true;
}

bool GifParser::SavePictureToFile(const std::string& fileName, CImage& host) {
  if (host.Hdc() == nullptr || !host.Pointer()) return false;
  AtomicFileWriter out(fileName);
  if (!GifCodec::Encode(host, out) || !out.Commit()) return false;
  // Only an image without a source format takes this one; an image loaded from another format
  // keeps its origin.
  if (host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatGif);
  return true;
}

bool GifParser::GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                                     int32_t& height, int32_t& colorBit, int32_t& frame) {
  FileHead head;
  FileBytes file;
  int32_t count = 0;
  if (!head.Open(fileName) || !ReadGif(head, file, count)) return false;
  const int32_t shown = LibraryCodecs::ClampFrame(frame, count);
  CImage scratch;
  if (!GifCodec::DecodeFrame(file.Begin(), file.Size, shown, scratch)) return false;
  // Unlike loading, this changes the caller's frame only after the decode has worked.
  frame = shown;
  // Fills in colorBit from the scratch image, so the fixed value below has to come after it.
  ThumbnailPattern::Finish(scratch, graphics, width, height, colorBit);
  // Every frame of a GIF holds palette indices of up to eight bits, however the frame
  // is composed for display.
  colorBit = 8;
  return true;
}
