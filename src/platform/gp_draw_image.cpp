#include "platform/gp_draw_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "base/stepped_quotient.h"
#include "platform/blit_support.h"
#include "platform/gp_draw_image_filter.h"
#include "platform/gp_pair_lanes.h"
#include "platform/gp_weights_cache.h"
#include "platform/pixel_access.h"

namespace platform {

namespace {

using blit::Axis;
using gpfilter::AxisWeights;

// The imaging library's pixel-format codes carry their bit count in bits 8 to 15 and
// flags above: indexed 0x10000, alpha 0x40000, premultiplied 0x80000.
constexpr int32_t kIndexedFlag = 0x10000;
constexpr int32_t kAlphaFlag = 0x40000;
constexpr int32_t kPremultipliedFlag = 0x80000;
constexpr int32_t kFormat16bppRGB555 = 0x21005;

// How source pixels reach the filters: one grey byte, blue-green-red, or
// blue-green-red-alpha with straight alpha.
enum Layout { kGrey = 1, kBgr = 3, kBgra = 4 };

struct Source {
  const GpBitmap& bmp;
  int bits = 0;
  bool indexed = false, alpha = false, premultiplied = false;
  Layout layout = kBgr;
  uint8_t table[256][4] = {};  // palette entries as B, G, R, A

  explicit Source(const GpBitmap& b) : bmp(b) {}

  bool Init() {
    const int32_t f = bmp.Format();
    bits = (f >> 8) & 0xFF;
    indexed = (f & kIndexedFlag) != 0;
    if (indexed) {
      if (bits != 1 && bits != 4 && bits != 8) return false;
      const ColorPalette& p = bmp.Palette();
      const uint32_t used = std::min<uint32_t>(p.Count, 1u << bits);
      bool opaque = true, greyRamp = bits == 8 && used == 256;
      for (uint32_t i = 0; i < 256; ++i) {
        const uint32_t e = p.Entries[i];
        table[i][0] = uint8_t(e);
        table[i][1] = uint8_t(e >> 8);
        table[i][2] = uint8_t(e >> 16);
        table[i][3] = uint8_t(e >> 24);
        if (i < used) {
          opaque = opaque && table[i][3] == 255;
          greyRamp = greyRamp && table[i][0] == i && table[i][1] == i && table[i][2] == i;
        }
      }
      layout = !opaque ? kBgra : (greyRamp ? kGrey : kBgr);
      return true;
    }
    if (bits == 16) {
      layout = kBgr;
      return f == kFormat16bppRGB555;
    }
    if (bits == 24) {
      layout = kBgr;
      return true;
    }
    if (bits == 32) {
      alpha = (f & kAlphaFlag) != 0;
      premultiplied = (f & kPremultipliedFlag) != 0;
      layout = alpha ? kBgra : kBgr;
      return true;
    }
    return false;
  }

  const uint8_t* RawRow(int64_t y) const { return bmp.Scan0() + y * bmp.Stride(); }

  // Pixels lo..hi - 1 of row y in the layout; points into the bitmap where its own
  // bytes already are the layout, into `scratch` otherwise.
  const uint8_t* Fetch(int64_t y, int64_t lo, int64_t hi, std::vector<uint8_t>& scratch) const {
    const uint8_t* row = RawRow(y);
    const int64_t n = hi - lo;
    if (!indexed && bits == 24) return row + lo * 3;
    if (!indexed && bits == 32 && alpha && !premultiplied) return row + lo * 4;
    if (indexed && layout == kGrey && bits == 8) return row + lo;
    scratch.resize(size_t(n) * layout);
    uint8_t* out = scratch.data();
    if (indexed) {
      for (int64_t x = 0; x < n; ++x)
        std::memcpy(out + x * layout, table[ReadIndex(row, int32_t(lo + x), bits)], size_t(layout));
    } else if (bits == 16) {
      for (int64_t x = 0; x < n; ++x) {
        uint16_t v;
        std::memcpy(&v, row + (lo + x) * 2, 2);
        int r, g, b;
        UnpackRgb555(v, r, g, b);
        out[x * 3] = uint8_t(b);
        out[x * 3 + 1] = uint8_t(g);
        out[x * 3 + 2] = uint8_t(r);
      }
    } else if (!alpha) {
      for (int64_t x = 0; x < n; ++x) std::memcpy(out + x * 3, row + (lo + x) * 4, 3);
    } else {
      // Premultiplied pixels back to straight alpha.
      for (int64_t x = 0; x < n; ++x) {
        const uint8_t* p = row + (lo + x) * 4;
        const int a = p[3];
        for (int c = 0; c < 3; ++c) out[x * 4 + c] = a ? uint8_t(std::min(255, (p[c] * 255 + a / 2) / a)) : 0;
        out[x * 4 + 3] = uint8_t(a);
      }
    }
    return out;
  }
};

// Where drawn pixels go, and how.
enum DestKind { kTo32, kTo24, kTo16, kToGrey8, kToPalette };

struct Dest {
  DibSection& s;
  DestKind kind;
  blit::NearestIndex nearest;
  const uint8_t* alphaScale;  // null: alpha as it is

