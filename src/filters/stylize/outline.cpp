// Outline: for every pixel and channel, 255 minus the spread of the values of the square
// window around it between a low and a high percentile. Histograms of the window slide
// along each row (one column leaves, one enters) and are rebuilt at every row's start.
// Every pixel of the selection's bounding box is computed; alpha is outlined too. Where
// wide lanes run, windows up to 15 x 15 are counted lane by lane instead.
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/pixel_math.h"
#include "filters/filter_captions.h"
#include "filters/filter_frame.h"
#include "filters/stylize/outline_spread.h"
#include "filters/window_rank_rows.h"
#include "image/cimage.h"

OutlinePercentiles OutlinePercentilesOf(int64_t count, int32_t intensity) {
  return {RoundHalfEven64((100.0 - intensity) * double(count) / 200.0),
          RoundHalfEven64((100.0 + intensity) * double(count) / 200.0)};
}

int32_t OutlineValue(const int32_t* hist, const OutlinePercentiles& p) {
  int32_t b = 0;
  while (b < 255 && hist[b] == 0) ++b;
  int64_t s = 0;
  while (b < 255 && s < p.Low) s += hist[b++];
  int32_t a = b;
  while (a < 255 && s < p.High) s += hist[a++];
  return 255 - (a - b);
}

namespace {

constexpr int32_t kGroups = 256 / kOutlineGroupBins;

#if defined(__SSE2__)
// The running sums of 16 counts, `carry` added, as four vectors.
inline void RunningSums16(const int32_t* v, int32_t carry, __m128i out[4]) {
  __m128i c = _mm_set1_epi32(carry);
  for (int i = 0; i < 4; ++i) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 4 * i));
    x = _mm_add_epi32(x, _mm_slli_si128(x, 4));
    x = _mm_add_epi32(x, _mm_slli_si128(x, 8));
    out[i] = _mm_add_epi32(x, c);
    c = _mm_shuffle_epi32(out[i], 0xFF);
  }
}

// How many of 16 rising sums lie below t: the index of the first that reaches it.
inline int32_t CountBelow(const __m128i sums[4], int32_t t) {
  // Each comparison gives -1 in the lanes below t.
  const __m128i tt = _mm_set1_epi32(t);
  __m128i n = _mm_add_epi32(_mm_cmplt_epi32(sums[0], tt), _mm_cmplt_epi32(sums[1], tt));
  n = _mm_add_epi32(n, _mm_add_epi32(_mm_cmplt_epi32(sums[2], tt), _mm_cmplt_epi32(sums[3], tt)));
  n = _mm_add_epi32(n, _mm_shuffle_epi32(n, 0x4E));
  n = _mm_add_epi32(n, _mm_shuffle_epi32(n, 0xB1));
  return -_mm_cvtsi128_si32(n);
}
#endif

}  // namespace

int32_t OutlineValueByGroups(const int32_t* hist, const int32_t* groups, const OutlinePercentiles& p) {
  // The walk above stops where the count of the bins before it first reaches a
  // threshold: 1 for the first filled bin, then Low and High. reach(t) is the bin at
  // which the count through it first reaches t (t >= 1), or 256: the group from the
  // groups' running sums, then the bin from the running sums inside that group.
#if defined(__SSE2__)
  __m128i groupSums[4];
  RunningSums16(groups, 0, groupSums);
  alignas(16) int32_t through[kGroups];
  for (int i = 0; i < 4; ++i) _mm_store_si128(reinterpret_cast<__m128i*>(through + 4 * i), groupSums[i]);
  auto reach = [&](int64_t t64) {
    const int32_t t = int32_t(std::min<int64_t>(t64, INT32_MAX));
    const int32_t g = CountBelow(groupSums, t);
    if (g == kGroups) return 256;
    __m128i binSums[4];
    RunningSums16(hist + g * kOutlineGroupBins, g == 0 ? 0 : through[g - 1], binSums);
    return g * kOutlineGroupBins + CountBelow(binSums, t);
  };
#else
  auto reach = [&](int64_t t) {
    int32_t g = 0;
    int64_t before = 0;
    while (g < kGroups && before + groups[g] < t) before += groups[g++];
    if (g == kGroups) return 256;
    int32_t j = g * kOutlineGroupBins;
    for (int64_t s = before + hist[j]; s < t; s += hist[++j]) {
    }
    return j;
  };
#endif
  const int32_t first = std::min(reach(1), 255);
  const int32_t b = p.Low > 0 ? std::min(reach(p.Low) + 1, 255) : first;
  const int32_t a = p.High > std::max<int64_t>(p.Low, 0) ? std::max(b, std::min(reach(p.High) + 1, 255)) : b;
  return 255 - (a - b);
}

