/*
 * Loads Windows metafiles by drawing them into an image, and saves an image as a recorded
 * metafile. IsWmf tells the two kinds apart and its placable flag picks the route: placeable files
 * go whole to MetafileLoad as a picture, while plain ones are sized first and then played onto a
 * new 24-bit image.
 */
#include "formats/wmf_parser.h"

#include "platform/io/byte_cursor.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/image_format.h"
#include "formats/metafile_load.h"
#include "image/cimage.h"
#include "platform/metafile/metafile_recorder.h"
#include "platform/metafile/wmf_player.h"
#include "platform/picture.h"

uint16_t WmfParser::GetPlaceableChecksum(const uint8_t* header) {
  return platform::metafile::PlaceableChecksum(header);
}

bool WmfParser::IsWmf(const std::string& fileName, bool& placable) {
  FileHead head;
  return head.Open(fileName) && IsWmf(head, placable);
}

bool WmfParser::IsWmf(const FileHead& head, bool& placable) {
  const uint8_t* d = head.First();
  // The key alone is not enough: the word at offset 20 must equal the checksum too. placable is
  // written only on a match, so a refused file leaves the caller's value alone.
  if (head.FirstSize() >= 22 && ByteCursor::LoadU32(d) == platform::metafile::kPlaceableKey &&
      ByteCursor::LoadU16(d + 20) == GetPlaceableChecksum(d)) {
    placable = true;
    return true;
  }
  if (head.FirstSize() < 18) return false;
  const uint16_t type = ByteCursor::LoadU16(d), version = ByteCursor::LoadU16(d + 4);
  if ((type == 0 || type == 1) && version == 0x0300) {
    placable = false;
    return true;
  }
  return false;
}

bool WmfParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  bool placable = false;
  if (!IsWmf(head, placable)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  if (!head.ReadAll(file)) return false;
  if (placable) {
    if (!MetafileLoad::RenderPicture(std::vector<uint8_t>(file.Begin(), file.Begin() + file.Size),
                                     StdPicture::Metafile, host))
      return false;
  } else {
    // The size of the picture: the bitmap record our writer puts first, else what the
    // records themselves give (a window extent or the bounds of their drawing).
    int32_t width = 0, height = 0;
    platform::metafile::WmfStart start;
    // Sizing has to come before playing: it gives the dimensions of the image that PlayWmf draws
    // on, and start is passed on to that call.
    if (!platform::metafile::PlainWmfSize(file.Begin(), file.Size, width, height, start)) return false;
    if (!host.CreateNewImage(width, height, 24, 0)) return false;
    platform::metafile::PlayWmf(file.Begin(), file.Size, host.Hdc(), start);
  }
  Finish(host, fileName, ImageFormatWmf);
  return true;
}

bool WmfParser::SavePictureToFile(const std::string& fileName, CImage& host) {
  // The recorder works from the pixel section, so an image without one is refused before anything
  // is written.
  if (!host.Section()) return false;
  return MetafileLoad::WriteRecorded(fileName, platform::metafile::RecordWmfBitmap(*host.Section()));
}
