// Photocopy: the grey plane of the work box blurred lightly (radius 1) and strongly;
// the light blur's ratio to the strong one, in per mille, against a threshold mixes the
// background and foreground colours through two soft ramps whose widths come from the
// spread of the ratios below and above it. Alpha is left alone.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "filters/filter_captions.h"
#include "filters/sketch/photocopy_lanes.h"
#include "filters/filter_frame.h"
#include "filters/lane_forms.h"
#include "filters/scratch_bytes.h"
#include "image/cimage.h"
#include "image/ops/row_bands.h"
#include "image/ops/thread_pool.h"
#include "image/pixel_format.h"
#include "image/utility_color.h"
#include "filters/blur/tent_plane_blur.h"

namespace {

constexpr const char* kCaption = FilterCaption("PhotoCopy", CaptionAt::Operation);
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

}  // namespace

void photocopy::GreyRow(const PhotoForms& forms, const uint8_t* s, uint8_t* g, int32_t n, int32_t bpp) {
  int32_t x = forms.GreyRow(s, g, n, bpp);
  for (s += int64_t(x) * bpp; x < n; ++x, s += bpp) g[x] = uint8_t((s[2] + 2 * s[1] + s[0]) >> 2);
}

namespace {

void StoreNow(uint8_t* dst, const uint8_t* src, size_t n) { std::memcpy(dst, src, n); }

}  // namespace

photocopy::PhotoForms photocopy::PhotoFormsAt([[maybe_unused]] Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {GreyRowWide, StoreForLaterWide};
#endif
  return {NoLaneSteps<decltype(PhotoForms::GreyRow)>::Run, StoreNow};
}

namespace {

using photocopy::GreyRow;
using photocopy::PhotoForms;

// The grey level of every pixel of the box, row-major without padding.
ScratchBytes GreyPlane(const CImage& img, const platform::Rect& box, int32_t bpp, const PhotoForms& forms) {
  const int32_t w = box.Right - box.Left + 1, h = box.Bottom - box.Top + 1;
  ScratchBytes grey(size_t(w) * size_t(h));
  ForEachRowBand(h, int64_t(w) * (bpp + 1), [&](int32_t first, int32_t end) {
    for (int32_t y = first; y < end; ++y) {
      const uint8_t* s = img.Pointer() + int64_t(box.Top + y) * img.Stride() + int64_t(box.Left) * bpp;
      uint8_t* g = grey.data() + int64_t(y) * w;
      if (bpp == 1) {
        std::copy_n(s, w, g);
      } else {
        GreyRow(forms, s, g, w, bpp);
      }
    }
  });
  return grey;
}

// One of the two blurs of the grey plane, a row at a time: walked along with each band
// where its window is small beside the box, otherwise blurred whole beforehand.
class BlurredRows {
 public:
  BlurredRows(const ScratchBytes& grey, int32_t w, int32_t h, int32_t radius)
      : grey_(grey.data()), w_(w), h_(h), radius_(radius), bandRows_(Utility::PlaneBlurRows::BandRows(h, radius)) {
    if (bandRows_ != 0) return;
    whole_.Resize(grey.size());
    Utility::BlurGrayPlane({grey.data(), grey.size()}, {whole_.data(), whole_.size()}, w, w, h, radius);
  }
  // The rows a band should take for the walk; 0 for a plane blurred whole.
  int32_t BandRows() const { return bandRows_; }

  // The rows of one band from its first.
  class Band {
   public:
    Band(const BlurredRows& b, int32_t first) : whole_(b.bandRows_ == 0 ? b.whole_.data() : nullptr), w_(b.w_), y_(first) {
      if (whole_) return;
      walk_.emplace(b.grey_, b.w_, b.w_, b.h_, b.radius_, first);
      line_.resize(size_t(b.w_));
    }
    const uint8_t* Next() {
      if (whole_) return whole_ + int64_t(y_++) * w_;
      walk_->Next(line_.data());
      return line_.data();
    }

   private:
    const uint8_t* whole_;
    int64_t w_, y_;
    std::optional<Utility::PlaneBlurRows> walk_;
    std::vector<uint8_t> line_;
  };

 private:
  const uint8_t* grey_;
  int32_t w_, h_, radius_, bandRows_;
  ScratchBytes whole_;
};

// Pair counts, one set for each band running at once: a band takes one (a new one when
// none is free) and gives it back. The counts are whole numbers, so their totals do not
// depend on which band counted where; a set's counts stay below the box's pixel count,
// which fits 32 bits.
class PairCounts {
 public:
  static constexpr size_t kPairs = 65536;
  // A set is four tables, each taking every fourth pixel of a row: neighbours often have
  // the same pair, and one table would make each count wait for the last. The tables lie
  // apart by a stride that is no multiple of 4 KB, so their entries of one pair do not
  // look alike to the processor's store checks.
  static constexpr size_t kTables = 4, kTableStride = kPairs + 528;

