// Photocopy: the grey plane of the work box blurred lightly (radius 1) and strongly;
// the light blur's ratio to the strong one, in per mille, against a threshold mixes the
// background and foreground colours through two soft ramps whose widths come from the
// spread of the ratios below and above it. Alpha is left alone.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/cpu_features.h"
#include "filters/filter_frame.h"
#include "filters/scratch_bytes.h"
#include "image/cimage.h"
#include "image/ops/row_bands.h"
#include "image/ops/thread_pool.h"
#include "image/pixel_format.h"
#include "image/utility_color.h"
#include "image/utility_plane_blur.h"

namespace {

constexpr const char* kCaption = "影印";
constexpr int32_t kRatios = 2001;  // per-mille ratios 0 .. 2000 are counted

// Bytes a pixel of the formats it works on: grey or palette indices, 24- and 32-bit.
int32_t PhotoCopyBytes(const CImage& img) {
  if (!img.Pointer() || img.Width() <= 0 || img.Height() <= 0) return 0;
  switch (img.PixelFormat()) {
    case PixelFormat8bppGray: case PixelFormat8bppIndexed: return 1;
    case PixelFormat24bppRGB: return 3;
    case PixelFormat32bppARGB: return 4;
    default: return 0;
  }
}

#if defined(__x86_64__)
// Sixteen pixels at a time while the loads stay inside the row: each four pixels'
// bytes spread to 32 bits, weighed 1, 2, 1 and summed by two multiply-adds.
__attribute__((target("avx2"))) int32_t GreyLanes(const uint8_t* s, uint8_t* g, int32_t n, int32_t bpp) {
  const __m128i spread = bpp == 3 ? _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1)
                                  : _mm_setr_epi8(0, 1, 2, -1, 4, 5, 6, -1, 8, 9, 10, -1, 12, 13, 14, -1);
  const __m128i weights = _mm_setr_epi8(1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0);
  const __m128i ones = _mm_set1_epi16(1);
  auto four = [&](const uint8_t* p) __attribute__((target("avx2"))) {
    const __m128i bytes = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), spread);
    return _mm_srli_epi32(_mm_madd_epi16(_mm_maddubs_epi16(bytes, weights), ones), 2);
  };
  int32_t x = 0;
  // The last load reads 16 bytes from pixel x + 12.
  for (; x + 18 <= n; x += 16, s += 16 * bpp) {
    const __m128i a = _mm_packs_epi32(four(s), four(s + 4 * bpp));
    const __m128i b = _mm_packs_epi32(four(s + 8 * bpp), four(s + 12 * bpp));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(g + x), _mm_packus_epi16(a, b));
  }
  return x;
}
#endif

// The grey level (b + 2 g + r) / 4 of n pixels of bpp (3 or 4) bytes.
void GreyRow(const uint8_t* s, uint8_t* g, int32_t n, int32_t bpp) {
  int32_t x = 0;
#if defined(__x86_64__)
  if (HasAvx2()) x = GreyLanes(s, g, n, bpp), s += int64_t(x) * bpp;
#endif
  for (; x < n; ++x, s += bpp) g[x] = uint8_t((s[2] + 2 * s[1] + s[0]) >> 2);
}

struct Planes {
  int32_t W = 0, H = 0;
  ScratchBytes Light, Strong;
};

Planes GreyPlanes(const CImage& img, const platform::Rect& box, int32_t bpp, int32_t radius) {
  Planes p;
  p.W = box.Right - box.Left + 1;
  p.H = box.Bottom - box.Top + 1;
  p.Light.Resize(size_t(p.W) * size_t(p.H));
  p.Strong.Resize(p.Light.size());
  ForEachRowBand(p.H, int64_t(p.W) * (bpp + 2), [&](int32_t first, int32_t end) {
    for (int32_t y = first; y < end; ++y) {
      const uint8_t* s = img.Pointer() + int64_t(box.Top + y) * img.Stride() + int64_t(box.Left) * bpp;
      uint8_t* g = p.Light.data() + int64_t(y) * p.W;
      if (bpp == 1) {
        std::copy_n(s, p.W, g);
      } else {
        GreyRow(s, g, p.W, bpp);
      }
      std::memcpy(p.Strong.data() + int64_t(y) * p.W, g, size_t(p.W));
    }
  });
  // Each blur runs on the whole pool; one working plane serves both.
  ScratchBytes work(p.Light.size());
  Utility::BlurGrayPlane({p.Light.data(), p.Light.size()}, p.W, p.W, p.H, 1, {work.data(), work.size()});
  Utility::BlurGrayPlane({p.Strong.data(), p.Strong.size()}, p.W, p.W, p.H, radius, {work.data(), work.size()});
  return p;
}