  Dest(DibSection& d, const uint8_t* scale)
      : s(d), kind(KindOf(d)), nearest(d), alphaScale(scale) {}

  static DestKind KindOf(const DibSection& d) {
    switch (d.BitCount()) {
      case 32: return kTo32;
      case 24: return kTo24;
      case 16: return kTo16;
      case 8: return blit::IsGreyRamp(d) ? kToGrey8 : kToPalette;
      default: return kToPalette;
    }
  }
};

inline uint8_t Mix(int s, int d, int a) { return uint8_t((s * a + d * (255 - a) + 127) / 255); }

// Source over for `n` straight pixels of layout C into row `out` from column x0;
// `valid` (when given) marks the pixels to draw.
template <int C, DestKind D>
void ComposeRow(const uint8_t* px, const uint8_t* valid, int64_t n, Dest& dest, uint8_t* out, int64_t x0) {
  const uint8_t* scale = dest.alphaScale;
  if constexpr ((C == kBgr && D == kTo24) || (C == kGrey && D == kToGrey8)) {
    if (!scale && !valid) {
      std::memcpy(out + x0 * C, px, size_t(n) * C);
      return;
    }
  }
  for (int64_t i = 0; i < n; ++i, px += C) {
    if (valid && !valid[i]) continue;
    uint8_t s[3];
    int a = 255;
    if constexpr (C == kGrey) {
      s[0] = s[1] = s[2] = px[0];
    } else {
      s[0] = px[0];
      s[1] = px[1];
      s[2] = px[2];
      if constexpr (C == kBgra) a = px[3];
    }
    if (scale) a = scale[a];
    if (a == 0) continue;
    const int64_t x = x0 + i;
    if constexpr (D == kTo32) {
      uint8_t* d = out + x * 4;
      const int da = d[3];
      if (a == 255 || da == 0) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = uint8_t(a);
        continue;
      }
      const int outA = a + (da * (255 - a) + 127) / 255;
      const int den = outA * 255;
      for (int c = 0; c < 3; ++c)
        d[c] = uint8_t(std::min(255, (s[c] * a * 255 + d[c] * da * (255 - a) + den / 2) / den));
      d[3] = uint8_t(outA);
    } else if constexpr (D == kTo24) {
      uint8_t* d = out + x * 3;
      if (a == 255) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      } else {
        for (int c = 0; c < 3; ++c) d[c] = Mix(s[c], d[c], a);
      }
    } else if constexpr (D == kTo16) {
      uint16_t v;
      std::memcpy(&v, out + x * 2, 2);
      int r, g, b;
      UnpackRgb555(v, r, g, b);
      v = PackRgb555(Mix(s[2], r, a), Mix(s[1], g, a), Mix(s[0], b, a));
      std::memcpy(out + x * 2, &v, 2);
    } else if constexpr (D == kToGrey8) {
      const int g = out[x];
      out[x] = a == 255 && C == kGrey ? s[0]
                                      : uint8_t(dest.nearest.Find(Mix(s[2], g, a), Mix(s[1], g, a), Mix(s[0], g, a)));
    } else {
      const int bits = dest.s.BitCount();
      const RgbQuad q = dest.s.ColorTable()[ReadIndex(out, int32_t(x), bits)];
      WriteIndex(out, int32_t(x), bits, dest.nearest.Find(Mix(s[2], q.Red, a), Mix(s[1], q.Green, a), Mix(s[0], q.Blue, a)));
    }
  }
}