namespace {

struct Window {
  int32_t Hist[4][256];
  int32_t Groups[4][256 / kOutlineGroupBins];
  int64_t Count = 0;
};

// Adds (step 1) or removes (step -1) the pixels of column x, rows y0..y1, of the copy.
void AddColumn(Window& win, const uint8_t* copy, int64_t stride, int32_t bpp, int32_t x, int32_t y0, int32_t y1,
               int32_t step) {
  const uint8_t* p = copy + int64_t(y0) * stride + int64_t(x) * bpp;
  for (int32_t y = y0; y <= y1; ++y, p += stride)
    for (int32_t c = 0; c < bpp; ++c) {
      win.Hist[c][p[c]] += step;
      win.Groups[c][p[c] / kOutlineGroupBins] += step;
    }
  win.Count += int64_t(step) * (int64_t(y1) - y0 + 1);
}

// The spread's ends from the window's smallest value and its values of the two ranks
// (the level at which the count through it first reaches the rank, 256 past the count),
// as OutlineValue's walk finds them.
inline uint8_t SpreadOf(int32_t smallest, int32_t atLow, int32_t atHigh, const OutlinePercentiles& p) {
  const int32_t b = p.Low > 0 ? std::min(atLow + 1, 255) : smallest;
  const int32_t a = p.High > std::max<int64_t>(p.Low, 0) ? std::max(b, std::min(atHigh + 1, 255)) : b;
  return uint8_t(255 - (a - b));
}

void CountedOutline(CImage& img, const SourceCopy& src, const platform::Rect& box, int32_t bpp, int32_t r,
                    int32_t intensity, const windowrank::RankForms& forms) {
  const int32_t w = img.Width(), h = img.Height();
  auto rankOf = [](int64_t t) { return int32_t(std::clamp<int64_t>(t, 0, 256)); };
  windowrank::ForEachRankedRow(
      img, src, box, bpp, r, bpp,
      [&](const windowrank::Window& win, int64_t lanes, uint8_t* out, int32_t, int32_t, std::vector<uint8_t>& ranked) {
        const OutlinePercentiles p = OutlinePercentilesOf(win.Samples(), intensity);
        ranked.resize(size_t(3 * lanes));
        uint8_t* smallest = ranked.data();
        uint8_t* atLow = smallest + lanes;
        uint8_t* atHigh = atLow + lanes;
        forms.Minimum(win, 0, lanes, smallest);
        // A rank past the window's samples reaches no level: 255 here, 256 in the walk,
        // which the ends clamp alike.
        if (p.Low > 0) forms.ValueAtRank(win, 0, lanes, rankOf(p.Low), atLow);
        if (p.High > std::max<int64_t>(p.Low, 0)) forms.ValueAtRank(win, 0, lanes, rankOf(p.High), atHigh);
        for (int64_t i = 0; i < lanes; ++i) out[i] = SpreadOf(smallest[i], atLow[i], atHigh[i], p);
      },
      [&](int32_t x, int32_t y, uint8_t* out) {
        uint8_t v[windowrank::kMostSamples];
        for (int32_t c = 0; c < bpp; ++c) {
          const int32_t n = windowrank::ClippedWindow(src, w, h, x, y, r, c, v);
          std::sort(v, v + n);
          const OutlinePercentiles p = OutlinePercentilesOf(n, intensity);
          auto reach = [&](int64_t t) { return t >= 1 && t <= n ? int32_t(v[t - 1]) : 256; };
          out[c] = SpreadOf(v[0], reach(p.Low), reach(p.High), p);
        }
      });
}

}  // namespace

bool CImage::OutLine(int32_t thickness, int32_t intensity) {
  return RunFilter(*this, FilterCaption("OutLine", CaptionAt::Operation), [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    if (bpp == 0) return true;
    const platform::Rect box = WorkBoxOf(*this);
    if (box.Left > box.Right) return true;
    const int32_t w = Width(), h = Height();
    const int64_t stride = Stride();
    // A negative radius counts as none: the window is the pixel itself.
    const int64_t t = std::max(thickness, 0);
    const windowrank::RankForms forms = windowrank::RankFormsAt(Simd::Active());
    if (windowrank::LanesServe(forms, thickness)) {
      CountedOutline(*this, SourceCopy::Plain(*this), box, bpp, thickness, intensity, forms);
      return true;
    }
    ScratchBytes copy;
    copy.Assign(Pointer(), Pointer() + stride * h);
    const int32_t count = box.Right - box.Left + 1;
    ForEachWorkBoxBand(*this, box, int64_t(count) * bpp * (2 * std::min<int64_t>(t, h) + 1), 1,
                       [&](int32_t first, int32_t end, const std::vector<SelectedRow>& rows, const MaskReader& mask) {
      std::vector<uint8_t> result(size_t(count) * size_t(bpp));
      Window win;
      auto row = [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* m) {
        const int32_t y0 = int32_t(std::max<int64_t>(y - t, 0)), y1 = int32_t(std::min<int64_t>(y + t, h - 1));
        std::memset(win.Hist, 0, sizeof win.Hist);
        std::memset(win.Groups, 0, sizeof win.Groups);
        win.Count = 0;
        const int32_t c0 = int32_t(std::max<int64_t>(x0 - t, 0)), c1 = int32_t(std::min<int64_t>(x0 + t, w - 1));
        for (int32_t x = c0; x <= c1; ++x) AddColumn(win, copy.data(), stride, bpp, x, y0, y1, 1);
        int64_t seen = -1;
        OutlinePercentiles pct;
        for (int32_t x = x0; x <= x1; ++x) {
          if (x > x0) {
            if (x - t - 1 >= 0) AddColumn(win, copy.data(), stride, bpp, int32_t(x - t - 1), y0, y1, -1);
            if (x + t < w) AddColumn(win, copy.data(), stride, bpp, int32_t(x + t), y0, y1, 1);
          }
          if (win.Count != seen) {
            pct = OutlinePercentilesOf(win.Count, intensity);
            seen = win.Count;
          }
          uint8_t* out = result.data() + size_t(x - x0) * bpp;
          for (int32_t c = 0; c < bpp; ++c) out[c] = uint8_t(OutlineValueByGroups(win.Hist[c], win.Groups[c], pct));
        }
        BlendRowByMask(Pointer() + int64_t(y) * stride + int64_t(x0) * bpp, result.data(), m, x1 - x0 + 1, bpp, bpp);
      };
      RunSelectedRows(mask, rows.data(), first, end, row);
    });
    return true;
  });
}
