/*
 * Works out from a loaded image and its file what saving back needs to know: whether the path may
 * be written, how many frames the file has, and its format.
 */
#include <string>

#include "app/document_origin.h"
#include "formats/gif_parser.h"
#include "formats/ico_parser.h"
#include "formats/image_format.h"
#include "formats/tif_parser.h"
#include "image/cimage.h"

DocumentOrigin OriginOfLoadedFile(const CImage& img, const std::string& fileName) {
  DocumentOrigin origin;
  // A thumbnail names the database it came from; writing a picture there would end it.
  origin.HasRealPath = img.RawImageFormat() != ImageFormatUnknown && img.RawImageFormat() != ImageFormatThumbNail;
  int32_t frames = 1;
  // Only these three formats have their frames counted, from the file itself; the others count as
  // one.
  switch (img.RawImageFormat()) {
    case ImageFormatGif:
      frames = GifParser().GetFrameCount(fileName);
      break;
    case ImageFormatTif:
      frames = TifParser().GetFrameCount(fileName);
      break;
    case ImageFormatIco:
      frames = IcoParser().GetFrameCount(fileName);
      break;
    default:
      break;
  }
  // A count of 0 or less is also recorded as 1.
  origin.FrameCount = frames > 1 ? frames : 1;
  origin.FileFormat = img.RawImageFormat();
  return origin;
}