template <int C>
void ComposeAny(const uint8_t* px, const uint8_t* valid, int64_t n, Dest& dest, uint8_t* out, int64_t x0) {
  switch (dest.kind) {
    case kTo32: ComposeRow<C, kTo32>(px, valid, n, dest, out, x0); break;
    case kTo24: ComposeRow<C, kTo24>(px, valid, n, dest, out, x0); break;
    case kTo16: ComposeRow<C, kTo16>(px, valid, n, dest, out, x0); break;
    case kToGrey8: ComposeRow<C, kToGrey8>(px, valid, n, dest, out, x0); break;
    case kToPalette: ComposeRow<C, kToPalette>(px, valid, n, dest, out, x0); break;
  }
}

void Compose(Layout layout, const uint8_t* px, const uint8_t* valid, int64_t n, Dest& dest, uint8_t* out, int64_t x0) {
  switch (layout) {
    case kGrey: ComposeAny<kGrey>(px, valid, n, dest, out, x0); break;
    case kBgr: ComposeAny<kBgr>(px, valid, n, dest, out, x0); break;
    case kBgra: ComposeAny<kBgra>(px, valid, n, dest, out, x0); break;
  }
}

// The pixel under the centre of destination pixel i (whole numbers, so a 1:1 draw
// copies), and the pixel nearest to its sample position.
int64_t CentrePixel(const Axis& a, int64_t i) {
  const int64_t j = blit::Unmirror(a, i);
  return a.SrcStart + ((2 * j + 1) * a.SrcLen) / (2 * a.DestLen);
}
int64_t NearestPixel(const Axis& a, int64_t i, bool halfOffset) {
  if (halfOffset) return CentrePixel(a, i);
  const int64_t j = blit::Unmirror(a, i);
  return a.SrcStart + (2 * j * a.SrcLen + a.DestLen) / (2 * a.DestLen);
}

// Nearest source pixel per visible destination pixel of an axis, -1 where the centre
// is off the bitmap.
std::vector<int64_t> NearestMap(const Axis& a, int64_t first, int64_t last, int32_t limit, bool halfOffset) {
  std::vector<int64_t> map(size_t(last - first), -1);
  const int64_t lo = std::max<int64_t>(a.SrcStart, 0), hi = std::min<int64_t>(a.SrcStart + a.SrcLen, limit);
  if (lo >= hi || first >= last) return map;
  const int64_t j0 = blit::Unmirror(a, first), j1 = blit::Unmirror(a, last - 1);
  if (a.SrcLen > 0 && a.DestLen > 0 && std::min(j0, j1) >= 0) {
    // The divisions of CentrePixel and NearestPixel, stepped along the row.
    SteppedQuotient centre((2 * j0 + 1) * a.SrcLen, 2 * a.SrcLen, 2 * a.DestLen);
    SteppedQuotient nearest(2 * j0 * a.SrcLen + a.DestLen, 2 * a.SrcLen, 2 * a.DestLen);
    for (int64_t i = first; i < last; ++i) {
      const int64_t c = a.SrcStart + centre.Quotient();
      const int64_t n = halfOffset ? c : a.SrcStart + nearest.Quotient();
      if (c >= 0 && c < limit) map[size_t(i - first)] = std::clamp<int64_t>(n, lo, hi - 1);
      if (a.Mirror) {
        centre.Down();
        nearest.Down();
      } else {
        centre.Up();
        nearest.Up();
      }
    }
    return map;
  }
  for (int64_t i = first; i < last; ++i) {
    const int64_t c = CentrePixel(a, i);
    if (c < 0 || c >= limit) continue;
    map[size_t(i - first)] = std::clamp<int64_t>(NearestPixel(a, i, halfOffset), lo, hi - 1);
  }
  return map;
}

struct Job {
  const Source& src;
  Dest& dest;
  Axis ax, ay;
  int64_t i0, i1, j0, j1;  // visible destination offsets
  bool halfOffset;
  void (*runBands)(int32_t, void (*)(void*, int32_t), void*);
};

// Destination rows per band: about this many bytes of them, and at least `leastRows`.
constexpr int64_t kBandBytes = int64_t(1) << 17;
// A filtered band filters the source rows under its first row afresh; bands this tall
// keep that share small.
constexpr int64_t kLeastFilteredRows = 64;
constexpr int64_t kLeastCopiedRows = 16;
// Fewer destination pixels on the two axes than this make their weights quicker than
// a wake of the workers.
constexpr int64_t kLeastPooledWeights = 2048;

