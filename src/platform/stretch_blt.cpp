#include "platform/stretch_blt.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/blit_support.h"
#include "platform/pixel_access.h"

namespace platform {

namespace {

using blit::Axis;

// Source pixel under the centre of destination pixel i, in whole-number arithmetic so
// that a 1:1 transfer is an exact copy.
int64_t CentreSource(const Axis& a, int64_t i) {
  const int64_t j = blit::Unmirror(a, i);
  return a.SrcStart + ((2 * j + 1) * a.SrcLen) / (2 * a.DestLen);
}

// Source pixels lo..hi - 1 that destination pixel i covers, clipped to 0..limit - 1;
// a pixel covering less than one source pixel gets the one under its centre.
void SourceSpan(const Axis& a, int64_t i, int32_t limit, int64_t& lo, int64_t& hi) {
  const int64_t j = blit::Unmirror(a, i);
  lo = a.SrcStart + (j * a.SrcLen) / a.DestLen;
  hi = a.SrcStart + ((j + 1) * a.SrcLen) / a.DestLen;
  if (hi - lo <= 1) {
    lo = CentreSource(a, i);
    hi = lo + 1;
  }
  lo = std::max<int64_t>(lo, 0);
  hi = std::min<int64_t>(hi, limit);
}

// Writes one colour into pixel x of a destination row in the row's own format.
struct ColourWriter {
  DibSection& d;
  blit::NearestIndex nearest;
  explicit ColourWriter(DibSection& s) : d(s), nearest(s) {}
  void Write(uint8_t* row, int64_t x, const uint8_t* bgr, uint8_t alpha) {
    switch (d.BitCount()) {
      case 32:
        std::memcpy(row + x * 4, bgr, 3);
        row[x * 4 + 3] = alpha;
        break;
      case 24:
        std::memcpy(row + x * 3, bgr, 3);
        break;
      case 16: {
        const uint16_t v = PackRgb555(bgr[2], bgr[1], bgr[0]);
        std::memcpy(row + x * 2, &v, 2);
        break;
      }
      default:
        WriteIndex(row, int32_t(x), d.BitCount(), nearest.Find(bgr[2], bgr[1], bgr[0]));
        break;
    }
  }
};

}  // namespace

bool StretchBlt(Dc& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Dc& src, int32_t sx,
                int32_t sy, int32_t sw, int32_t sh, int32_t stretchMode) {
  if (!dst.Section() || !src.Section()) return false;
  Axis ax, ay;
  if (!blit::MakeAxis(x, w, sx, sw, ax) || !blit::MakeAxis(y, h, sy, sh, ay)) return true;
  DibSection& d = *dst.Section();
  const DibSection& s = *src.Section();
  int64_t i0, i1, j0, j1;
  if (!blit::VisibleRange(ax, d.Width(), i0, i1) || !blit::VisibleRange(ay, d.Height(), j0, j1)) return true;

  const int sbits = s.BitCount(), dbits = d.BitCount();
  const bool raw = sbits == dbits &&
                   (sbits > 8 || std::memcmp(s.ColorTable(), d.ColorTable(), sizeof(RgbQuad) * 256) == 0);
  // A transfer within one section reads from a copy, whatever the overlap.
  std::vector<uint8_t> copy;
  const uint8_t* srcBits = s.Bits();
  if (&d == &s) {
    copy.assign(s.Bits(), s.Bits() + s.ByteSize());
    srcBits = copy.data();
  }
  auto srcRow = [&](int64_t row) { return srcBits + row * s.Stride(); };
  ColourWriter writer(d);

  if (stretchMode != StretchMode::Halftone) {
    std::vector<int64_t> cols(size_t(i1 - i0));
    for (int64_t i = i0; i < i1; ++i) {
      const int64_t c = CentreSource(ax, i);
      cols[size_t(i - i0)] = c >= 0 && c < s.Width() ? c : -1;
    }
    const int bpp = sbits / 8;
    for (int64_t j = j0; j < j1; ++j) {
      const int64_t sr = CentreSource(ay, j);
      if (sr < 0 || sr >= s.Height()) continue;
      const uint8_t* in = srcRow(sr);
      uint8_t* out = d.Bits() + (ay.DestStart + j) * d.Stride();
      for (int64_t i = i0; i < i1; ++i) {
        const int64_t c = cols[size_t(i - i0)];
        if (c < 0) continue;
        const int64_t dx = ax.DestStart + i;
        if (raw && sbits >= 8) {
          std::memcpy(out + dx * bpp, in + c * bpp, size_t(bpp));
        } else if (raw) {
          WriteIndex(out, int32_t(dx), dbits, ReadIndex(in, int32_t(c), sbits));
        } else {
          uint8_t bgr[3];
          blit::ReadBgr(s, in, c, bgr);
          writer.Write(out, dx, bgr, 0);
        }
      }
    }
    return true;
  }

  // Halftone: the average over the covered source pixels. Same-format true-colour
  // sections average their raw bytes (alpha included); all others average colours.
  const bool rawAverage = raw && (sbits == 24 || sbits == 32);
  const int channels = rawAverage ? sbits / 8 : 3;
  // An 8-bit source adds its table's colours as one word, each channel in a lane of
  // its own wide enough for the sum of any block of up to kPackedLimit pixels.
  constexpr int kPackedBits = 21;
  constexpr uint64_t kPackedMask = (uint64_t(1) << kPackedBits) - 1, kPackedLimit = kPackedMask / 255;
  const bool packedTable = !rawAverage && sbits == 8;
  uint64_t packedColours[256] = {};
  if (packedTable)
    for (int k = 0; k < 256; ++k) {
      const RgbQuad q = s.ColorTable()[k];
      packedColours[k] = uint64_t(q.Blue) | uint64_t(q.Green) << kPackedBits | uint64_t(q.Red) << (2 * kPackedBits);
    }
  std::vector<int64_t> colLo(size_t(i1 - i0)), colHi(size_t(i1 - i0));
  for (int64_t i = i0; i < i1; ++i) SourceSpan(ax, i, s.Width(), colLo[size_t(i - i0)], colHi[size_t(i - i0)]);
  for (int64_t j = j0; j < j1; ++j) {
    int64_t rlo, rhi;
    SourceSpan(ay, j, s.Height(), rlo, rhi);
    if (rlo >= rhi) continue;
    uint8_t* out = d.Bits() + (ay.DestStart + j) * d.Stride();
    for (int64_t i = i0; i < i1; ++i) {
      const int64_t clo = colLo[size_t(i - i0)], chi = colHi[size_t(i - i0)];
      if (clo >= chi) continue;
      uint64_t sum[4] = {0, 0, 0, 0};
      const uint64_t n = uint64_t((rhi - rlo) * (chi - clo));
      if (packedTable && n <= kPackedLimit) {
        uint64_t packed = 0;
        for (int64_t r = rlo; r < rhi; ++r) {
          const uint8_t* in = srcRow(r);
          for (int64_t c = clo; c < chi; ++c) packed += packedColours[in[c]];
        }
        for (int k = 0; k < 3; ++k) sum[k] = packed >> (kPackedBits * k) & kPackedMask;
      } else {
        for (int64_t r = rlo; r < rhi; ++r) {
          const uint8_t* in = srcRow(r);
          for (int64_t c = clo; c < chi; ++c) {
            uint8_t px[4];
            if (rawAverage) std::memcpy(px, in + c * channels, size_t(channels));
            else blit::ReadBgr(s, in, c, px);
            for (int k = 0; k < channels; ++k) sum[k] += px[k];
          }
        }
      }
      uint8_t avg[4];
      for (int k = 0; k < channels; ++k) avg[k] = uint8_t((sum[k] + n / 2) / n);
      const int64_t dx = ax.DestStart + i;
      if (rawAverage) std::memcpy(out + dx * channels, avg, size_t(channels));
      else writer.Write(out, dx, avg, 0);
    }
  }
  return true;
}

}  // namespace platform