// The widths of the ramps below (e) and above (f) the threshold t: how far the lowest
// fifth of the ratios below t reaches under it, and how far the lowest fifth of those
// from 1000 on reaches over it.
struct Ramps {
  int64_t E = 0, F = 0;
};

// The first ratio from `from` to `to` at which the running count of `hist` passes a
// fifth of `count`; -1 where none does (and for no count at all).
int64_t FirstFifth(const std::vector<int64_t>& hist, int64_t from, int64_t to, int64_t count) {
  if (count == 0) return -1;
  int64_t total = 0;
  for (int64_t a = from; a <= to; ++a) {
    total += hist[size_t(a)];
    if (5 * total > count) return a;
  }
  return -1;
}

// How many pixels have each pair of light (high byte) and strong (low byte) blurs: the
// ratios and the colours depend on the pair alone, so each is worked out once a pair.
// The plane is counted in parts on the pool and the parts' counts added, a range of
// pairs a band: whole numbers, so the totals do not depend on the split.
std::vector<int64_t> PairCounts(const Planes& p) {
  const size_t n = p.Light.size();
  constexpr size_t kLeastPart = size_t(1) << 20;
  constexpr int32_t kPairs = 65536, kPairBands = 16;
  const int32_t parts = int32_t(std::clamp<size_t>(n / kLeastPart, 1, size_t(ThreadPool::ThreadCount())));
  std::vector<std::vector<uint32_t>> counts(static_cast<size_t>(parts));
  const uint8_t* light = p.Light.data();
  const uint8_t* strong = p.Strong.data();
  ThreadPool::Run(parts, [&](int32_t i) {
    std::vector<uint32_t>& c = counts[size_t(i)];
    c.assign(kPairs, 0);
    // A part of at most 2^32 - 1 pixels, so its counts fit 32 bits.
    const size_t from = n * size_t(i) / size_t(parts), to = n * size_t(i + 1) / size_t(parts);
    for (size_t k = from; k < to; ++k) ++c[size_t(light[k]) << 8 | strong[k]];
  });
  std::vector<int64_t> pairs(kPairs);
  ThreadPool::Run(kPairBands, [&](int32_t band) {
    for (size_t k = size_t(band) * (kPairs / kPairBands); k < size_t(band + 1) * (kPairs / kPairBands); ++k) {
      int64_t total = 0;
      for (const std::vector<uint32_t>& c : counts) total += c[k];
      pairs[k] = total;
    }
  });
  return pairs;
}

// The ratio counts below t (low, j in all) and from t up to 2000 (high, k in all) of the
// pairs with light blurs w0 .. w1 - 1.
struct RatioCounts {
  std::vector<int64_t> Low, High;
  int64_t J = 0, K = 0;
};

RatioCounts CountRatios(const std::vector<int64_t>& pairs, int64_t t, int64_t w0, int64_t w1) {
  RatioCounts r{std::vector<int64_t>(kRatios, 0), std::vector<int64_t>(kRatios, 0)};
  for (int64_t w = w0; w < w1; ++w)
    for (int64_t s = 1; s < 256; ++s) {
      const int64_t count = pairs[size_t(w << 8 | s)];
      if (count == 0) continue;
      const int64_t a = w * 1000 / s;
      if (a < t) {
        r.J += count;
        if (a < kRatios) r.Low[size_t(a)] += count;
      } else if (a < 2000) {
        r.K += count;
        r.High[size_t(a)] += count;
      }
    }
  return r;
}

// The ratios counted in bands of light blurs on the pool, then added: whole numbers, so
// the totals do not depend on the split.
Ramps RampWidths(const std::vector<int64_t>& pairs, int64_t t) {
  constexpr int32_t kBands = 8;
  std::vector<RatioCounts> bands(kBands);
  ThreadPool::Run(kBands, [&](int32_t i) { bands[size_t(i)] = CountRatios(pairs, t, 32 * i, 32 * (i + 1)); });
  RatioCounts all = std::move(bands[0]);
  for (int32_t i = 1; i < kBands; ++i) {
    const RatioCounts& b = bands[size_t(i)];
    all.J += b.J, all.K += b.K;
    for (size_t a = 0; a < size_t(kRatios); ++a) all.Low[a] += b.Low[a], all.High[a] += b.High[a];
  }
  Ramps r;
  const int64_t k0 = FirstFifth(all.Low, 0, 1000, all.J), l0 = FirstFifth(all.High, 1000, 2000, all.K);
  r.E = all.J == 0 ? 1000 : (k0 < 0 ? 0 : t - k0);
  r.F = l0 < 0 ? 0 : l0 - t;
  return r;
}