// Calls fn(k0, k1) for bands of the visible destination rows (offsets from j0), on the
// job's runner. Every row is drawn on its own, so any cut gives the same bytes; only a
// palette destination, whose colour search remembers what it found, stays on one thread.
template <class Fn>
void ForRowBands(const Job& job, int64_t rowBytes, int64_t leastRows, bool searchesPalette, Fn&& fn) {
  const int64_t rows = job.j1 - job.j0;
  const int64_t per = std::max(leastRows, kBandBytes / std::max<int64_t>(rowBytes, 1));
  const int64_t bands = (rows + per - 1) / per;
  if (bands <= 1 || !job.runBands || (searchesPalette && job.dest.kind == kToPalette) || bands > INT32_MAX) {
    fn(int64_t(0), rows);
    return;
  }
  auto band = [&](int32_t b) {
    const int64_t k0 = int64_t(b) * per;
    fn(k0, std::min(rows, k0 + per));
  };
  using Band = decltype(band);
  job.runBands(int32_t(bands), [](void* c, int32_t b) { (*static_cast<Band*>(c))(b); }, &band);
}

// The nearest source pixel of every visible destination pixel, and where it sits in a
// fetched run of source pixels.
struct NearestPlan {
  std::vector<int64_t> rows;
  std::vector<int64_t> offsets;  // bytes into the run lo..hi - 1, per destination column
  std::vector<uint8_t> valid;
  bool allValid = true;
  int64_t lo = INT64_MAX, hi = -1;
};

template <int C>
void NearestBand(const Job& job, const NearestPlan& plan, int64_t k0, int64_t k1) {
  const Source& src = job.src;
  const int64_t n = job.i1 - job.i0;
  const int64_t* offsets = plan.offsets.data();
  const uint8_t* valid = plan.valid.data();
  DibSection& d = job.dest.s;
  const int64_t x0 = job.ax.DestStart + job.i0;
  // Opaque pixels onto their own layout are plain copies: straight into the row, and a
  // row that shows the same source row as the one before is a copy of that row.
  constexpr bool kSameLayout = C == kBgr || C == kGrey;
  const bool direct = kSameLayout && plan.allValid && !job.dest.alphaScale &&
                      ((C == kBgr && job.dest.kind == kTo24) || (C == kGrey && job.dest.kind == kToGrey8));
  std::vector<uint8_t> scratch, line(direct ? 0 : size_t(n) * C);
  int64_t lastRow = -1;
  const uint8_t* lastOut = nullptr;
  for (int64_t k = k0; k < k1; ++k) {
    const int64_t j = job.j0 + k;
    const int64_t sr = plan.rows[size_t(k)];
    if (sr < 0) continue;
    uint8_t* out = d.Bits() + (job.ay.DestStart + j) * d.Stride();
    if (direct) {
      uint8_t* o = out + x0 * C;
      if (sr == lastRow) {
        std::memcpy(o, lastOut, size_t(n) * C);
      } else {
        const uint8_t* in = src.Fetch(sr, plan.lo, plan.hi, scratch);
        for (int64_t i = 0; i < n; ++i) std::memcpy(o + i * C, in + offsets[i], C);
      }
      lastRow = sr;
      lastOut = o;
      continue;
    }
    if (sr != lastRow) {
      const uint8_t* in = src.Fetch(sr, plan.lo, plan.hi, scratch);
      uint8_t* l = line.data();
      for (int64_t i = 0; i < n; ++i)
        if (valid[i]) std::memcpy(l + i * C, in + offsets[i], C);
      lastRow = sr;
    }
    Compose(src.layout, line.data(), plan.allValid ? nullptr : valid, n, job.dest, out, x0);
  }
}

void DrawNearest(const Job& job) {
  const Source& src = job.src;
  const std::vector<int64_t> cols = NearestMap(job.ax, job.i0, job.i1, src.bmp.Width(), job.halfOffset);
  NearestPlan plan;
  plan.rows = NearestMap(job.ay, job.j0, job.j1, src.bmp.Height(), job.halfOffset);
  plan.valid.resize(cols.size());
  for (size_t i = 0; i < cols.size(); ++i) {
    plan.valid[i] = cols[i] >= 0;
    plan.allValid = plan.allValid && plan.valid[i];
    if (cols[i] >= 0) {
      plan.lo = std::min(plan.lo, cols[i]);
      plan.hi = std::max(plan.hi, cols[i] + 1);
    }
  }
  if (plan.hi < 0) return;
  const int C = src.layout;
  plan.offsets.resize(cols.size());
  for (size_t i = 0; i < cols.size(); ++i) plan.offsets[i] = cols[i] >= 0 ? (cols[i] - plan.lo) * C : 0;
  const int64_t rowBytes = (job.i1 - job.i0) * C;
  ForRowBands(job, rowBytes, kLeastCopiedRows, true, [&](int64_t k0, int64_t k1) {
    switch (src.layout) {
      case kGrey: NearestBand<kGrey>(job, plan, k0, k1); break;
      case kBgr: NearestBand<kBgr>(job, plan, k0, k1); break;
      case kBgra: NearestBand<kBgra>(job, plan, k0, k1); break;
    }
  });
}

