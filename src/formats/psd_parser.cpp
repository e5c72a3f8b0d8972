/*
 * Reads a layered document front to back: header, colour mode data, image resources, layer
 * section, merged image, each step leaving the cursor where the next one starts. The header step
 * fills the mode, size and channel fields that later steps rely on, and the resource walk supplies
 * the palette count and transparent entry before the pixels are built. The preview path shares the
 * first two steps, then searches the resources for an embedded JPEG and hands it to the JPEG
 * parser. Recognition runs the header step on a temporary parser, so it leaves no state behind.
 */
#include "formats/psd_parser.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/io/byte_cursor.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/format_table.h"
#include "formats/image_format.h"
#include "formats/jpg_parser.h"
#include "formats/thumbnail_pattern.h"
#include "image/cimage.h"
#include "base/pixel_math.h"
#include "image/utility_pixel.h"

namespace {

// Signature 4, version 2, reserved 6, channels 2, rows 4, columns 4, depth 2 and mode 2 make 26
// bytes, exactly what ReadPsdHeader consumes.
constexpr size_t kHeaderSize = 26;
// The rows and columns of a document this reader takes.
bool TakenSize(int32_t rows, int32_t columns) { return rows >= 1 && rows <= 4999 && columns >= 1 && columns <= 4999; }
// The values of the header's mode field. ReadPsdHeader refuses others, which is why the pixel loop
// can take Lab as its default case.
constexpr int32_t kModeBitmap = 0, kModeGrey = 1, kModeIndexed = 2, kModeRgb = 3, kModeCmyk = 4, kModeLab = 9;

// Planes the mode reads (the alpha planes included), whatever the channel count says.
int32_t PlanesRead(int32_t mode, int32_t channels) {
  // The last plane of the 4 and 5 plane cases becomes the alpha byte. Planes beyond these are
  // dropped: an RGB document with 6 channels yields 4.
  switch (mode) {
    case kModeRgb: return channels == 3 ? 3 : 4;
    case kModeCmyk: return 5;
    case kModeLab: return 4;
    default: return 1;
  }
}

double LabInverse(double f) {
  // Below 6/29 the curve is a straight line; a cube there would lift black to grey.
  constexpr double kEdge = 6.0 / 29.0;
  // The branches meet: at f = 6/29 both give about 0.00886. L = 0 gives f = 16/116 = 4/29, where
  // the line comes to 0.
  return f > kEdge ? f * f * f : 3.0 * kEdge * kEdge * (f - 4.0 / 29.0);
}

// Linear light to a gamma-coded byte: 0.5 becomes about 0.735, times 255 is 187.5, stored as 188.
// Colours outside the RGB range arrive below 0 or above 1; negatives take the linear branch, so
// pow gets no negative base.
uint8_t GammaByte(double v) {
  v = v > 0.00304 ? 1.055 * std::pow(v, 0.41667) - 0.055 : 12.92 * v;
  return ClampToByte(RoundHalfEven(v * 255.0));
}

}  // namespace

// A control byte below 128 copies the next b + 1 bytes, one above 128 repeats the next byte 257 -
// b times: 02 10 20 30 gives 10 20 30, and FE 41 gives 41 41 41. The loop needs two bytes left, so
// a control byte at the very end is ignored.
size_t PsdParser::DecodePackBits(const uint8_t* data, size_t size, uint8_t* dst, size_t outSize) {
  size_t at = 0, n = 0;
  while (n < outSize && at + 1 < size) {
    const uint8_t b = data[at++];
    if (b < 128) {
      const size_t count = std::min<size_t>({size_t(b) + 1, outSize - n, size - at});
      std::memcpy(dst + n, data + at, count);
      n += count;
      // Steps over the whole packet even when the copy was cut. A cut means the output is full or
      // the input is used up, so the loop ends either way.
      at += size_t(b) + 1;
    } else if (b > 128) {
      const size_t count = std::min<size_t>(257 - size_t(b), outSize - n);
      std::memset(dst + n, data[at++], count);
      n += count;
    }
  }
  return n;
}

