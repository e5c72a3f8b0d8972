#include "platform/metafile/metafile_recorder.h"

#include <cmath>
#include <cstring>

#include "platform/dc.h"

namespace platform::metafile {

namespace {

constexpr uint32_t kSrcCopy = 0x00CC0020;

void Put16(std::vector<uint8_t>& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}
void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A 40-byte header for 24-bit rows, bottom row first.
void PutInfoHeader(std::vector<uint8_t>& b, int32_t w, int32_t h) {
  Put32(b, 40);
  Put32(b, uint32_t(w));
  Put32(b, uint32_t(h));
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);
  Put32(b, uint32_t(SectionStride(w, 24) * h));
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
}

// The bitmap's pixels as 24-bit rows, bottom row first, appended to b.
void PutRows(std::vector<uint8_t>& b, const DibSection& s) {
  const int32_t w = s.Width(), h = s.Height();
  const size_t stride = size_t(SectionStride(w, 24));
  const size_t start = b.size();
  b.resize(start + stride * size_t(h), 0);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* out = b.data() + start + stride * size_t(h - 1 - y);
    const uint8_t* in = s.Bits() + int64_t(y) * s.Stride();
    if (s.BitCount() == 24) {
      std::memcpy(out, in, size_t(w) * 3);
    } else if (s.BitCount() == 32) {
      for (int32_t x = 0; x < w; ++x, in += 4, out += 3) std::memcpy(out, in, 3);
    } else {
      for (int32_t x = 0; x < w; ++x, out += 3) {
        const COLORREF c = ReadPixelColor(s, x, y);
        out[0] = BlueOf(c);
        out[1] = GreenOf(c);
        out[2] = RedOf(c);
      }
    }
  }
}

}  // namespace

std::vector<uint8_t> RecordWmfBitmap(const DibSection& s) {
  const int32_t w = s.Width(), h = s.Height();
  if (w <= 0 || h <= 0 || w > 0x7FFF || h > 0x7FFF) return {};
  const uint64_t bits = uint64_t(SectionStride(w, 24)) * uint64_t(h);
  const uint64_t recordBytes = 6 + 4 + 12 + 40 + bits;
  std::vector<uint8_t> b;
  b.reserve(size_t(18 + recordBytes + 6));
  // Header: disk metafile, 9 words, version 3, total words, no objects, largest record, no parameters.
  Put16(b, 1);
  Put16(b, 9);
  Put16(b, 0x0300);
  Put32(b, uint32_t((18 + recordBytes + 6) / 2));
  Put16(b, 0);
  Put32(b, uint32_t(recordBytes / 2));
  Put16(b, 0);
  // The bit-block record: operation, source y and x, height, width, destination y and x, bitmap.
  Put32(b, uint32_t(recordBytes / 2));
  Put16(b, 0x0940);
  Put32(b, kSrcCopy);
  Put16(b, 0);
  Put16(b, 0);
  Put16(b, uint32_t(h));
  Put16(b, uint32_t(w));
  Put16(b, 0);
  Put16(b, 0);
  PutInfoHeader(b, w, h);
  PutRows(b, s);
  // The end record.
  Put32(b, 3);
  Put16(b, 0);
  return b;
}

std::vector<uint8_t> RecordEmfBitmap(const DibSection& s, const EmfReference& ref) {
  const int32_t w = s.Width(), h = s.Height();
  if (w <= 0 || h <= 0) return {};
  const uint64_t bits = uint64_t(SectionStride(w, 24)) * uint64_t(h);
  constexpr uint32_t kHeaderBytes = 112;  // 108 and the description's one zero character, padded
  std::vector<uint8_t> b;
  b.reserve(size_t(kHeaderBytes + 120 + bits + 20));
  Put32(b, 1);
  Put32(b, kHeaderBytes);
  for (int32_t v : {0, 0, w - 1, h - 1}) Put32(b, uint32_t(v));  // bounds, inclusive
  for (int32_t v : {ref.Frame.Left, ref.Frame.Top, ref.Frame.Right, ref.Frame.Bottom}) Put32(b, uint32_t(v));
  Put32(b, 0x464D4520);
  Put32(b, 0x10000);
  Put32(b, 0);  // total bytes, set below
  Put32(b, 3);  // records
  Put16(b, 1);  // handles: the reserved index 0
  Put16(b, 0);
  Put32(b, 1);    // description: one zero character
  Put32(b, 108);  // at the end of the header
  Put32(b, 0);    // palette entries
  Put32(b, uint32_t(ref.WidthPixels));
  Put32(b, uint32_t(ref.HeightPixels));
  Put32(b, uint32_t(std::lround(ref.WidthMm)));
  Put32(b, uint32_t(std::lround(ref.HeightMm)));
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, uint32_t(std::lround(ref.WidthMm * 1000)));
  Put32(b, uint32_t(std::lround(ref.HeightMm * 1000)));
  Put32(b, 0);  // the description and its padding

  const uint64_t recordBytes = 80 + 40 + bits;
  Put32(b, 81);
  Put32(b, uint32_t(recordBytes));
  for (int32_t v : {0, 0, w - 1, h - 1}) Put32(b, uint32_t(v));
  for (uint32_t v : {0u, 0u, 0u, 0u, uint32_t(w), uint32_t(h), 80u, 40u, 120u, uint32_t(bits), 0u, kSrcCopy,
                     uint32_t(w), uint32_t(h)})
    Put32(b, v);
  PutInfoHeader(b, w, h);
  PutRows(b, s);

  Put32(b, 14);
  Put32(b, 20);
  Put32(b, 0);
  Put32(b, 16);
  Put32(b, 20);
  if (b.size() > 0xFFFFFFFFull) return {};
  Set32(b, 48, uint32_t(b.size()));
  return b;
}

}  // namespace platform::metafile