// Index copy between palettes that show the same colours.
void DrawIndices(const Job& job) {
  const Source& src = job.src;
  const std::vector<int64_t> cols = NearestMap(job.ax, job.i0, job.i1, src.bmp.Width(), job.halfOffset);
  const std::vector<int64_t> rows = NearestMap(job.ay, job.j0, job.j1, src.bmp.Height(), job.halfOffset);
  DibSection& d = job.dest.s;
  const int bits = src.bits;
  // Rows of 1 and 4-bit pixels share no byte, so bands of them are independent too.
  ForRowBands(job, ((job.i1 - job.i0) * bits + 7) / 8, kLeastCopiedRows, false, [&](int64_t k0, int64_t k1) {
    for (int64_t k = k0; k < k1; ++k) {
      const int64_t sr = rows[size_t(k)];
      if (sr < 0) continue;
      const uint8_t* in = src.RawRow(sr);
      uint8_t* out = d.Bits() + (job.ay.DestStart + job.j0 + k) * d.Stride();
      for (int64_t i = job.i0; i < job.i1; ++i) {
        const int64_t c = cols[size_t(i - job.i0)];
        if (c < 0) continue;
        WriteIndex(out, int32_t(job.ax.DestStart + i), bits, ReadIndex(in, int32_t(c), bits));
      }
    }
  });
}

bool SamePaletteColours(const Source& src, const DibSection& d) {
  if (!src.indexed || d.BitCount() != src.bits) return false;
  // Only the entries the palette holds need to agree: its pixels use no others.
  const ColorPalette& p = src.bmp.Palette();
  const uint32_t count = std::min<uint32_t>(p.Count, 256);
  if (count == 0 || uint32_t(d.ColorCount()) < count) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const RgbQuad q = d.ColorTable()[i];
    if (q.Blue != src.table[i][0] || q.Green != src.table[i][1] || q.Red != src.table[i][2]) return false;
  }
  return true;
}

