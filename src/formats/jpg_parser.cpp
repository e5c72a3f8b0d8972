/*
 * Loads, saves and previews JPEG files on top of the platform codec. A load decodes straight into
 * the image's own pixels, then gathers the EXIF items and quantisation tables into the image's
 * property buffer. A save turns that buffer back into an EXIF segment with a fresh thumbnail,
 * encodes everything in memory and only then writes the file. The preview prefers the embedded
 * thumbnail and falls back on a reduced decode of the picture. Full pictures and thumbnails share
 * the same decode and encode routines.
 */
#include "formats/jpg_parser.h"

#include <algorithm>
#include <cstring>

#include "platform/io/atomic_file.h"
#include "formats/exif/exif_reader.h"
#include "formats/exif/exif_tags.h"
#include "formats/exif/exif_writer.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/format_table.h"
#include "formats/image_format.h"
#include "formats/thumbnail_pattern.h"
#include "settings/app_settings.h"
#include "image/cimage.h"
#include "base/pixel_math.h"
#include "image/utility_pixel.h"
#include "platform/gp_bitmap.h"
#include "platform/gp_draw_image.h"
#include "platform/jpeg_codec.h"

namespace {

namespace Jpeg = platform::Jpeg;

// A grey JPEG is labelled an 8-bit indexed picture by the preview, CMYK has no depth.
int32_t DecodedPixelFormat(const Jpeg::Header& h) {
  if (h.Cmyk) return 0;
  return h.Components == 1 ? PixelFormat8bppIndexed : PixelFormat24bppRGB;
}

// Stores the 64 entries as 16-bit values, low byte first, 128 bytes in all.
PropertyItem QuantItem(uint32_t id, const std::array<uint16_t, 64>& table) {
  PropertyItem item{id, ExifTag::Type::Short, {}};
  for (uint16_t v : table) {
    item.Value.push_back(uint8_t(v));
    item.Value.push_back(uint8_t(v >> 8));
  }
  return item;
}

// Returns the first match or null. The pointer refers into the vector, so it must not be used
// after the vector is changed.
const PropertyItem* Find(const std::vector<PropertyItem>& items, uint32_t id) {
  for (const PropertyItem& item : items)
    if (item.Id == id) return &item;
  return nullptr;
}

uint32_t U32Le(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Dots per inch: the JFIF density when it has a unit, else the EXIF resolution, else 72.
float ResolutionOf(const Jpeg::Header& h, const std::vector<PropertyItem>& items) {
  if (h.Jfif && h.XDensity > 0 && h.DensityUnit == 1) return float(h.XDensity);
  // Unit 2 is dots per centimetre: 118 becomes 118 * 2.54 = 299.72 dots per inch.
  if (h.Jfif && h.XDensity > 0 && h.DensityUnit == 2) return float(h.XDensity * 2.54);
  const PropertyItem* x = Find(items, ExifTag::XResolution);
  if (x && x->Type == ExifTag::Type::Rational && x->Value.size() >= 8) {
    const uint32_t num = U32Le(x->Value.data()), den = U32Le(x->Value.data() + 4);
    // Inches are assumed when the file names no unit; 3 stands for centimetres, and other values
    // lead to the default of 72.
    int32_t unit = 2;
    if (const PropertyItem* u = Find(items, ExifTag::ResolutionUnit); u && u->Value.size() >= 2)
      unit = u->Value[0] | (u->Value[1] << 8);
    // A zero numerator or denominator is refused, which also rules out a division by zero.
    if (num > 0 && den > 0 && (unit == 2 || unit == 3)) return float(double(num) / den * (unit == 3 ? 2.54 : 1.0));
  }
  return 72.0f;
}

// One row of any pixel layout as blue, green, red.
class BgrRows {
 public:
  // Holds a reference to the image, which must outlive this object. Rows of 24 bits need no
  // buffer, as they are handed out in place.
  explicit BgrRows(const CImage& img) : img_(img), bits_(img.Section() ? img.Section()->BitCount() : 0) {
    if (bits_ != 24) row_.resize(size_t(img.Width()) * 3);
  }
  // Has to be checked before a row is asked for: an image without a section has a bit count of 0
  // and is refused here.
  bool Usable() const { return img_.Pointer() && (bits_ == 1 || bits_ == 4 || bits_ == 8 || bits_ == 16 || bits_ == 24 || bits_ == 32); }

  // For depths other than 24 the result points into one shared buffer, so each call overwrites the
  // row returned before.
  const uint8_t* operator()(int32_t y) {
    const uint8_t* src = img_.Pointer() + int64_t(y) * img_.Stride();
    if (bits_ == 24) return src;
    const int32_t w = img_.Width();
    uint8_t* out = row_.data();
    const uint32_t* pal = img_.Palette().Entries;
    switch (bits_) {
      case 32:
        for (int32_t x = 0; x < w; ++x, src += 4, out += 3) out[0] = src[0], out[1] = src[1], out[2] = src[2];
        break;
      case 16: {
        const bool r565 = img_.PixelFormat() == PixelFormat16bppRGB565;
        for (int32_t x = 0; x < w; ++x, out += 3) {
          const uint32_t v = uint32_t(src[2 * x] | (src[2 * x + 1] << 8));
          const uint32_t b = v & 0x1F;
          const uint32_t g = r565 ? (v >> 5) & 0x3F : (v >> 5) & 0x1F;
          const uint32_t r = r565 ? (v >> 11) & 0x1F : (v >> 10) & 0x1F;
          // Repeating the top bits in the low ones stretches 5 bits over the full byte: 31 gives
          // 248 | 7 = 255 and 16 gives 128 | 4 = 132. A plain shift would leave white at 248.
          out[0] = uint8_t((b << 3) | (b >> 2));
          out[1] = r565 ? uint8_t((g << 2) | (g >> 4)) : uint8_t((g << 3) | (g >> 2));
          out[2] = uint8_t((r << 3) | (r >> 2));
        }
        break;
      }
      default:
        for (int32_t x = 0; x < w; ++x, out += 3) {
          uint32_t index;
          if (bits_ == 8) index = src[x];
          else if (bits_ == 4) index = (src[x / 2] >> ((x % 2) ? 0 : 4)) & 0x0F;
          else index = (src[x / 8] >> (7 - x % 8)) & 1;
          // Entries hold blue in the low byte, so the three shifts give the blue, green, red order
          // of the other branches.
          const uint32_t e = pal[index];
          out[0] = uint8_t(e), out[1] = uint8_t(e >> 8), out[2] = uint8_t(e >> 16);
        }
    }
    return row_.data();
  }

 private:
  const CImage& img_;
  int bits_;
  std::vector<uint8_t> row_;
};

}  // namespace

bool JpgParser::IsJpg(const FileHead& head) {
  // Looks only at the start-of-image marker, FF D8.
  return head.FirstSize() >= 2 && head.First()[0] == 0xFF && head.First()[1] == 0xD8;
}

bool JpgParser::IsJpg(const std::string& fileName) { return HeadMatches(fileName, &IsJpg); }

// The codec asks the callback for a buffer once it knows the size, and the rows go directly into
// the image at its own stride. A size that is implausible for the amount of data, or a failed
// allocation, answers null. After a failure the image is disposed, so no partly decoded picture
// remains.
bool JpgParser::DecodeBytes(const uint8_t* data, size_t size, CImage& img, int32_t scaleDenom, Jpeg::Header* header) {
  const bool ok = Jpeg::Decode(
      data, size, scaleDenom,
      [&img, size](const Jpeg::Header&, int32_t w, int32_t h, bool grey, int64_t& stride) -> uint8_t* {
        if (!FormatSizePlausible(ImageFormatJpg, w, h, grey ? 8 : 24, size)) return nullptr;
        if (!img.CreateNewImage(w, h, grey ? 8 : 24, 0)) return nullptr;
        stride = img.Stride();
        return img.Pointer();
      },
      header);
  if (!ok) img.DisposeResource();
  return ok;
}

bool JpgParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  if (!IsJpg(head)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  if (!head.ReadAll(file)) return false;
  Jpeg::Header h;
  if (!DecodeBytes(file.Begin(), file.Size, host, 1, &h)) return false;

  std::vector<PropertyItem> items = ExifReader::ReadItems(h.Exif.data(), h.Exif.size());
  const float resolution = ResolutionOf(h, items);
  // Every file lists its quantisation tables, so only files with real EXIF data
  // carry more than a handful of items.
  if (h.HasQuant[0]) items.push_back(QuantItem(ExifTag::LuminanceTable, h.Quant[0]));
  if (h.HasQuant[1]) items.push_back(QuantItem(ExifTag::ChrominanceTable, h.Quant[1]));
  host.SetPropertyBuffer(PropertyBuffer::Pack(items));
  host.SetPropertyCount(int32_t(items.size()));
  host.SetPixelFormat(h.Components == 1 ? PixelFormat8bppGray : PixelFormat24bppRGB);
  Finish(host, fileName, ImageFormatJpg, resolution);
  return true;
}

// Used for the full picture and for its thumbnail. An empty app1 means no EXIF segment is written.
bool JpgParser::EncodeImage(const CImage& img, int32_t quality, const std::vector<uint8_t>& app1,
                            std::vector<uint8_t>& out) {
  BgrRows rows(img);
  if (!rows.Usable()) return false;
  Jpeg::EncodeParams p;
  p.Width = img.Width();
  p.Height = img.Height();
  p.Quality = std::clamp(quality, 0, 100);
  // Keeps the density within what the 16-bit field can hold, and at least 1, so a resolution of 0
  // is written as 1.
  const double dpi = std::clamp(double(img.Resolution()), 1.0, 65535.0);
  p.DensityDpi = uint16_t(RoundHalfEven(dpi));
  p.App1 = app1.empty() ? nullptr : &app1;
  return Jpeg::Encode(p, [&rows](int32_t y) { return rows(y); }, out);
}

// Rebuilds the segment from the stored items, replacing the software name and redrawing the
// thumbnail. A thumbnail is only renewed, not added to a picture that had none.
std::vector<uint8_t> JpgParser::ExifSegmentFor(CImage& host) {
  std::vector<PropertyItem> items;
  for (PropertyItem& item : PropertyBuffer::Unpack(host.GetPropertyBuffer(), host.PropertyCount())) {
    if (item.Id == ExifTag::SoftwareUsed) continue;
    if (item.Id == ExifTag::ThumbnailData) {
      // The stored thumbnail shows the picture as it was; draw the current one.
      int32_t w = 0, h = 0;
      GetBestFitInfo(host, kThumbnailBoxWidth, kThumbnailBoxHeight, w, h);
      CImage small;
      // When the new thumbnail cannot be made, the item is left out rather than kept with the old
      // picture.
      if (!small.CreateNewImage(w, h, 24, 0)) continue;
      host.Render(*small.Hdc(), 0, 0, w, h, 0, 0, host.Width(), host.Height(), platform::InterpolationMode::NearestNeighbor,
                  platform::PixelOffsetMode::Half, 255, 0, false);
      std::vector<uint8_t> bytes;
      if (!EncodeImage(small, kThumbnailQuality, {}, bytes)) continue;
      item.Value = std::move(bytes);
    }
    items.push_back(std::move(item));
  }
  const std::string software = kSoftware;
  // The earlier software item was skipped in the loop, so the segment does not end up with two.
  items.push_back({ExifTag::SoftwareUsed, ExifTag::Type::Ascii, std::vector<uint8_t>(software.begin(), software.end())});
  return ExifWriter::BuildSegment(items);
}

bool JpgParser::SavePictureToFile(const std::string& fileName, CImage& host, int32_t quality) {
  if (!host.Pointer()) return false;
  quality = std::clamp(quality, 0, 100);
  std::vector<uint8_t> app1;
  // The two quantisation tables a load adds do not pass this threshold by themselves, so they
  // alone cause no EXIF segment.
  if (host.PropertyCount() > 3 && !AppSettings::IgnoreExif) app1 = ExifSegmentFor(host);
  std::vector<uint8_t> bytes;
  if (!EncodeImage(host, quality, app1, bytes)) return false;
  // The file is opened only after the encoding has succeeded, so a failed encode does not touch
  // it.
  AtomicFileWriter out(fileName);
  out.Write(bytes.data(), bytes.size());
  if (!out.Commit()) return false;
  // An image that already has a source format keeps it, even when saved as JPEG.
  if (host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatJpg);
  return true;
}

// Shrinks to the box with the aspect ratio kept, and never enlarges. The smaller ratio decides:
// 4000 x 2000 in a 160 x 120 box has ratios 0.04 and 0.06, so it becomes 160 x 80.
void JpgParser::GetBestFitInfo(const CImage& host, int32_t destWidth, int32_t destHeight, int32_t& fitWidth,
                               int32_t& fitHeight) {
  if (host.Width() <= destWidth && host.Height() <= destHeight) {
    fitWidth = host.Width();
    fitHeight = host.Height();
    return;
  }
  const double rx = double(destWidth) / host.Width();
  const double ry = double(destHeight) / host.Height();
  if (rx < ry) {
    fitWidth = destWidth;
    fitHeight = RoundHalfEven(host.Height() * rx);
  } else {
    fitHeight = destHeight;
    fitWidth = RoundHalfEven(host.Width() * ry);
  }
}

// When the file cannot be read or decoded, the surface and the output values stay as they were and
// the result is still true.
bool JpgParser::GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                                     int32_t& height, int32_t& colorBit) {
  FileHead head;
  FileBytes file;
  Jpeg::Header h;
  if (!head.Open(fileName) || !IsJpg(head) || !head.ReadAll(file) || !Jpeg::ReadHeader(file.Begin(), file.Size, h))
    return true;
  int32_t left = 0, top = 0, fitW = 0, fitH = 0;
  // The target rectangle follows the shape of the full picture, and an embedded thumbnail is drawn
  // into that same rectangle.
  Utility::FitRectangle(h.Width, h.Height, ThumbnailPattern::kBoxSize, ThumbnailPattern::kBoxSize, left, top, fitW,
                        fitH);
  // The embedded thumbnail when there is one, else a decode shrunk by the largest
  // factor that still covers the box.
  CImage thumb;
  const std::vector<PropertyItem> items = ExifReader::ReadItems(h.Exif.data(), h.Exif.size());
  const PropertyItem* embedded = Find(items, ExifTag::ThumbnailData);
  if (!embedded || !DecodeBytes(embedded->Value.data(), embedded->Value.size(), thumb)) {
    // Tries 8, 4, 2 and then 1. For a 600 x 450 picture fitted to 100 x 75, 8 would need a width
    // of 800, while 4 needs only 400 x 300, so 4 is used. The 64-bit products cannot overflow.
    int32_t denom = 8;
    while (denom > 1 && (int64_t(h.Width) < int64_t(fitW) * denom || int64_t(h.Height) < int64_t(fitH) * denom))
      denom /= 2;
    if (!DecodeBytes(file.Begin(), file.Size, thumb, denom)) return true;
  }
  // Reports the size of the full picture, not that of the thumbnail that was decoded.
  width = h.Width;
  height = h.Height;
  ThumbnailPattern::DrawImageIntoRect(thumb, graphics, left, top, fitW, fitH);
  colorBit = Utility::GetPixelFormatBits(DecodedPixelFormat(h));
  return true;
}
