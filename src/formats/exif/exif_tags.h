#pragma once
#include <cstdint>

// Property-item ids as the image properties window and the JPEG writer know them.
// Tags of the main directory, the EXIF directory and the GPS directory keep their
// TIFF numbers; tags of the thumbnail's directory move into the 0x5000 block (except
// its compression and JPEG position, which keep theirs), and the JPEG stream of the
// thumbnail and the quantisation tables get items of their own.
namespace ExifTag {

constexpr uint32_t Compression = 0x0103;
constexpr uint32_t XResolution = 0x011A;
constexpr uint32_t ResolutionUnit = 0x0128;
constexpr uint32_t SoftwareUsed = 0x0131;
constexpr uint32_t JpegInterchangeFormat = 0x0201;
constexpr uint32_t JpegInterchangeFormatLength = 0x0202;
constexpr uint32_t ExifIfd = 0x8769;
constexpr uint32_t GpsIfd = 0x8825;
constexpr uint32_t InteropIfd = 0xA005;
constexpr uint32_t LastGpsTag = 0x001F;

constexpr uint32_t ThumbnailData = 0x501B;
constexpr uint32_t ThumbnailResolutionX = 0x502D;
constexpr uint32_t ThumbnailResolutionY = 0x502E;
constexpr uint32_t ThumbnailResolutionUnit = 0x5030;
constexpr uint32_t LuminanceTable = 0x5090;
constexpr uint32_t ChrominanceTable = 0x5091;

// Value types and the bytes of one value.
namespace Type {
constexpr uint16_t Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5, Undefined = 7, SLong = 9,
                   SRational = 10;
}
// 0 for a type the items do not carry.
constexpr uint32_t TypeSize(uint16_t type) {
  switch (type) {
    case Type::Byte: case Type::Ascii: case Type::Undefined: return 1;
    case Type::Short: return 2;
    case Type::Long: case Type::SLong: return 4;
    case Type::Rational: case Type::SRational: return 8;
    default: return 0;
  }
}

// A thumbnail-directory tag and the item id it is listed under.
struct ThumbnailTag {
  uint16_t Tag;
  uint32_t Id;
};
inline constexpr ThumbnailTag kThumbnailTags[] = {
    {0x0100, 0x5020}, {0x0101, 0x5021}, {0x0102, 0x5022}, {0x0103, 0x0103}, {0x0106, 0x5024},
    {0x010E, 0x5025}, {0x010F, 0x5026}, {0x0110, 0x5027}, {0x0111, 0x5028}, {0x0112, 0x5029},
    {0x0115, 0x502A}, {0x0116, 0x502B}, {0x0117, 0x502C}, {0x011A, 0x502D}, {0x011B, 0x502E},
    {0x011C, 0x502F}, {0x0128, 0x5030}, {0x012D, 0x5031}, {0x0131, 0x5032}, {0x0132, 0x5033},
    {0x013B, 0x5034}, {0x013E, 0x5035}, {0x013F, 0x5036}, {0x0201, 0x0201}, {0x0202, 0x0202},
    {0x0211, 0x5037}, {0x0212, 0x5038}, {0x0213, 0x5039}, {0x0214, 0x503A}, {0x8298, 0x503B},
};

// The item id of a thumbnail-directory tag, 0 for a tag that is not listed.
constexpr uint32_t ThumbnailIdOf(uint16_t tag) {
  for (const ThumbnailTag& t : kThumbnailTags)
    if (t.Tag == tag) return t.Id;
  return 0;
}
// The thumbnail-directory tag of an item id, 0 when the id is not one of them.
constexpr uint16_t ThumbnailTagOf(uint32_t id) {
  for (const ThumbnailTag& t : kThumbnailTags)
    if (t.Id == id) return t.Tag;
  return 0;
}

// Tags that live in the EXIF directory rather than the main one.
constexpr bool IsExifDirectoryTag(uint32_t id) {
  if (id >= 0x9C9B && id <= 0x9C9F) return false;  // the Windows text tags sit in the main directory
  return id == 0x829A || id == 0x829D || (id >= 0x8822 && id <= 0x8835) || (id >= 0x9000 && id <= 0x9FFF) ||
         (id >= 0xA000 && id <= 0xAFFF && id != InteropIfd);
}

}  // namespace ExifTag