// The destination rows k0..k1 - 1 (in the order of DrawFiltered's walk) of a filtered
// draw, with source rows filtered once each into a ring of its own.
template <int C, class T, int32_t Max>
void FilteredBand(const Job& job, const gpfilter::FilterForms& forms, const AxisWeights& wx,
                  const gpfilter::PairLanes& lanesX, const AxisWeights& wy,
                  const std::vector<uint8_t>& validX, const std::vector<uint8_t>& validY, bool allValid, int64_t k0,
                  int64_t k1) {
  const Source& src = job.src;
  const int64_t n = job.i1 - job.i0;
  const int64_t count = n * C;
  const int32_t taps = wy.Taps;
  std::vector<T> ring(size_t(taps) * size_t(count));
  std::vector<int64_t> ringRow(size_t(taps), -1);
  std::vector<uint8_t> scratch;
  std::vector<uint16_t> wide;
  std::vector<const T*> rows(static_cast<size_t>(taps));
  std::vector<int32_t> acc(static_cast<size_t>(count));
  std::vector<T> column(static_cast<size_t>(count));
  std::vector<uint8_t> straight;
  if constexpr (C == kBgra) straight.resize(size_t(count));

  auto filteredRow = [&](int64_t sr) -> const T* {
    const size_t slot = size_t(sr % taps);
    T* dst = ring.data() + slot * size_t(count);
    if (ringRow[slot] == sr) return dst;
    const uint8_t* in = src.Fetch(sr, wx.Lo, wx.Hi, scratch);
    if constexpr (C == kBgra) {
      const int64_t m = wx.Hi - wx.Lo;
      wide.resize(size_t(m) * 4);
      for (int64_t x = 0; x < m; ++x) {
        const int a = in[x * 4 + 3];
        for (int c = 0; c < 3; ++c) wide[size_t(x * 4 + c)] = uint16_t(in[x * 4 + c] * a);
        wide[size_t(x * 4 + 3)] = uint16_t(a * 255);
      }
      gpfilter::FilterRow<C, T, Max>(forms, wide.data(), wx, dst);
    } else if constexpr (std::is_same_v<T, uint8_t>) {
      if (lanesX.Ready()) gpfilter::FilterPairRow(forms, in, lanesX, dst);
      else gpfilter::FilterRow<C, T, Max>(forms, in, wx, dst);
    } else {
      gpfilter::FilterRow<C, T, Max>(forms, in, wx, dst);
    }
    ringRow[slot] = sr;
    return dst;
  };

  DibSection& d = job.dest.s;
  // Where the drawing is a plain copy of opaque bytes onto their own layout, the
  // vertical pass writes straight into the destination row.
  const bool direct = ((C == kBgr && job.dest.kind == kTo24) || (C == kGrey && job.dest.kind == kToGrey8)) &&
                      allValid && !job.dest.alphaScale;
  const int64_t x0 = job.ax.DestStart + job.i0;
  // Destination rows in the order their windows move down the source.
  for (int64_t k = k0; k < k1; ++k) {
    const int64_t j = job.ay.Mirror ? job.j1 - 1 - k : job.j0 + k;
    const size_t slot = size_t(j - job.j0);
    if (!validY[slot]) continue;
    const int64_t start = wy.Start[slot];
    for (int32_t t = 0; t < taps; ++t) rows[size_t(t)] = filteredRow(start + t);
    uint8_t* out = d.Bits() + (job.ay.DestStart + j) * d.Stride();
    if constexpr (C != kBgra) {
      if (direct) {
        gpfilter::FilterColumn<T, Max>(forms, rows.data(), wy.Coef.data() + slot * size_t(taps), taps, count,
                                       acc.data(), out + x0 * C);
        continue;
      }
    }
    gpfilter::FilterColumn<T, Max>(forms, rows.data(), wy.Coef.data() + slot * size_t(taps), taps, count,
                                   acc.data(), column.data());
    const uint8_t* px;
    if constexpr (C == kBgra) {
      for (int64_t x = 0; x < n; ++x) {
        const T* p = &column[size_t(x * 4)];
        const int A = p[3];
        uint8_t* o = &straight[size_t(x * 4)];
        o[3] = uint8_t((A + 127) / 255);
        for (int c = 0; c < 3; ++c) o[c] = A ? uint8_t((std::min<int>(p[c], A) * 255 + A / 2) / A) : 0;
      }
      px = straight.data();
    } else {
      px = reinterpret_cast<const uint8_t*>(column.data());
    }
    Compose(src.layout, px, allValid ? nullptr : validX.data(), n, job.dest, out, x0);
  }
}