void PsdParser::LabToRgb(uint8_t l, uint8_t a, uint8_t b, uint8_t& red, uint8_t& green, uint8_t& blue) {
  // The stored L byte covers 0 to 255 for 0 to 100, hence 2.55; a and b are stored with 128 as
  // neutral. L = 255 with a = b = 128 gives fy = 1 and x = y = z = 1.
  const double fy = (l / 2.55 + 16.0) / 116.0;
  const float x = float(LabInverse(fy + (a - 128) / 500.0));
  const float y = float(LabInverse(fy));
  const double z = LabInverse(fy - (b - 128) / 200.0);
  // The white point is already in the coefficients: each row sums to about 1, so x = y = z = 1
  // comes out as 255, 255, 255.
  const float r = float(3.079978 * x - 1.53715 * y - 0.542555 * z);
  const float g = float(-0.921248 * x + 1.875992 * y + 0.045225 * z);
  const double bl = 0.052891 * x - 0.204043 * y + 1.150671 * z;
  red = GammaByte(r);
  green = GammaByte(g);
  blue = GammaByte(bl);
}

bool PsdParser::ReadPsdHeader(ByteCursor& c) {
  const uint8_t* sig = c.Take(4);
  const uint16_t version = c.U16BE();
  c.Skip(6);
  channels_ = int16_t(c.U16BE());
  // Sizes of 2^31 or more turn negative in the cast and are then refused by TakenSize.
  rows_ = int32_t(c.U32BE());
  columns_ = int32_t(c.U32BE());
  depth_ = c.U16BE();
  mode_ = c.U16BE();
  // Ok() must come before memcmp, so that the signature is not compared after a short read.
  if (!c.Ok() || std::memcmp(sig, "8BPS", 4) != 0 || version != 1) return false;
  // A document has at least one channel: the planes are counted from it.
  if (channels_ < 1 || channels_ > 56) return false;
  if (!TakenSize(rows_, columns_)) return false;
  if (depth_ != 1 && depth_ != 8) return false;
  return mode_ == kModeBitmap || mode_ == kModeGrey || mode_ == kModeIndexed || mode_ == kModeRgb ||
         mode_ == kModeCmyk || mode_ == kModeLab;
}

bool PsdParser::ReadColorModeData(ByteCursor& c) {
  const uint32_t length = c.U32BE();
  if (!c.Ok()) return false;
  if (mode_ == kModeIndexed) {
    // The table is 256 reds, then 256 greens, then 256 blues: 768 bytes.
    if (length != 768) {
      failureText_ = kBadColorModeData;
      return false;
    }
    return c.Read(colorTable_, 768);
  }
  // The other modes must have an empty block, which leaves the cursor at the image resources
  // without a skip.
  return length == 0;
}

bool PsdParser::ReadImageResources(ByteCursor& c) {
  const uint32_t length = c.U32BE();
  const uint64_t start = c.Position();
  if (!c.Ok() || !c.Has(length)) return false;
  const uint64_t end = start + length;
  // The smallest block is 12 bytes: signature 4, id 2, empty name with its padding 2, size 4.
  while (c.Position() + 12 <= end) {
    c.Skip(4);  // signature
    const uint16_t id = c.U16BE();
    const uint8_t nameLength = c.U8();
    // An empty name skips 1 more byte, a 3-byte name 3, a 4-byte name 5, so length byte and name
    // together take 2, 4 and 6.
    c.Skip(nameLength + ((nameLength & 1) ? 0 : 1));  // length byte and name padded to even
    const uint32_t size = c.U32BE();
    if (!c.Ok() || c.Position() > end) break;
    const uint64_t dataAt = c.Position();
    // Computed in 64 bits, because padding a size of 0xFFFFFFFF would wrap to 0 in 32.
    const uint64_t padded = uint64_t(size) + (size & 1);
    if (padded > end - dataAt) break;  // a size past the section ends the walk
    if ((id == 1046 || id == 1047) && size >= 2) {
      const int32_t v = c.U16BE();
      if (id == 1046) paletteCount_ = v;
      else transparentEntry_ = v;
    }
    // Seeks from the block's data start, so it does not matter how much of the payload was read
    // above.
    c.Seek(dataAt + padded);
  }
  // The layer section begins at the declared end, wherever the walk stopped.
  return c.Seek(end);
}