// The colour of one channel for a pixel with light blur w and strong blur s.
int32_t Ink(int32_t back, int32_t fore, int64_t w, int64_t s, int64_t t, const Ramps& r) {
  if (s <= 2) return back;
  const int64_t a = w * 1000 / s;
  if (a < t) {
    const int64_t c = (r.E != 0 && r.E >= t - a) ? (a - t + r.E) * 256 / r.E : 0;
    return int32_t(back + (fore - back) * w * c / 65536);
  }
  const int64_t d = (r.F != 0 && r.F >= a - t) ? (a - t) * 256 / r.F : 256;
  const int64_t g = 65536 - (255 - w) * (256 - d);
  return int32_t(back + (fore - back) * g / 65536);
}

}  // namespace

bool CImage::PhotoCopy(int32_t radius, int32_t threshold, COLORREF backColor, COLORREF foreColor) {
  RunFilter(*this, kCaption, [&] {
    const int32_t bpp = PhotoCopyBytes(*this);
    const platform::Rect box = WorkBoxOf(*this);
    if (bpp == 0 || box.Left > box.Right) return false;
    const int64_t t = 10 * int64_t(threshold);
    int32_t br = 0, bg = 0, bb = 0, fr = 0, fg = 0, fb = 0;
    Utility::SplitRgb(backColor, br, bg, bb);
    Utility::SplitRgb(foreColor, fr, fg, fb);
    // Per output byte: blue, green, red; the grey level for 8-bit images.
    std::array<int32_t, 3> back{bb, bg, br}, fore{fb, fg, fr};
    if (bpp == 1) back[0] = (br + 2 * bg + bb) / 4, fore[0] = (fr + 2 * fg + fb) / 4;
    const Planes planes = GreyPlanes(*this, box, bpp, radius);
    const std::vector<int64_t> pairs = PairCounts(planes);
    const Ramps ramps = RampWidths(pairs, t);
    const int32_t channels = bpp == 4 ? 3 : bpp;
    // The bytes of every pair that occurs, packed from the low byte up.
    std::vector<uint32_t> inks(65536, 0);
    ThreadPool::Run(256, [&](int32_t w) {
      for (int32_t pair = w << 8; pair < (w + 1) << 8; ++pair) {
        if (pairs[size_t(pair)] == 0) continue;
        uint32_t ink = 0;
        for (int32_t c = 0; c < channels; ++c)
          ink |= uint32_t(uint8_t(Ink(back[size_t(c)], fore[size_t(c)], pair >> 8, pair & 255, t, ramps))) << (8 * c);
        inks[size_t(pair)] = ink;
      }
    });
    ForEachWorkBoxBand(*this, box, int64_t(planes.W) * bpp, 1,
                       [&](int32_t first, int32_t end, const std::vector<SelectedRow>& rows, const MaskReader& mask) {
                         auto row = [&](int32_t y, int32_t x0, int32_t, const uint8_t* m) {
                           thread_local std::vector<uint8_t> result;
                           // One spare byte: a pixel's four ink bytes are stored at once. The
                           // blend takes the colour channels only, so what lands on alpha is
                           // never used.
                           result.resize(size_t(planes.W) * size_t(bpp) + 1);
                           uint8_t* px = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
                           const int64_t at = int64_t(y - box.Top) * planes.W;
                           const uint8_t* light = planes.Light.data() + at;
                           const uint8_t* strong = planes.Strong.data() + at;
                           uint8_t* r = result.data();
                           if (bpp == 1) {
                             for (int32_t x = 0; x < planes.W; ++x) r[x] = uint8_t(inks[size_t(light[x]) << 8 | strong[x]]);
                           } else {
                             for (int32_t x = 0; x < planes.W; ++x, r += bpp)
                               std::memcpy(r, &inks[size_t(light[x]) << 8 | strong[x]], 4);
                           }
                           BlendRowByMask(px, result.data(), m, planes.W, bpp, channels);
                         };
                         RunSelectedRows(mask, rows.data(), first, end, row);
                       });
    return false;
  });
  return false;
}
