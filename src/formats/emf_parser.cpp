/*
 * Loads enhanced metafiles by rendering them into the host image, and saves an image by recording
 * its bitmap as a metafile measured against the current screen. The whole file is read only once
 * the head test has passed.
 */
#include "formats/emf_parser.h"

#include "platform/io/byte_cursor.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/image_format.h"
#include "formats/metafile_load.h"
#include "formats/wmf_parser.h"
#include "image/cimage.h"
#include "base/pixel_math.h"
#include "platform/metafile/emf_player.h"
#include "platform/metafile/metafile_picture.h"
#include "platform/metafile/metafile_recorder.h"
#include "platform/picture.h"

bool EmfParser::IsEmf(const std::string& fileName) { return HeadMatches(fileName, &IsEmf); }

bool EmfParser::IsEmf(const FileHead& head) {
  const uint8_t* d = head.First();
  if (head.FirstSize() >= 76 && ByteCursor::LoadU32(d) == 1 &&
      ByteCursor::LoadU32(d + 40) == platform::metafile::kEmfSignature)
    return true;
  // The second accepted form needs just 22 bytes: a first dword of 1 and, at offset 20, a word
  // equal to the checksum GetPlaceableChecksum computes from the same head.
  return head.FirstSize() >= 22 && ByteCursor::LoadU32(d) == 1 &&
         ByteCursor::LoadU16(d + 20) == WmfParser::GetPlaceableChecksum(d);
}

bool EmfParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  if (!IsEmf(head)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  if (!head.ReadAll(file)) return false;
  if (!MetafileLoad::RenderPicture(std::vector<uint8_t>(file.Begin(), file.Begin() + file.Size),
                                   StdPicture::EnhMetafile, host))
    return false;
  Finish(host, fileName, ImageFormatEmf);
  return true;
}

bool EmfParser::SavePictureToFile(const std::string& fileName, CImage& host) {
  // Without a section there is no bitmap to record, and the dereference below relies on this test.
  if (!host.Section()) return false;
  const platform::metafile::ScreenMetrics screen = platform::metafile::ScreenSize();
  platform::metafile::EmfReference ref;
  ref.WidthPixels = screen.WidthPixels;
  ref.HeightPixels = screen.HeightPixels;
  ref.WidthMm = screen.WidthMm;
  ref.HeightMm = screen.HeightMm;
  // The factor 100 puts the frame in hundredths of a millimetre: on a screen 1920 pixels and 480
  // mm wide, a pixel is 480 * 100 / 1920 = 25 units, so a 200-pixel image is 5000 wide.
  ref.Frame = platform::Rect{0, 0, RoundHalfEven(host.Width() * (screen.WidthMm * 100 / screen.WidthPixels)),
                             RoundHalfEven(host.Height() * (screen.HeightMm * 100 / screen.HeightPixels))};
  return MetafileLoad::WriteRecorded(fileName, platform::metafile::RecordEmfBitmap(*host.Section(), ref));
}