bool PsdParser::SkipLayerAndMaskInfo(ByteCursor& c) {
  const uint32_t length = c.U32BE();
  return c.Ok() && c.Skip(length);
}

bool PsdParser::ReadMergedImageData(ByteCursor& c, CImage& host) {
  const uint16_t compression = c.U16BE();
  if (!c.Ok()) return false;
  // Bitmap rows pack 8 pixels to a byte and round up: 10 columns take 2 bytes.
  const uint64_t rowBytes = mode_ == kModeBitmap ? (uint64_t(columns_) + 7) / 8 : uint64_t(columns_);
  const uint64_t planeSize = rowBytes * uint64_t(rows_);
  // Only the planes the mode uses are kept; missing data reads as 0.
  const int32_t planes = PlanesRead(mode_, channels_);
  std::vector<uint8_t> buffer;
  const uint64_t bufferSize = planeSize * uint64_t(planes);
  // Packed data starts with a table of 2-byte row lengths for each channel in the file, not just
  // the planes kept: 3 channels of 100 rows take 600 bytes. The decoder runs straight through the
  // rows and does not need it.
  if (compression != 0 && !c.Skip(uint64_t(channels_) * uint64_t(rows_) * 2)) return false;
  // Tested before the buffer is allocated, so an implausible header is refused before it costs
  // memory.
  if (!FormatSizePlausible(ImageFormatPsd, columns_, rows_, mode_ == kModeBitmap ? 1 : 8 * int64_t(planes),
                           c.Remaining()))
    return false;
  buffer.assign(size_t(bufferSize), 0);
  const size_t inputSize = c.Remaining();
  const uint8_t* input = c.Take(inputSize);
  if (compression == 0) std::memcpy(buffer.data(), input, std::min<size_t>(inputSize, buffer.size()));
  else DecodePackBits(input, inputSize, buffer.data(), buffer.size());

  int32_t bits = 8;
  if (mode_ == kModeBitmap) bits = 1;
  else if (mode_ == kModeRgb) bits = channels_ == 3 ? 24 : 32;
  else if (mode_ == kModeCmyk || mode_ == kModeLab) bits = 32;
  if (!host.CreateNewImage(columns_, rows_, bits, 0)) return false;

  auto plane = [&](int32_t p) { return buffer.data() + planeSize * uint64_t(p); };
  // The image's stride can differ from rowBytes, so rows are placed one by one.
  const int64_t stride = host.Stride();
  for (int32_t y = 0; y < rows_; ++y) {
    uint8_t* row = host.Pointer() + stride * y;
    const uint64_t i0 = rowBytes * uint64_t(y);
    switch (mode_) {
      case kModeBitmap:
        // The file marks black with 1; the image's entry 1 is white.
        for (uint64_t k = 0; k < rowBytes; ++k) row[k] = uint8_t(~plane(0)[i0 + k]);
        break;
      case kModeGrey:
      case kModeIndexed:
        std::memcpy(row, plane(0) + i0, size_t(rowBytes));
        break;
      case kModeRgb:
        for (int32_t x = 0; x < columns_; ++x) {
          // The file stores whole planes one after another, red first; the image wants each
          // pixel's bytes together, blue first.
          const uint64_t i = i0 + uint64_t(x);
          uint8_t* px = row + x * (bits / 8);
          px[0] = plane(2)[i];
          px[1] = plane(1)[i];
          px[2] = plane(0)[i];
          if (bits == 32) px[3] = plane(3)[i];
        }
        break;
      case kModeCmyk:
        for (int32_t x = 0; x < columns_; ++x) {
          const uint64_t i = i0 + uint64_t(x);
          const int32_t k = plane(3)[i];
          uint8_t* px = row + x * 4;
          // Ink is stored inverted, 255 meaning none. A value of 200 stays 200 with k = 255, drops
          // to 45 with k = 100, and is held at 0 once the sum falls below 255.
          px[0] = uint8_t(std::max(0, plane(2)[i] + k - 255));
          px[1] = uint8_t(std::max(0, plane(1)[i] + k - 255));
          px[2] = uint8_t(std::max(0, plane(0)[i] + k - 255));
          px[3] = plane(4)[i];
        }
        break;
      default:  // Lab
        for (int32_t x = 0; x < columns_; ++x) {
          const uint64_t i = i0 + uint64_t(x);
          uint8_t* px = row + x * 4;
          LabToRgb(plane(0)[i], plane(1)[i], plane(2)[i], px[2], px[1], px[0]);
          px[3] = plane(3)[i];
        }
    }
  }
  if (mode_ == kModeIndexed) {
    ColorPalette pal;
    pal.Flags = 1;
    // Without resource 1046 the count is 256, and larger values are cut to 256. The loop below
    // fills all 256 entries whatever the count.
    pal.Count = uint32_t(paletteCount_ < 0 ? 256 : std::min(paletteCount_, 256));
    for (uint32_t j = 0; j < 256; ++j)
      pal.Entries[j] = Utility::PackColor(255, colorTable_[j], colorTable_[256 + j], colorTable_[512 + j]);
    // Clears the alpha byte and keeps the colour. The resource holds a 16-bit number, so the range
    // test keeps it inside Entries.
    if (transparentEntry_ >= 0 && transparentEntry_ <= 255) pal.Entries[transparentEntry_] &= 0x00FFFFFFu;
    host.SetPalette(pal);
    host.SetPixelFormat(PixelFormat8bppIndexed);
  }
  // Four CMYK or three Lab channels bring no alpha plane, and px[3] then comes from the buffer's
  // zero fill. The check needs finished pixels, so it follows the loop.
  if (mode_ == kModeCmyk || mode_ == kModeLab) host.CheckAlpha();
  return true;
}

