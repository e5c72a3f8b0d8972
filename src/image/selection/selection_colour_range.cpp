// Colour range: a mask built from how near each pixel's colour lies to a sampled
// colour (in RGB or L*a*b*), or how strongly it belongs to one of six colour families.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "base/pixel_math.h"
#include "image/ops/row_bands.h"
#include "image/selection/selection_codes.h"
#include "image/selection/selection_protocol.h"
#include "image/utility_color.h"
#include "platform/region_paint.h"

using namespace SelectionSteps;

namespace {

// The tolerance curve over channel differences: 255 at 0, about half at T / 2, 0 from
// T on. Differences of -255 ... 255 come from a table; wider ones (L*a*b* channels can
// differ by more) from the same formula.
class ToleranceCurve {
 public:
  explicit ToleranceCurve(int32_t t) : t_(t), half_(RoundHalfEven(t / 2.0)), denom_(int64_t(t) * t + 1) {
    for (int32_t d = -255; d <= 255; ++d) table_[size_t(d + 255)] = Value(d);
  }
  uint8_t operator()(int32_t d) const { return d >= -255 && d <= 255 ? table_[size_t(d + 255)] : Value(d); }

 private:
  uint8_t Value(int32_t d) const {
    const int64_t a = std::abs(int64_t(d));
    // Products in 128 bits: T^2 x 255 overflows 64 bits for the widest tolerances.
    __extension__ using Wide = __int128;
    if (a < half_) return uint8_t(Wide(denom_ - 2 * a * a) * 255 / denom_);
    if (a < t_) return uint8_t(Wide(2) * (a - t_) * (a - t_) * 255 / denom_);
    return 0;
  }
  int64_t t_, half_, denom_;
  std::array<uint8_t, 511> table_{};
};

// The pixel's luma, rounded, the brightness the highlight, midtone and shadow rows
// measure. The channel products come from tables and are added in the formula's order,
// so the sum is the formula's to the last bit.
class Luma {
 public:
  Luma() {
    for (int32_t v = 0; v < 256; ++v) r_[v] = 0.299 * v, g_[v] = 0.587 * v, b_[v] = 0.114 * v;
  }
  int32_t operator()(int32_t r, int32_t g, int32_t b) const {
    return int32_t(RoundHalfEvenSmall(r_[r] + g_[g] + b_[b]));
  }

 private:
  double r_[256], g_[256], b_[256];
};

// The luma each band is centred on.
int32_t BandCentre(int32_t kind) {
  return kind == ColorRangeKind::Highlights ? 255 : kind == ColorRangeKind::Midtones ? 128 : 0;
}

// The L*a*b* row's weight of a colour, the fixed-point conversion's steps read from
// tables: its curve depends only on S / 1024 and on which side of 2312 S lies, L* and
// so its weight only on that of Y, and a* and b* only on the differences of two curves.
class LabWeights {
 public:
  LabWeights(const ToleranceCurve& curve, int32_t l0, int32_t a0, int32_t b0) {
    for (int32_t k = 0; k < kKeys; ++k) {
      // A sum S with this key: S / 1024 = k above 2312, k - 256 at or below it.
      const int32_t s = k < 256 ? std::max(k * 1024, 2313) : (k - 256) * 1024;
      curve_[size_t(k)] = Utility::LabFastCurve(s);
      const int32_t dl = Utility::LabFastLightness(s, curve_[size_t(k)]) - l0;
      light_[size_t(k)] = curve(RoundHalfEven(2.55 * dl));
    }
    const auto [lo, hi] = std::minmax_element(curve_.begin(), curve_.end());
    least_ = *lo - *hi;
    const int32_t span = 2 * (*hi - *lo) + 1;
    a_.resize(size_t(span));
    b_.resize(size_t(span));
    for (int32_t d = 0; d < span; ++d) {
      a_[size_t(d)] = curve(Utility::LabFastA(d + least_, 0) - a0);
      b_[size_t(d)] = curve(Utility::LabFastB(d + least_, 0) - b0);
    }
  }
  uint8_t operator()(int32_t r, int32_t g, int32_t b) const {
    const int32_t ky = Key(218 * r + 732 * g + 74 * b);
    const int32_t fx = curve_[size_t(Key(444 * r + 385 * g + 195 * b))], fy = curve_[size_t(ky)],
                  fz = curve_[size_t(Key(18 * r + 112 * g + 894 * b))];
    return std::min({light_[size_t(ky)], a_[size_t(fx - fy - least_)], b_[size_t(fy - fz - least_)]});
  }

