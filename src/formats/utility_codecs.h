#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image/cimage_fwd.h"

class StdPicture;

// Image codecs as the rest of the editor reaches them: pictures and images from bytes
// in memory, JPEG into memory, the list of image encoders, and a picture's pixels.
namespace Utility {

// The decoded picture of an image file held in memory (any format the editor reads;
// icons become icon pictures, everything else bitmaps), or null.
std::shared_ptr<StdPicture> PictureFromBytes(const std::vector<uint8_t>& bytes);

// A bitmap picture holding a copy of the image's pixels, or null when it has none.
std::shared_ptr<StdPicture> PictureOfImage(const CImage& img);

// The same bytes decoded into an image, or null.
CImagePtr GdipImageFromBytes(const std::vector<uint8_t>& bytes);

// The image as a JPEG file in memory, exactly its bytes. quality is clamped to 0..100
// and the clamped value left in it.
std::vector<uint8_t> EncodeJpegToBytes(const CImage& image, int32_t& quality);

// The editor's image encoders in this order: BMP, JPEG, GIF, TIFF, PNG.
using EncoderClsid = std::array<uint8_t, 16>;
// The index of the encoder whose MIME type ("image/jpeg", ...) matches without
// regard to case, its class id in clsid; -1 (clsid untouched) when none does.
int32_t GetEncoderClsid(const std::string& mimeType, EncoderClsid& clsid);

// The picture's pixels as 32-bit rows, top row first, into bytes, which the caller
// sized to width x height x 4 (nothing is written past its size).
void GetBitmapBits(const StdPicture& picture, std::vector<uint8_t>& bytes);

}  // namespace Utility
