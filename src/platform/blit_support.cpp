#include "platform/blit_support.h"

#include <algorithm>
#include <cstring>

#include "platform/pixel_access.h"

namespace platform::blit {

bool MakeAxis(int32_t dest, int32_t destLen, int32_t src, int32_t srcLen, Axis& axis) {
  if (destLen == 0 || srcLen == 0) return false;
  axis = Axis{};
  axis.DestStart = dest;
  axis.DestLen = destLen;
  axis.SrcStart = src;
  axis.SrcLen = srcLen;
  if (axis.DestLen < 0) {
    axis.DestStart += axis.DestLen;
    axis.DestLen = -axis.DestLen;
    axis.Mirror = !axis.Mirror;
  }
  if (axis.SrcLen < 0) {
    axis.SrcStart += axis.SrcLen;
    axis.SrcLen = -axis.SrcLen;
    axis.Mirror = !axis.Mirror;
  }
  return true;
}

bool VisibleRange(const Axis& axis, int32_t limit, int64_t& first, int64_t& last) {
  first = std::max<int64_t>(0, -axis.DestStart);
  last = std::min<int64_t>(axis.DestLen, int64_t(limit) - axis.DestStart);
  return first < last;
}

bool IsGreyRamp(const RgbQuad* t, int count) {
  if (count != 256) return false;
  for (int i = 0; i < 256; ++i)
    if (t[i].Red != i || t[i].Green != i || t[i].Blue != i) return false;
  return true;
}

bool IsGreyRamp(const DibSection& s) { return IsGreyRamp(s.ColorTable(), s.ColorCount()); }

// A palette section can only hold indices below 2^bits, whatever its table says.
NearestIndex::NearestIndex(const DibSection& s)
    : NearestIndex(s.ColorTable(), s.BitCount() <= 8 ? std::min(s.ColorCount(), 1 << s.BitCount()) : 0) {}

NearestIndex::NearestIndex(const RgbQuad* table, int count)
    : table_(table), count_(count), greyRamp_(IsGreyRamp(table, count)) {
  if (!greyRamp_) {
    keys_.assign(4096, 0);
    values_.assign(4096, 0);
  }
}

int NearestIndex::Search(int r, int g, int b) const { return NearestColorIndex(table_, count_, r, g, b); }

void ReadBgr(const DibSection& s, const uint8_t* row, int64_t x, uint8_t* bgr) {
  switch (s.BitCount()) {
    case 32:
      std::memcpy(bgr, row + x * 4, 3);
      break;
    case 24:
      std::memcpy(bgr, row + x * 3, 3);
      break;
    case 16: {
      uint16_t v;
      std::memcpy(&v, row + x * 2, 2);
      int r, g, b;
      UnpackRgb555(v, r, g, b);
      bgr[0] = uint8_t(b);
      bgr[1] = uint8_t(g);
      bgr[2] = uint8_t(r);
      break;
    }
    default: {
      const RgbQuad q = s.ColorTable()[ReadIndex(row, int32_t(x), s.BitCount())];
      bgr[0] = q.Blue;
      bgr[1] = q.Green;
      bgr[2] = q.Red;
      break;
    }
  }
}

}  // namespace platform::blit