// Returns true even when no thumbnail turned up; GetThumbNail tells by thumbnail_ being empty.
bool PsdParser::FindThumbnailResource(ByteCursor& c) {
  const uint32_t length = c.U32BE();
  const uint64_t start = c.Position();
  if (!c.Ok()) return false;
  // Unlike ReadImageResources, a section longer than the file is cut to what is there, since the
  // preview needs nothing after it.
  const uint64_t end = start + std::min<uint64_t>(length, c.Remaining());
  bool found = false;
  while (c.Position() + 12 <= end) {
    const uint8_t* sig = c.Take(4);
    if (std::memcmp(sig, "8BIM", 4) != 0) {
      failureText_ = kBadResourceSignature;
      // A thumbnail found before the bad signature still counts.
      return found;
    }
    const uint16_t id = c.U16BE();
    const uint8_t nameLength = c.U8();
    c.Skip(nameLength + ((nameLength & 1) ? 0 : 1));
    const uint32_t size = c.U32BE();
    if (!c.Ok() || c.Position() > end) break;
    const uint64_t dataAt = c.Position();
    const uint64_t padded = uint64_t(size) + (size & 1);
    if (padded > end - dataAt) break;
    // The thumbnail resources hold a 28-byte header before the JPEG stream.
    if ((id == 1033 || id == 1036) && size > 28) {
      const uint8_t* jpeg = c.At(dataAt + 28, size - 28);
      // If both kinds are present the later one wins, and the byte-order flag is set along with
      // it.
      thumbnail_.assign(jpeg, jpeg + (size - 28));
      thumbnailIsBgr_ = id == 1033;
      found = true;
    }
    c.Seek(dataAt + padded);
  }
  return true;
}