 private:
  // Keys 0..255 for sums above 2312, 256..258 for the linear segment.
  static constexpr int32_t kKeys = 259;
  static int32_t Key(int32_t s) { return s > 2312 ? s >> 10 : 256 + (s >> 10); }
  std::array<int32_t, kKeys> curve_{};
  std::array<uint8_t, kKeys> light_{};
  int32_t least_ = 0;
  std::vector<uint8_t> a_, b_;
};

// The weight of a pixel in a colour family, or 0 when it fails the family's condition.
uint8_t FamilyWeight(int32_t kind, int32_t r, int32_t g, int32_t b) {
  double lead, amount;
  switch (kind) {
    case ColorRangeKind::Reds:
      if (r < g || r < b) return 0;
      lead = r, amount = r - std::max(g, b);
      break;
    case ColorRangeKind::Yellows:
      if (r < b || g < b) return 0;
      lead = std::max(r, g), amount = std::min(r, g) - b;
      break;
    case ColorRangeKind::Greens:
      if (g < r || g < b) return 0;
      lead = g, amount = g - std::max(r, b);
      break;
    case ColorRangeKind::Cyans:
      if (g < r || b < r) return 0;
      lead = std::max(g, b), amount = std::min(g, b) - r;
      break;
    case ColorRangeKind::Blues:
      if (b < r || b < g) return 0;
      lead = b, amount = b - std::max(r, g);
      break;
    case ColorRangeKind::Magentas:
      if (r < g || b < g) return 0;
      lead = std::max(r, b), amount = std::min(r, b) - g;
      break;
    default: return 0;
  }
  return ClampToByte((2.0 - lead / 255.0) * amount);
}

// Runs of equal colours are common, so a pixel like the one before reuses its result.
// Every pixel depends on itself alone, so the rows go to the pool in bands.
template <class PixelRule>
void ForEachPixel(CSelection& sel, const CImage& img, int32_t bytes, const PixelRule& rule) {
  const int32_t w = std::min(sel.Width(), img.Width()), h = std::min(sel.Height(), img.Height());
  ForEachRowBand(h, img.Stride(), [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) {
      uint8_t* m = MaskRow(sel, y);
      const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride();
      uint32_t lastKey = 0xFFFFFFFFu;
      uint8_t last = 0;
      for (int32_t x = 0; x < w; ++x, p += bytes) {
        const uint32_t key = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
        if (key != lastKey) {
          lastKey = key;
          last = rule(p[2], p[1], p[0]);
        }
        m[x] = last;
      }
      // The rest of the row (past a narrower image, and the padding) holds nothing.
      std::memset(m + w, 0, size_t(sel.Stride() - w));
    }
  });
}

}  // namespace

void CSelection::ColorRange(const CImage& img, int32_t selected, int32_t torlance, int32_t pickX, int32_t pickY,
                            bool invert, bool preview) {
  const int32_t format = img.PixelFormat();
  if (!Pointer() || !img.Pointer() || (format != PixelFormat24bppRGB && format != PixelFormat32bppARGB)) return;
  const int32_t bytes = format == PixelFormat24bppRGB ? 3 : 4;
  RaiseBeforeSelectionChanged();
  // A sample point off the image is taken at the nearest edge pixel.
  const int32_t sx = std::clamp(pickX, 0, img.Width() - 1), sy = std::clamp(pickY, 0, img.Height() - 1);
  const uint8_t* sample = img.Pointer() + int64_t(sy) * img.Stride() + int64_t(sx) * bytes;
  const int32_t b0 = sample[0], g0 = sample[1], r0 = sample[2];
  SetLeft(0);
  SetTop(0);
  // The walk below writes every row the image covers; only rows below it need clearing.
  if (Height() > img.Height()) {
    const int64_t rows = Height() - img.Height();
    std::memset(MaskRow(*this, img.Height()), 0, size_t(Stride()) * size_t(rows));
  }
  const ToleranceCurve curve(torlance);
  if (selected == ColorRangeKind::SampledRgb) {
    ForEachPixel(*this, img, bytes, [&](int32_t r, int32_t g, int32_t b) {
      return std::min({curve(r - r0), curve(g - g0), curve(b - b0)});
    });
  } else if (selected == ColorRangeKind::SampledLab) {
    int32_t l0 = 0, a0 = 0, bb0 = 0;
    Utility::RgbToLabFast(uint8_t(r0), uint8_t(g0), uint8_t(b0), l0, a0, bb0);
    const LabWeights weights(curve, l0, a0, bb0);
    ForEachPixel(*this, img, bytes, [&](int32_t r, int32_t g, int32_t b) { return weights(r, g, b); });
  } else if (selected >= ColorRangeKind::Reds && selected <= ColorRangeKind::Magentas) {
    ForEachPixel(*this, img, bytes,
                 [&](int32_t r, int32_t g, int32_t b) { return FamilyWeight(selected, r, g, b); });
  } else if (selected >= ColorRangeKind::Highlights && selected <= ColorRangeKind::Shadows) {
    // A band of brightness under the sampled rows' curve at a fixed, wide tolerance.
    const ToleranceCurve band(128);
    const int32_t centre = BandCentre(selected);
    const Luma luma;
    ForEachPixel(*this, img, bytes, [&](int32_t r, int32_t g, int32_t b) { return band(luma(r, g, b) - centre); });
  } else {
    FillMask(*this, 0);  // a separator row selects nothing
  }
  if (invert) platform::InvertRect(*Hdc(), {0, 0, Width(), Height()});
  StoreUseDefaultSetting(*this, false);
  if (preview) {
    // A preview (no check) is shown as its mask alone: the outline region, costly on a
    // speckled mask, is left to a real change, and its region is not to be read.
    RaiseSelectionChanged();
    return;
  }
  FinishChange(*this, true);
}
