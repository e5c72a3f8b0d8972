/*
 * Turns image bytes in memory into images or pictures, and images into JPEG bytes or pictures.
 * Both decoding entry points go through DecodeBytes, which picks a route from the first bytes and
 * falls back to a temporary file. Pictures get their own pixel copy from SectionOf, because the
 * image decoded in PictureFromBytes is a local that ends with the call. A failed decode comes back
 * as null.
 */
#include "formats/utility_codecs.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "formats/image_format.h"
#include "formats/jpg_parser.h"
#include "formats/clipboard_dib.h"
#include "image/cimage.h"
#include "platform/picture.h"
#include "platform/io/temp_file.h"

namespace Utility {
namespace {

struct Encoder {
  const char* MimeType;
  EncoderClsid Clsid;
};

// Our own class ids: one per encoder, told apart by the last byte.
constexpr EncoderClsid Id(uint8_t n) {
  return {0x7E, 0x55, 0x1A, 0x3D, 0xD4, 0x0B, 0x4C, 0x6A, 0x9E, 0x21, 0x54, 0x65, 0x73, 0x73, 0x61, n};
}
constexpr Encoder kEncoders[] = {
    {"image/bmp", Id(1)}, {"image/jpeg", Id(2)}, {"image/gif", Id(3)}, {"image/tiff", Id(4)}, {"image/png", Id(5)},
};

bool SameText(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Decodes bytes into img: JPEG in memory, every other format through the readers of
// the load dispatch (they read files, so the bytes go to a private temporary file).
bool DecodeBytes(const std::vector<uint8_t>& bytes, CImage& img) {
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
    if (!JpgParser::DecodeBytes(bytes.data(), bytes.size(), img)) return false;
    img.SetRawImageFormat(ImageFormatJpg);
    return true;
  }
  if (bytes.size() >= 14 + 40 && bytes[0] == 'B' && bytes[1] == 'M') {
    // The file header counts the pixel offset from the start of the file, but Read gets the data
    // behind those 14 bytes, so a stored 54 becomes 40. The top byte is shifted as unsigned so
    // that its high bit cannot turn the offset negative.
    const int64_t offset = int64_t(bytes[10] | (bytes[11] << 8) | (bytes[12] << 16) | (uint32_t(bytes[13]) << 24)) - 14;
    // A bitmap that Read refuses still gets a try through the temporary file below.
    if (ClipboardDib::Read(bytes.data() + 14, bytes.size() - 14, offset, img)) {
      img.SetRawImageFormat(ImageFormatBmp);
      return true;
    }
  }
  if (bytes.empty()) return false;
  const std::string path = platform::WritePrivateTempFile(bytes, "tessaline-picture-", "");
  if (path.empty()) return false;
  const bool ok = img.LoadPictureFromFile(path);
  std::remove(path.c_str());
  return ok;
}

std::unique_ptr<platform::DibSection> SectionOf(const CImage& img) {
  const platform::DibSection* s = img.Section();
  if (!s) return nullptr;
  std::unique_ptr<platform::DibSection> copy =
      platform::DibSection::CreateUninitialized(s->Width(), s->Height(), s->BitCount());
  if (!copy) return nullptr;
  // One block copy is enough because the new section has the same width, height and depth. Up to 8
  // bits the pixels are palette indexes, so the colour table has to be copied with them.
  std::memcpy(copy->Bits(), s->Bits(), size_t(s->ByteSize()));
  if (s->BitCount() <= 8) copy->SetColorTable(0, s->ColorCount(), s->ColorTable());
  return copy;
}

}  // namespace

std::shared_ptr<StdPicture> PictureFromBytes(const std::vector<uint8_t>& bytes) {
  CImage img;
  if (!DecodeBytes(bytes, img)) return nullptr;
  if (img.RawImageFormat() == ImageFormatIco) {
    if (img.Section()->BitCount() != 32) img.ChangeToRGBA32Mode();
    // The depth is read again to learn whether the conversion worked; an icon picture is made from
    // 32-bit pixels only.
    if (img.Section()->BitCount() != 32) return nullptr;
    return StdPicture::FromIcon(SectionOf(img));
  }
  return StdPicture::FromBitmap(SectionOf(img));
}

std::shared_ptr<StdPicture> PictureOfImage(const CImage& img) {
  std::unique_ptr<platform::DibSection> pixels = SectionOf(img);
  return pixels ? StdPicture::FromBitmap(std::move(pixels)) : nullptr;
}

CImagePtr GdipImageFromBytes(const std::vector<uint8_t>& bytes) {
  CImagePtr img = CImage::New();
  if (!DecodeBytes(bytes, *img)) return nullptr;
  return img;
}

std::vector<uint8_t> EncodeJpegToBytes(const CImage& image, int32_t& quality) {
  quality = quality < 0 ? 0 : quality > 100 ? 100 : quality;
  std::vector<uint8_t> out;
  // Clearing drops whatever a failed encode may have left in the buffer, so failure gives an empty
  // result.
  if (!JpgParser::EncodeImage(image, quality, {}, out)) out.clear();
  return out;
}

int32_t GetEncoderClsid(const std::string& mimeType, EncoderClsid& clsid) {
  for (size_t i = 0; i < sizeof kEncoders / sizeof kEncoders[0]; ++i) {
    if (SameText(mimeType, kEncoders[i].MimeType)) {
      clsid = kEncoders[i].Clsid;
      return int32_t(i);
    }
  }
  return -1;
}

void GetBitmapBits(const StdPicture& picture, std::vector<uint8_t>& bytes) {
  const platform::DibSection* s = picture.Pixels();
  if (!s) return;
  const int32_t w = s->Width(), h = s->Height();
  // A 10 x 4 picture needs 160 bytes; a smaller buffer is left untouched rather than partly
  // filled.
  if (bytes.size() < size_t(w) * size_t(h) * 4) return;
  picture.GetBits(w, h, 32, bytes.data(), int64_t(w) * 4, nullptr);
}

}  // namespace Utility
