#pragma once
// The surface blur in wide lanes: the image goes in strips of columns, and down each
// strip every column keeps the histogram of its window's rows (one pixel in and one out
// a row). A row's window histogram is the sum of 2R + 1 of them; it is kept in chunks of
// 16 bins, and a chunk is brought up to the current column only when a centre value
// needs it, so a step costs the chunks that can weigh, not all 256 bins. The weights of
// the bins around the centre then sum as two dot products of 16-bit lanes: Sw = sum
// n w and D = sum n w (g - c), so Sv = c Sw + D. Counts and products stay within 16 and
// 32 bits for the radii and thresholds Prepare accepts; the bytes are those of the
// plain histogram walk.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "filters/blur/blur_lanes.h"
#include "filters/blur/window_histogram.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"

namespace SurfaceLanes {

// The weights by offset j = g - c + reach of a bin from the centre value, as 16-bit lanes
// (zero beyond the span, so a chunk of 16 bins reads its weights at any offset).
struct Weights {
  static constexpr int32_t kLead = 16;  // zeros before offset 0, for chunks that start below the span
  std::array<int16_t, kLead + 512 + 16> W{}, WK{};  // weight, weight times (g - c)
  int32_t Reach = 0;
};

// None when the counts of a window of radius r or the weighted differences would leave
// 16 bits (the pair sums of the dot products then stay inside 32).
inline bool Prepare(const std::array<int64_t, 256>& of, int32_t reach, int32_t r, Weights& lw) {
  if (r > 90) return false;  // (2 x 90 + 1)^2 = 32761 counts at most
  lw.Reach = reach;
  for (int32_t j = 0; j <= 2 * reach; ++j) {
    const int64_t k = j - reach, wk = of[size_t(std::abs(k))] * k;
    if (wk > 32767 || wk < -32767) return false;
    lw.W[size_t(j + Weights::kLead)] = int16_t(of[size_t(std::abs(k))]);
    lw.WK[size_t(j + Weights::kLead)] = int16_t(wk);
  }
  return true;
}

#ifdef TL_HAVE_LANES

constexpr int32_t kStripColumns = 256;
constexpr int32_t kUnsynced = INT32_MIN;

// Memory a strip reuses from strip to strip on its thread: its pages stay mapped.
struct StripMemory {
  std::vector<uint16_t> Columns;
  std::vector<uint8_t> Out, Mask;
};

// One strip of columns x0 .. x1. The column histograms run from column x0 - R - 1 to
// x1 + R; those outside the image, and the first (which no window of the strip holds),
// stay empty, so a window step reads its entering and leaving columns without a test.
template <int kChannels>
class Strip {
 public:
  static constexpr int64_t kColumn = int64_t(kChannels) * 256;  // counts a column holds

  Strip(StripMemory& memory, const WindowHistogram::Source& src, int32_t w, int32_t h, int32_t r, const Weights& lw,
        int32_t x0, int32_t x1)
      : memory_(memory), src_(src), h_(h), r_(r), lw_(lw), x0_(x0), x1_(x1), base_(x0 - r - 1),
        first_(std::max(x0 - r, 0)), last_(std::min(x1 + r, w - 1)) {
    memory.Columns.assign(size_t(x1 - x0 + 2 + 2 * r) * size_t(kColumn), 0);
    std::memset(kernel_, 0, sizeof kernel_);
  }

  // The column histograms of row y's window, from those of row y - 1 unless y is the first.
  void MoveTo(int32_t y, bool first) {
    if (first) {
      for (int32_t k = std::max(y - r_, 0); k <= std::min(y + r_, h_ - 1); ++k) Move(nullptr, src_.At(first_, k));
    } else {
      const int32_t leave = y - r_ - 1, enter = y + r_;
      Move(leave >= 0 ? src_.At(first_, leave) : nullptr, enter < h_ ? src_.At(first_, enter) : nullptr);
    }
    for (Chunks& c : chunks_) c.Lo = 0, c.Hi = -1, c.At.fill(kUnsynced);
  }