  uint32_t* Take() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (free_.empty()) {
      sets_.emplace_back(std::make_unique<ScratchBytes>(kTables * kTableStride * sizeof(uint32_t)));
      ScratchBytes& set = *sets_.back();
      lock.unlock();
      // Cleared by the band that counts into it, from the pixel-block cache's pages.
      std::memset(set.data(), 0, set.size());
      return reinterpret_cast<uint32_t*>(set.data());
    }
    uint32_t* t = free_.back();
    free_.pop_back();
    return t;
  }
  void Give(uint32_t* t) {
    std::lock_guard<std::mutex> lock(mutex_);
    free_.push_back(t);
  }

  // Counts the n pairs of a row into a set.
  static void Count(const uint16_t* pair, int32_t n, uint32_t* set) {
    uint32_t* t1 = set + kTableStride;
    uint32_t* t2 = t1 + kTableStride;
    uint32_t* t3 = t2 + kTableStride;
    int32_t x = 0;
    for (; x + 4 <= n; x += 4) ++set[pair[x]], ++t1[pair[x + 1]], ++t2[pair[x + 2]], ++t3[pair[x + 3]];
    for (; x < n; ++x) ++set[pair[x]];
  }

  // The totals of all sets, in `bands` ranges of light blurs on the pool; fn(band, w0, w1)
  // follows in each band once the totals of its light blurs w0 .. w1 - 1 are in.
  template <class Fn>
  std::vector<int64_t> Totals(int32_t bands, Fn&& fn) const {
    std::vector<int64_t> totals(kPairs);
    ThreadPool::Run(bands, [&](int32_t band) {
      const int64_t w0 = 256 * int64_t(band) / bands, w1 = 256 * int64_t(band + 1) / bands;
      const size_t k0 = size_t(w0) << 8, n = size_t(w1 - w0) << 8;
      // Table by table, each a run of memory; every count and their total stay below
      // the box's pixel count, which fits 32 bits.
      thread_local std::vector<uint32_t> sum;
      sum.assign(n, 0);
      uint32_t* __restrict s = sum.data();
      for (const auto& set : sets_)
        for (size_t t = 0; t < kTables; ++t) {
          const uint32_t* __restrict c = reinterpret_cast<const uint32_t*>(set->data()) + t * kTableStride + k0;
          for (size_t i = 0; i < n; ++i) s[i] += c[i];
        }
      for (size_t i = 0; i < n; ++i) totals[k0 + i] = s[i];
      fn(band, w0, w1, totals);
    });
    return totals;
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<ScratchBytes>> sets_;
  std::vector<uint32_t*> free_;
};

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

// The ramps from the ratio counts of bands of light blurs, added: whole numbers, so the
// totals do not depend on the split.
Ramps RampWidths(std::vector<RatioCounts> bands, int64_t t) {
  RatioCounts all = std::move(bands[0]);
  for (size_t i = 1; i < bands.size(); ++i) {
    const RatioCounts& b = bands[i];
    all.J += b.J, all.K += b.K;
    for (size_t a = 0; a < size_t(kRatios); ++a) all.Low[a] += b.Low[a], all.High[a] += b.High[a];
  }
  Ramps r;
  const int64_t k0 = FirstFifth(all.Low, 0, 1000, all.J), l0 = FirstFifth(all.High, 1000, 2000, all.K);
  r.E = all.J == 0 ? 1000 : (k0 < 0 ? 0 : t - k0);
  r.F = l0 < 0 ? 0 : l0 - t;
  return r;
}

// The light (high byte) and strong (low byte) blurs of every box pixel as one pair, how
// many pixels have each pair (the ratios and the colours depend on the pair alone) and
// the ramps for the threshold. Bands of rows run on the pool, each blurring its rows
// and counting their pairs while they are in the cache.
struct Pairs {
  int32_t W = 0, H = 0;
  ScratchBytes Plane;  // 16-bit pairs, row-major
  std::vector<int64_t> Counts;
  Ramps Widths;
  uint16_t* Row(int32_t y) { return reinterpret_cast<uint16_t*>(Plane.data()) + int64_t(y) * W; }
  const uint16_t* Row(int32_t y) const { return reinterpret_cast<const uint16_t*>(Plane.data()) + int64_t(y) * W; }
};

Pairs BlurredPairs(const ScratchBytes& grey, int32_t w, int32_t h, int32_t radius, int64_t t,
                   const PhotoForms& forms) {
  Pairs p;
  p.W = w, p.H = h;
  p.Plane.Resize(size_t(w) * size_t(h) * 2);
  const BlurredRows light(grey, w, h, 1), strong(grey, w, h, radius);
  // The walks give the same rows from any first row and the counts are whole numbers, so
  // the split leaves the bytes alone.
  const EvenBands bands = EvenBandsOf(h, std::max({light.BandRows(), strong.BandRows(), RowsPerBand(int64_t(w) * 3)}));
  PairCounts counts;
  ThreadPool::Run(bands.Count, [&](int32_t band) {
    const int32_t first = bands.First(band), end = bands.End(band);
    BlurredRows::Band lightRows(light, first), strongRows(strong, first);
    uint32_t* set = counts.Take();
    std::vector<uint16_t> pair(static_cast<size_t>(w));
    for (int32_t y = first; y < end; ++y) {
      const uint8_t* l = lightRows.Next();
      const uint8_t* s = strongRows.Next();
      for (int32_t x = 0; x < w; ++x) pair[size_t(x)] = uint16_t(l[x] << 8 | s[x]);
      PairCounts::Count(pair.data(), w, set);
      forms.StoreForLater(reinterpret_cast<uint8_t*>(p.Row(y)), reinterpret_cast<const uint8_t*>(pair.data()),
                          size_t(w) * 2);
    }
    photocopy::StreamedRowsSeen();  // by the threads of the last pass
    counts.Give(set);
  });
  constexpr int32_t kBands = 8;
  std::vector<RatioCounts> ratios(kBands);
  p.Counts = counts.Totals(kBands, [&](int32_t band, int64_t w0, int64_t w1, const std::vector<int64_t>& totals) {
    ratios[size_t(band)] = CountRatios(totals, t, w0, w1);
  });
  p.Widths = RampWidths(std::move(ratios), t);
  return p;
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

// The inks of a row written into its n pixels; alpha stays.
void InkRow(const uint32_t* inks, const uint16_t* pair, int32_t n, int32_t bpp, uint8_t* px) {
  if (bpp == 1) {
    for (int32_t x = 0; x < n; ++x) px[x] = uint8_t(inks[pair[x]]);
  } else if (bpp == 3) {
    // Four bytes a pixel, the fourth overwritten by the next pixel; three for the last.
    int32_t x = 0;
    for (; x + 1 < n; ++x, px += 3) std::memcpy(px, &inks[pair[x]], 4);
    std::memcpy(px, &inks[pair[x]], 3);
  } else {
    for (int32_t x = 0; x < n; ++x, px += 4) {
      uint32_t v;
      std::memcpy(&v, px, 4);
      v = (v & 0xFF000000u) | inks[pair[x]];
      std::memcpy(px, &v, 4);
    }
  }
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
    const int32_t w = box.Right - box.Left + 1, h = box.Bottom - box.Top + 1;
    const PhotoForms forms = photocopy::PhotoFormsAt(Simd::Active());
    const Pairs pairs = BlurredPairs(GreyPlane(*this, box, bpp, forms), w, h, std::max(radius, 0), t, forms);
    const Ramps& ramps = pairs.Widths;
    const int32_t channels = bpp == 4 ? 3 : bpp;
    // The bytes of every pair that occurs, packed from the low byte up.
    std::vector<uint32_t> inks(65536, 0);
    ThreadPool::Run(256, [&](int32_t light) {
      for (int32_t pair = light << 8; pair < (light + 1) << 8; ++pair) {
        if (pairs.Counts[size_t(pair)] == 0) continue;
        uint32_t ink = 0;
        for (int32_t c = 0; c < channels; ++c)
          ink |= uint32_t(uint8_t(Ink(back[size_t(c)], fore[size_t(c)], pair >> 8, pair & 255, t, ramps))) << (8 * c);
        inks[size_t(pair)] = ink;
      }
    });
    ForEachWorkBoxBand(*this, box, int64_t(w) * bpp, 1,
                       [&](int32_t first, int32_t end, const std::vector<SelectedRow>& rows, const MaskReader& mask) {
                         auto row = [&](int32_t y, int32_t x0, int32_t, const uint8_t* m) {
                           uint8_t* px = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
                           const uint16_t* pair = pairs.Row(y - box.Top);
                           if (!m && bpp == 4) {  // in place, each pixel's alpha kept
                             InkRow(inks.data(), pair, w, bpp, px);
                             return;
                           }
                           thread_local std::vector<uint8_t> line;
                           line.resize(size_t(w) * size_t(bpp));
                           InkRow(inks.data(), pair, w, bpp, line.data());
                           if (m) {
                             BlendRowByMask(px, line.data(), m, w, bpp, channels);
                           } else {  // a whole row of 8 or 24 bits, made in the cache and stored past it
                             forms.StoreForLater(px, line.data(), line.size());
                           }
                         };
                         RunSelectedRows(mask, rows.data(), first, end, row);
                         photocopy::StreamedRowsSeen();  // by the caller
                       });
    return false;
  });
  return false;
}