bool PsdParser::IsPsd(const std::string& fileName) { return HeadMatches(fileName, &IsPsd); }

bool PsdParser::IsPsd(const FileHead& head) {
  if (head.FirstSize() < kHeaderSize) return false;
  ByteCursor c(head.First(), kHeaderSize);
  return PsdParser().ReadPsdHeader(c);
}

bool PsdParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  // The signature first: only a file that is one is read whole.
  if (!IsPsd(head)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  if (!head.ReadAll(file)) return false;
  ByteCursor c(file.Begin(), file.Size);
  // The order is the file's order, and a failed step stops the chain. The header is read again
  // because IsPsd parsed it into a temporary.
  if (!ReadPsdHeader(c) || !ReadColorModeData(c) || !ReadImageResources(c) || !SkipLayerAndMaskInfo(c)) return false;
  const bool ok = ReadMergedImageData(c, host);
  if (!ok) return false;
  Finish(host, fileName, ImageFormatPsd);
  return true;
}

bool PsdParser::GetThumbNail(const std::string& fileName, CImage& host) {
  FileHead head;
  return head.Open(fileName) && GetThumbNail(head, host);
}

bool PsdParser::GetThumbNail(const FileHead& head, CImage& host) {
  FileBytes file;
  if (!head.ReadAll(file)) return false;
  ByteCursor c(file.Begin(), file.Size);
  if (!ReadPsdHeader(c) || !ReadColorModeData(c) || !FindThumbnailResource(c) || thumbnail_.empty()) return false;
  if (!JpgParser::DecodeBytes(thumbnail_.data(), thumbnail_.size(), host)) return false;
  // Images of other depths, such as a grey JPEG's, are left as decoded.
  if (thumbnailIsBgr_ && Utility::GetPixelFormatBits(host.PixelFormat()) == 24) {
    // The older thumbnail kind stores blue first; the stream itself stays as it was.
    for (int32_t y = 0; y < host.Height(); ++y) {
      uint8_t* row = host.Pointer() + int64_t(host.Stride()) * y;
      for (int32_t x = 0; x < host.Width(); ++x) std::swap(row[3 * x], row[3 * x + 2]);
    }
  }
  return true;
}

bool PsdParser::GetImageThumbAndInfo(const FileHead& head, platform::GpGraphics* graphics, int32_t& width,
                                     int32_t& height, int32_t& colorBit) {
  // A head too short for a header still returns true and leaves the outputs untouched.
  if (head.FirstSize() < kHeaderSize) return true;
  ByteCursor c(head.First(), head.FirstSize());
  // Offset 14 is the row count, just past signature, version, reserved bytes and channel count.
  c.Seek(14);
  const int32_t rows = int32_t(c.U32BE()), columns = int32_t(c.U32BE());
  c.U16BE();
  const int32_t mode = c.U16BE();
  if (mode == kModeBitmap) colorBit = 1;
  else if (mode == kModeGrey || mode == kModeIndexed) colorBit = 8;
  else if (mode == kModeRgb || mode == kModeCmyk || mode == kModeLab) colorBit = 24;
  CImage scratch;
  // The result is ignored: size and depth are reported with or without a thumbnail.
  PsdParser().GetThumbNail(head, scratch);
  // A size the load would refuse is no document's size: nothing to report or draw.
  width = TakenSize(rows, columns) ? columns : 0;
  height = TakenSize(rows, columns) ? rows : 0;
  int32_t left = 0, top = 0, w = 0, h = 0;
  // The rectangle follows the document's proportions, not those of the embedded thumbnail.
  Utility::FitRectangle(width, height, ThumbnailPattern::kBoxSize, ThumbnailPattern::kBoxSize, left, top, w, h);
  ThumbnailPattern::DrawImageIntoRect(scratch, graphics, left, top, w, h);
  return true;
}