  // The results of row y's pixels x0 .. x1 into out (kBpp bytes a pixel, a spare byte after).
  template <int kBpp>
  TL_LANES256 void Row(int32_t y, uint8_t* out) {
    const uint8_t* px = src_.At(x0_, y);
    const int32_t bpp = src_.Bpp, reach = lw_.Reach;
    // The weights of bin 16 k for centre value v sit at 16 k - v from these.
    const int16_t* weight = lw_.W.data() + Weights::kLead + reach;
    const int16_t* weightK = lw_.WK.data() + Weights::kLead + reach;
    const uint16_t* enter = Column(x0_ + r_);
    const uint16_t* leave = Column(x0_ - r_ - 1);
    for (int32_t x = x0_, end = x1_; x <= end; ++x, px += bpp, out += kBpp, enter += kColumn, leave += kColumn) {
      __m256i w[kChannels], d[kChannels];
#pragma GCC unroll 3
      for (int c = 0; c < kChannels; ++c) Weigh(c, x, px[c], reach, weight, weightK, enter, leave, w[c], d[c]);
      // The totals of every channel at once: pairs, then quads, then the two halves,
      // giving Sw and D side by side.
      if constexpr (kChannels == 3) {
        const __m256i u0 = _mm256_hadd_epi32(_mm256_hadd_epi32(w[0], d[0]), _mm256_hadd_epi32(w[1], d[1]));
        const __m256i t2 = _mm256_hadd_epi32(w[2], d[2]);
        const __m256i u1 = _mm256_hadd_epi32(t2, t2);
        const __m128 a = _mm_castsi128_ps(_mm_add_epi32(_mm256_castsi256_si128(u0), _mm256_extracti128_si256(u0, 1)));
        const __m128 b = _mm_castsi128_ps(_mm_add_epi32(_mm256_castsi256_si128(u1), _mm256_extracti128_si256(u1, 1)));
        const __m256d sw = _mm256_cvtepi32_pd(_mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))));
        const __m256d dv = _mm256_cvtepi32_pd(_mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))));
        const __m256d centre = _mm256_cvtepi32_pd(_mm_setr_epi32(px[0], px[1], px[2], px[2]));
        // Sv = c Sw + D and Sw lie far below 2^53, so the product, the sum and the
        // truncated quotient are those of the integers.
        const __m128i q = _mm256_cvttpd_epi32(_mm256_div_pd(_mm256_add_pd(_mm256_mul_pd(centre, sw), dv), sw));
        const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packus_epi32(q, q), q));
        std::memcpy(out, &bytes, 3);
      } else {
        __m256i t = _mm256_hadd_epi32(w[0], d[0]);
        t = _mm256_hadd_epi32(t, t);
        const __m128i s = _mm_add_epi32(_mm256_castsi256_si128(t), _mm256_extracti128_si256(t, 1));
        const int64_t totalW = _mm_cvtsi128_si32(s), totalD = _mm_extract_epi32(s, 1);
        out[0] = uint8_t((int64_t(px[0]) * totalW + totalD) / totalW);
      }
    }
  }

 private:
  // Per channel, the chunks of the window histogram brought to the previous column
  // (Lo .. Hi) and, for the others, the column each was last brought to.
  struct Chunks {
    int32_t Lo = 0, Hi = -1;
    std::array<int32_t, 16> At;
  };

  // The weighted sums of channel c at column x around centre value v (the centre itself
  // weighs 255, so Sw > 0): each chunk that can weigh against the weights at its offset
  // from the centre, brought up to date first. The chunk stores may alias anything, so
  // what the loop reads besides them comes in as values.
  TL_LANES256 __attribute__((always_inline)) void Weigh(int c, int32_t x, int32_t v, int32_t reach,
                                                          const int16_t* weight, const int16_t* weightK,
                                                          const uint16_t* enter, const uint16_t* leave, __m256i& w,
                                                          __m256i& d) {
    const int32_t first = std::max(v - reach, 0) >> 4, last = std::min(v + reach, 255) >> 4;
    Chunks& s = chunks_[c];
    const int32_t lo = s.Lo, hi = s.Hi;
    uint16_t* kernel = kernel_[c];
    const uint16_t* in = enter + c * 256;
    const uint16_t* out = leave + c * 256;
    __m256i sw = _mm256_setzero_si256(), sd = _mm256_setzero_si256();
    if (first >= lo && last <= hi) {  // every chunk one step on: the usual case
      for (int32_t b = 16 * first; b <= 16 * last; b += 16) {
        __m256i* chunk = reinterpret_cast<__m256i*>(kernel + b);
        const __m256i n = _mm256_sub_epi16(_mm256_add_epi16(_mm256_load_si256(chunk), Bins(in + b)), Bins(out + b));
        _mm256_store_si256(chunk, n);
        sw = _mm256_add_epi32(sw, _mm256_madd_epi16(n, Bins(weight + (b - v))));
        sd = _mm256_add_epi32(sd, _mm256_madd_epi16(n, Bins(weightK + (b - v))));
      }
    } else {
      for (int32_t k = first; k <= last; ++k) {
        const int32_t b = 16 * k;
        __m256i* chunk = reinterpret_cast<__m256i*>(kernel + b);
        const __m256i n =
            k >= lo && k <= hi
                ? _mm256_sub_epi16(_mm256_add_epi16(_mm256_load_si256(chunk), Bins(in + b)), Bins(out + b))
                : Catch(c, k, x, s.At[size_t(k)]);
        _mm256_store_si256(chunk, n);
        sw = _mm256_add_epi32(sw, _mm256_madd_epi16(n, Bins(weight + (b - v))));
        sd = _mm256_add_epi32(sd, _mm256_madd_epi16(n, Bins(weightK + (b - v))));
      }
    }
    if (first != lo || last != hi) {
      // The chunks left behind keep the column they were brought to.
      for (int32_t k = lo; k < std::min(first, hi + 1); ++k) s.At[size_t(k)] = x - 1;
      for (int32_t k = std::max(last + 1, lo); k <= hi; ++k) s.At[size_t(k)] = x - 1;
      s.Lo = first, s.Hi = last;
    }
    w = sw, d = sd;
  }

  uint16_t* Column(int32_t x) { return memory_.Columns.data() + int64_t(x - base_) * kColumn; }
  // One row of the strip's columns left (the pixels at `out`) and entered (at `in`).
  void Move(const uint8_t* out, const uint8_t* in) {
    uint16_t* col = Column(first_);
    const int32_t bpp = src_.Bpp;
    for (int32_t x = first_, end = last_; x <= end; ++x, col += kColumn) {
      for (int c = 0; c < kChannels; ++c) {
        if (out) --col[c * 256 + out[c]];
        if (in) ++col[c * 256 + in[c]];
      }
      if (out) out += bpp;
      if (in) in += bpp;
    }
  }
  TL_LANES256 static __m256i Bins(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }

  // Chunk k of channel c's window histogram brought to column x from column `at` (or
  // summed afresh when that is nearer or it was not yet made on this row).
  TL_LANES256 __m256i Catch(int c, int32_t k, int32_t x, int32_t at) {
    const int64_t bin = c * 256 + 16 * k;
    __m256i sum;
    if (at == kUnsynced || int64_t(x - at) * 2 > 2 * int64_t(r_) + 1) {
      sum = _mm256_setzero_si256();
      for (int32_t col = x - r_; col <= x + r_; ++col) sum = _mm256_add_epi16(sum, Bins(Column(col) + bin));
      return sum;
    }
    sum = _mm256_load_si256(reinterpret_cast<const __m256i*>(kernel_[c] + 16 * k));
    for (int32_t t = at + 1; t <= x; ++t)
      sum = _mm256_sub_epi16(_mm256_add_epi16(sum, Bins(Column(t + r_) + bin)), Bins(Column(t - r_ - 1) + bin));
    return sum;
  }

  StripMemory& memory_;
  const WindowHistogram::Source& src_;
  int32_t h_, r_;
  const Weights& lw_;
  int32_t x0_, x1_, base_, first_, last_;
  alignas(32) uint16_t kernel_[kChannels][256];
  std::array<Chunks, kChannels> chunks_;
};