// Separable filtering: each needed source row is filtered horizontally once, kept in a
// ring of as many rows as the vertical taps, and combined into destination rows.
// Opaque layouts filter their bytes; alpha is filtered premultiplied in 16 bits
// (colour x alpha, alpha x 255) so that colours of faint pixels survive.
template <int C, class T, int32_t Max>
void DrawFiltered(const Job& job, gpfilter::Kernel kernel, bool widen) {
  const Source& src = job.src;
  const gpfilter::WeightsRequest rx{job.ax, job.i0, job.i1, src.bmp.Width(), kernel, widen, job.halfOffset};
  const gpfilter::WeightsRequest ry{job.ay, job.j0, job.j1, src.bmp.Height(), kernel, widen, job.halfOffset};
  std::shared_ptr<const gpfilter::AxisPlan> px = gpfilter::FindWeights(rx), py = gpfilter::FindWeights(ry);
  if (!px && !py && job.runBands && (job.i1 - job.i0) + (job.j1 - job.j0) >= kLeastPooledWeights) {
    // Both axes at once, which also has the workers up for the rows.
    auto make = [&](int32_t b) { (b == 0 ? px : py) = gpfilter::MakeAndKeepWeights(b == 0 ? rx : ry); };
    using Make = decltype(make);
    job.runBands(2, [](void* c, int32_t b) { (*static_cast<Make*>(c))(b); }, &make);
  }
  if (!px) px = gpfilter::MakeAndKeepWeights(rx);
  if (!py) py = gpfilter::MakeAndKeepWeights(ry);
  const AxisWeights &wx = px->Weights, &wy = py->Weights;
  if (wx.Taps == 0 || wy.Taps == 0) return;
  const int64_t n = job.i1 - job.i0;
  const bool allValid = std::all_of(px->Valid.begin(), px->Valid.end(), [](uint8_t v) { return v != 0; });
  // Halving rows keep their own shortcut.
  const gpfilter::FilterForms forms = gpfilter::FilterFormsAt(Simd::Active());
  gpfilter::PairLanes lanesX;
  if (C != kBgra && !wx.Halves) gpfilter::MakePairLanes(forms, wx, C, lanesX);
  // Halving windows do not overlap, so short bands filter no source row twice. A
  // shrink reads many source rows for each destination row: its bands count the source
  // bytes they read, and may be shorter as long as the rows filtered afresh (a window
  // less a step) stay an eighth of a band's share or less.
  int64_t rowBytes = n * C, least = wy.Halves ? kLeastCopiedRows : kLeastFilteredRows;
  const int64_t step = (wy.Hi - wy.Lo) / std::max<int64_t>(job.j1 - job.j0, 1);
  if (!wy.Halves && step >= 2) {
    rowBytes = step * (wx.Hi - wx.Lo) * C;
    least = std::clamp<int64_t>(8 * wy.Taps / step, kLeastCopiedRows, kLeastFilteredRows);
  }
  ForRowBands(job, rowBytes, least, true, [&](int64_t k0, int64_t k1) {
    FilteredBand<C, T, Max>(job, forms, wx, lanesX, wy, px->Valid, py->Valid, allValid, k0, k1);
  });
}

}  // namespace

bool GpDrawImage(Dc& dst, const GpBitmap& image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                 int32_t sw, int32_t sh, const DrawImageSettings& settings) {
  if (!dst.Section() || !image.Scan0() || image.Width() <= 0 || image.Height() <= 0) return false;
  Source src(image);
  if (!src.Init()) return false;
  Axis ax, ay;
  if (!blit::MakeAxis(x, w, sx, sw, ax) || !blit::MakeAxis(y, h, sy, sh, ay)) return true;
  DibSection& d = *dst.Section();
  int64_t i0, i1, j0, j1;
  if (!blit::VisibleRange(ax, d.Width(), i0, i1) || !blit::VisibleRange(ay, d.Height(), j0, j1)) return true;

  uint8_t scaleTable[256];
  const uint8_t* scale = nullptr;
  if (settings.UseAttributes) {
    const double f = double(settings.AlphaScale);
    for (int a = 0; a < 256; ++a) scaleTable[a] = uint8_t(std::clamp(std::nearbyint(a * f), 0.0, 255.0));
    scale = scaleTable;
  }
  Dest dest(d, scale);
  const int32_t offset = settings.PixelOffset;
  const bool halfOffset = offset == PixelOffsetMode::HighQuality || offset == PixelOffsetMode::Half;
  const Job job{src, dest, ax, ay, i0, i1, j0, j1, halfOffset, settings.RunBands};

  using gpfilter::Kernel;
  switch (settings.Interpolation) {
    case InterpolationMode::NearestNeighbor:
      if (!settings.UseAttributes && SamePaletteColours(src, d)) DrawIndices(job);
      else DrawNearest(job);
      return true;
    case InterpolationMode::Bicubic:
    case InterpolationMode::HighQualityBilinear:
    case InterpolationMode::HighQualityBicubic:
    case InterpolationMode::HighQuality:
    default: {
      const int32_t mode = settings.Interpolation;
      const Kernel kernel =
          mode == InterpolationMode::Bicubic || mode == InterpolationMode::HighQualityBicubic ||
                  mode == InterpolationMode::HighQuality
              ? Kernel::Bicubic
              : Kernel::Bilinear;
      const bool widen = mode == InterpolationMode::HighQualityBilinear ||
                         mode == InterpolationMode::HighQualityBicubic || mode == InterpolationMode::HighQuality;
      switch (src.layout) {
        case kGrey: DrawFiltered<kGrey, uint8_t, 255>(job, kernel, widen); break;
        case kBgr: DrawFiltered<kBgr, uint8_t, 255>(job, kernel, widen); break;
        case kBgra: DrawFiltered<kBgra, uint16_t, 65025>(job, kernel, widen); break;
      }
      return true;
    }
  }
}

}  // namespace platform
