#include "formats/wmf_parser.h"

#include "platform/io/byte_cursor.h"
#include "platform/io/file_bytes.h"
#include "formats/image_format.h"
#include "formats/metafile_load.h"
#include "formats/thumbnail_pattern.h"
#include "image/cimage.h"
#include "platform/metafile/metafile_recorder.h"
#include "platform/metafile/wmf_player.h"
#include "platform/picture.h"

uint16_t WmfParser::GetPlaceableChecksum(const uint8_t* header) {
  return platform::metafile::PlaceableChecksum(header);
}

bool WmfParser::IsWmf(const std::string& fileName, bool& placable) {
  FileBytes head;
  if (!ReadFileBytes(fileName, 22, head)) return false;
  if (head.Size >= 22 && ByteCursor::LoadU32(head.Begin()) == platform::metafile::kPlaceableKey &&
      ByteCursor::LoadU16(head.Begin() + 20) == GetPlaceableChecksum(head.Begin())) {
    placable = true;
    return true;
  }
  if (head.Size < 18) return false;
  const uint16_t type = ByteCursor::LoadU16(head.Begin()), version = ByteCursor::LoadU16(head.Begin() + 4);
  if ((type == 0 || type == 1) && version == 0x0300) {
    placable = false;
    return true;
  }
  return false;
}

bool WmfParser::LoadPictureFromFile(const std::string& fileName, CImage& host) {
  bool placable = false;
  if (!IsWmf(fileName, placable)) return false;
  FileBytes file;
  if (!ReadWholeFile(fileName, file)) return false;
  if (placable) {
    if (!MetafileLoad::RenderPicture(std::vector<uint8_t>(file.Begin(), file.Begin() + file.Size),
                                     StdPicture::Metafile, host))
      return false;
  } else {
    // The size of the picture: the bitmap record our writer puts first, else what the
    // records themselves give (a window extent or the bounds of their drawing).
    int32_t width = 0, height = 0;
    platform::metafile::WmfStart start;
    if (!platform::metafile::PlainWmfSize(file.Begin(), file.Size, width, height, start)) return false;
    if (!host.CreateNewImage(width, height, 24, 0)) return false;
    platform::metafile::PlayWmf(file.Begin(), file.Size, host.Hdc(), start);
  }
  MetafileLoad::Finish(host, fileName, ImageFormatWmf);
  return true;
}

bool WmfParser::SavePictureToFile(const std::string& fileName, CImage& host) {
  if (!host.Section()) return false;
  return MetafileLoad::WriteRecorded(fileName, platform::metafile::RecordWmfBitmap(*host.Section()));
}

bool WmfParser::GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                                     int32_t& height, int32_t& colorBit) {
  return ThumbnailPattern::Run([&](CImage& scratch) { WmfParser().LoadPictureFromFile(fileName, scratch); },
                               graphics, width, height, colorBit);
}