// The blur of the work box: strips of columns on the pool, each down the box's rows,
// every row blended by the mask.
template <int kBpp, int kChannels>
void Blur(CImage& img, const WindowHistogram::Source& src, int32_t r, const Weights& lw) {
  const platform::Rect box = WorkBoxOf(img);
  const MaskReader mask = MaskReader::Of(img);
  const int32_t strips = (box.Right - box.Left + kStripColumns) / kStripColumns;
  ThreadPool::Run(strips, [&](int32_t i) {
    const int32_t x0 = box.Left + i * kStripColumns, x1 = std::min(x0 + kStripColumns - 1, box.Right);
    const int32_t n = x1 - x0 + 1;
    thread_local StripMemory memory;
    auto strip = std::make_unique<Strip<kChannels>>(memory, src, img.Width(), img.Height(), r, lw, x0, x1);
    std::vector<uint8_t>& out = memory.Out;
    std::vector<uint8_t>& maskRow = memory.Mask;
    out.resize(size_t(n) * kBpp + 4);
    maskRow.resize(size_t(n));
    for (int32_t y = box.Top; y <= box.Bottom; ++y) {
      strip->MoveTo(y, y == box.Top);
      uint8_t* dst = img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * kBpp;
      strip->template Row<kBpp>(y, out.data());
      const uint8_t* m = nullptr;
      if (!mask.UseDefault) {
        m = mask.DirectRow(y, x0, x1);
        if (!m) mask.Row(y, x0, x1, maskRow.data()), m = maskRow.data();
      }
      BlendRowByMask(dst, out.data(), m, n, kBpp, kChannels);
    }
  });
}

#endif

// The wide blur of pictures of kBpp bytes a pixel that runs at one level; none where no
// wide lanes run, and the plain histogram walk serves. Picked once when an operation
// starts, by SurfaceFormsAt(Simd::Active()).
template <int kBpp, int kChannels>
struct SurfaceForms {
  void (*Blur)(CImage& img, const WindowHistogram::Source& src, int32_t r, const Weights& lw) = nullptr;
};
template <int kBpp, int kChannels>
SurfaceForms<kBpp, kChannels> SurfaceFormsAt([[maybe_unused]] Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {Blur<kBpp, kChannels>};
#endif
  return {};
}

}  // namespace SurfaceLanes
