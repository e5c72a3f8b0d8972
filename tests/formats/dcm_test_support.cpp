#include "dcm_test_support.h"

#include <fstream>

#include "image/cimage.h"

namespace dcm_test {

DcmBuilder::DcmBuilder() : data_(128, 0) {
  for (char c : std::string("DICM")) data_.push_back(uint8_t(c));
}

DcmBuilder& DcmBuilder::Raw(const Bytes& bytes) {
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  return *this;
}

DcmBuilder& DcmBuilder::U16(uint16_t v) {
  if (BigEndian)
    return Raw({uint8_t(v >> 8), uint8_t(v)});
  return Raw({uint8_t(v), uint8_t(v >> 8)});
}

DcmBuilder& DcmBuilder::U32(uint32_t v) {
  if (BigEndian)
    return Raw({uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
  return Raw({uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

DcmBuilder& DcmBuilder::Tag(uint16_t group, uint16_t element) { return U16(group).U16(element); }

DcmBuilder& DcmBuilder::Short(uint16_t group, uint16_t element, const char* vr, const Bytes& value) {
  Tag(group, element).Raw({uint8_t(vr[0]), uint8_t(vr[1])}).U16(uint16_t(value.size()));
  return Raw(value);
}

DcmBuilder& DcmBuilder::Long(uint16_t group, uint16_t element, const char* vr, const Bytes& value,
                             int64_t length) {
  Tag(group, element).Raw({uint8_t(vr[0]), uint8_t(vr[1]), 0, 0});
  U32(uint32_t(length == -2 ? int64_t(value.size()) : length));
  return Raw(value);
}

DcmBuilder& DcmBuilder::Implicit(uint16_t group, uint16_t element, const Bytes& value, int64_t length) {
  Tag(group, element).U32(uint32_t(length == -2 ? int64_t(value.size()) : length));
  return Raw(value);
}

DcmBuilder& DcmBuilder::Item(uint32_t length) { return Tag(0xFFFE, 0xE000).U32(length); }
DcmBuilder& DcmBuilder::ItemEnd() { return Tag(0xFFFE, 0xE00D).U32(0); }
DcmBuilder& DcmBuilder::SequenceEnd() { return Tag(0xFFFE, 0xE0DD).U32(0); }

DcmBuilder& DcmBuilder::Meta(const std::string& transferSyntax) {
  const bool big = BigEndian;
  BigEndian = false;
  Bytes ts(transferSyntax.begin(), transferSyntax.end());
  if (ts.size() % 2) ts.push_back(0);
  Short(0x0002, 0x0010, "UI", ts);
  BigEndian = big;
  return *this;
}

DcmBuilder& DcmBuilder::UsElement(uint16_t element, uint16_t value) {
  return Short(0x0028, element, "US", BigEndian ? Bytes{uint8_t(value >> 8), uint8_t(value)} : U16Value(value));
}

DcmBuilder& DcmBuilder::ImageAttributes(uint16_t rows, uint16_t columns, uint16_t samples, uint16_t bitsAllocated,
                                        uint16_t bitsStored, uint16_t pixelRepresentation) {
  UsElement(0x0002, samples);
  UsElement(0x0010, rows);
  UsElement(0x0011, columns);
  UsElement(0x0100, bitsAllocated);
  UsElement(0x0101, bitsStored);
  return UsElement(0x0103, pixelRepresentation);
}

std::string DcmBuilder::Save(const std::string& name) const {
  const std::string path = formats_test::TempPath(name);
  formats_test::WriteBytes(path, data_);
  return path;
}

Bytes Text(const std::string& s) {
  Bytes b(s.begin(), s.end());
  if (b.size() % 2) b.push_back(' ');
  return b;
}

Bytes U16Value(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }

Pnm ReadPnm(const std::string& path) {
  Pnm result;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, maxval = 0;
  if (!(in >> magic >> w >> h >> maxval) || maxval != 255 || (magic != "P5" && magic != "P6")) return result;
  in.get();  // the one white-space byte before the pixels
  const int channels = magic == "P5" ? 1 : 3;
  Bytes pixels(size_t(w) * size_t(h) * size_t(channels));
  if (!in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()))) return result;
  result.Width = w;
  result.Height = h;
  result.Channels = channels;
  result.Pixels = std::move(pixels);
  return result;
}

Bytes ImagePixels(const CImage& img) {
  Bytes out;
  const int bytes = img.PixelFormat() == PixelFormat24bppRGB ? 3 : 1;
  for (int y = 0; y < img.Height(); ++y) {
    const uint8_t* row = img.Pointer() + size_t(y) * size_t(img.Stride());
    for (int x = 0; x < img.Width(); ++x) {
      if (bytes == 1) {
        out.push_back(row[x]);
      } else {
        out.push_back(row[3 * x + 2]);
        out.push_back(row[3 * x + 1]);
        out.push_back(row[3 * x]);
      }
    }
  }
  return out;
}

}  // namespace dcm_test
