/*
 * Picks the options for saves that ask nothing, from fixed values or from what the image carries,
 * and names the formats that Save sends to Save As instead of writing back.
 */
#include "app/file_menu_save_options.h"

#include "formats/image_format.h"
#include "image/cimage.h"

namespace FileMenu {

ImageSaveOptions StoredSaveOptions(const CImage& img, int32_t code) {
  // The values are positional, so their order and types matter; a format not listed here, such as
  // PNG, gets an empty set.
  switch (code) {
    case ImageFormatBmp:
      return {int64_t(img.BmpFileSystem()), img.BmpFlipRow(), img.RleCompress(), int64_t(img.Bmp16PixelFormat())};
    case ImageFormatJpg:
      return {int64_t(kSaveJpegQuality)};
    case ImageFormatTif:
      return {int64_t(kSaveTiffCompression)};
    case ImageFormatTga:
      return {img.RleCompress(), img.AuthorInformation(), img.FileComment()};
    case ImageFormatDds:
      // Only a DDS file's own layout is worth keeping; anything else keeps its alpha.
      return {int64_t(img.RawImageFormat() == ImageFormatDds ? img.RawDdsFileFormat() : kSaveDdsUncompressed)};
    case ImageFormatPnm:
      return {int64_t(img.PnmStoreWay())};
    case ImageFormatSgi:
    case ImageFormatRas:
    case ImageFormatIff:
      return {img.RleCompress()};
    default:
      return {};
  }
}

bool IsReadOnlyFormat(int32_t code) {
  return code == ImageFormatWmf || code == ImageFormatEmf || code == ImageFormatPsd || code == ImageFormatPcd ||
         code == ImageFormatDcm;
}

}  // namespace FileMenu
