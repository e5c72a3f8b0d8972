#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

#include "base/pixel_math.h"
#include "filters/analysis/canny_edge_rows.h"
#include "filters/analysis/canny_edge_trace.h"
#include "filters/blur/tent_plane_blur.h"
#include "filters/filter_captions.h"
#include "filters/edge_frame.h"
#include "filters/scratch_bytes.h"
#include "image/ops/operation_frame.h"
#include "image/ops/row_bands.h"
#include "image/ops/thread_pool.h"

// The Canny edge tracer on an 8-bit grey image: triangle smoothing, central
// differences and their rounded lengths, non-maximum suppression interpolated along the
// gradient, a high threshold from the histogram of the survivors, a low one as a share
// of it, and hysteresis from every strong pixel (canny_edge_trace.cpp).
//
// Everything up to the histogram runs in bands of rows, each smoothing its rows (and the
// two beyond either end it needs) into a few rows of its own, so the smoothed plane is
// never stored; what a band leaves is the magnitude of each surviving candidate (0 for
// the others) and its share of the histogram.

namespace {

constexpr const char* kCaption = FilterCaption("Canny", CaptionAt::Operation);

using Histogram = std::array<int64_t, canny::kMaxMagnitude + 1>;

// The working memory beside the image, taken before the work starts: the candidates'
// magnitudes laid out like the pixels, and the trace's.
struct CannyWork {
  ScratchBytes Candidates;  // h x stride 16-bit entries
  ScratchBytes Trace;

  bool Allocate(int32_t w, int32_t h, ptrdiff_t stride) {
    try {
      Candidates.Resize(size_t(h) * size_t(stride) * sizeof(uint16_t));
      Trace.Resize(size_t(canny::TraceBytes(w, h)));
      return true;
    } catch (const std::bad_alloc&) {
      Candidates.Resize(0);
      Trace.Resize(0);
      return false;
    }
  }
  uint16_t* CandidatePlane() { return reinterpret_cast<uint16_t*>(Candidates.data()); }
};

// The smoothed rows of one band, made in order as they are asked for and kept in a ring
// of eight; rows beyond the image are its first or last row.
class SmoothedRows {
 public:
  SmoothedRows(const uint8_t* pixels, int32_t w, int32_t h, ptrdiff_t stride, int32_t radius, int32_t first)
      : pixels_(pixels), h_(h), stride_(stride), w_(w), next_(first), ring_(size_t(w) * kRing) {
    if (radius > 0) walk_.emplace(pixels, int32_t(stride), w, h, radius, first);
  }
  const uint8_t* Row(int32_t y) {
    y = std::clamp(y, 0, h_ - 1);
    if (!walk_) return pixels_ + ptrdiff_t(y) * stride_;  // radius 0 leaves every pixel as it is
    for (; next_ <= y; ++next_) walk_->Next(Slot(next_));
    return Slot(y);
  }

 private:
  static constexpr int32_t kRing = 8;
  uint8_t* Slot(int32_t y) { return ring_.data() + size_t(y % kRing) * size_t(w_); }
  const uint8_t* pixels_;
  int32_t h_;
  ptrdiff_t stride_;
  int32_t w_, next_;
  std::vector<uint8_t> ring_;
  std::optional<Utility::PlaneBlurRows> walk_;
};

constexpr int32_t kTables = 8;

// The rows [first, end) of the candidate plane, and their counts by magnitude.
void CandidateBand(const canny::RowForms& forms, const uint8_t* pixels, int32_t w, int32_t h, ptrdiff_t stride,
                   int32_t radius, int32_t first, int32_t end, uint16_t* candidates, Histogram& counts) {
  counts.fill(0);
  // A band holds fewer pixels than the image, so its counts fit 32 bits.
  std::array<std::array<uint32_t, canny::kMaxMagnitude + 1>, kTables> tables{};
  SmoothedRows smoothed(pixels, w, h, stride, radius, std::max(first - 2, 0));
  std::vector<uint16_t> ring(size_t(w) * 4);
  int32_t nextMagnitude = std::max(first - 1, 0);
  auto magnitudes = [&](int32_t y) -> const uint16_t* {
    for (; nextMagnitude <= y; ++nextMagnitude)
      canny::MagnitudeRow(forms, smoothed.Row(nextMagnitude - 1), smoothed.Row(nextMagnitude),
                          smoothed.Row(nextMagnitude + 1), w, ring.data() + size_t(nextMagnitude % 4) * size_t(w));
    return ring.data() + size_t(y % 4) * size_t(w);
  };
  for (int32_t y = first; y < end; ++y) {
    uint16_t* out = candidates + ptrdiff_t(y) * stride;
    if (y == 0 || y == h - 1 || w < 3) {
      std::fill_n(out, w, uint16_t(0));
      continue;
    }
    const uint16_t* mUp = magnitudes(y - 1);
    const uint16_t* m = magnitudes(y);
    const uint16_t* mDown = magnitudes(y + 1);
    canny::SuppressRow(forms, smoothed.Row(y - 1), smoothed.Row(y), smoothed.Row(y + 1), mUp, m, mDown, w, out);
    // Every entry counted, in eight tables taken in turn (a run of one value, as the
    // non-candidates' 0 often is, would otherwise wait on its own count); the count of 0
    // is dropped.
    int32_t x = 1;
    for (; x + kTables <= w - 1; x += kTables)
      for (int32_t k = 0; k < kTables; ++k) ++tables[size_t(k)][out[x + k]];
    for (; x < w - 1; ++x) ++tables[0][out[x]];
  }
  for (const std::array<uint32_t, canny::kMaxMagnitude + 1>& t : tables)
    for (size_t k = 1; k < t.size(); ++k) counts[k] += t[k];
}

struct Thresholds {
  int32_t High = 0, Low = 0;
};

// The level below which ratioHigh per cent of the candidates lie, and ratioLow per
// cent of it.
Thresholds FindThresholds(const Histogram& histogram, int32_t ratioHigh, int32_t ratioLow) {
  int64_t total = 0;
  for (int64_t c : histogram) total += c;
  const int64_t count = RoundHalfEven64(double(ratioHigh) * double(total) / 100);
  Thresholds t;
  int64_t running = 0;
  for (int32_t k = 0; k <= canny::kMaxMagnitude; ++k) {
    running += histogram[size_t(k)];
    if (running >= count) {
      t.High = k;
      break;
    }
  }
  if (total == 0) t.High = 0;
  t.Low = RoundHalfEven(double(ratioLow) * t.High / 100);
  return t;
}

}  // namespace

bool CImage::EdgeCanny(int32_t radius, int32_t ratioHigh, int32_t ratioLow) {
  if (RefuseEmptySelection(*this, kCaption)) return false;
  const int32_t w = Width(), h = Height();
  const bool grey = PixelFormat() == PixelFormat8bppGray && w > 0 && h > 0 && Pointer();
  CannyWork work;
  if (grey && !work.Allocate(w, h, Stride())) {
    ShowOutOfMemory(kCaption);
    return false;
  }
  OperationScope scope(*this, kCaption, ChangeKind::Pixels);
  // The tracer reads one byte a pixel; other formats are left as they are.
  if (!grey) return true;
  uint8_t* pixels = Pointer();
  const ptrdiff_t stride = Stride();
  radius = std::max(radius, 0);
  // Bands of whole rounds of smoothed rows: each band starts its own smoothing window.
  const int32_t perBand = std::max({Utility::PlaneBlurRows::BandRows(h, radius), RowsPerBand(int64_t(w) * 4), 1});
  const int32_t bands = (h + perBand - 1) / perBand;
  std::vector<Histogram> counts(static_cast<size_t>(bands));
  uint16_t* candidates = work.CandidatePlane();
  const canny::RowForms forms = canny::RowFormsAt(Simd::Active());
  ThreadPool::Run(bands, [&](int32_t band) {
    const int32_t first = band * perBand, end = std::min(h, first + perBand);
    CandidateBand(forms, pixels, w, h, stride, radius, first, end, candidates, counts[size_t(band)]);
  });
  Histogram histogram{};
  for (const Histogram& c : counts)
    for (size_t k = 0; k < histogram.size(); ++k) histogram[k] += c[k];
  const Thresholds t = FindThresholds(histogram, ratioHigh, ratioLow);
  // A magnitude 0 is no candidate, whatever the thresholds.
  const uint16_t high = uint16_t(std::clamp(t.High, 1, 0xFFFF)), low = uint16_t(std::clamp(t.Low, 1, 0xFFFF));
  canny::TraceEdges(forms, candidates, stride, w, h, low, high, work.Trace.data(), pixels, stride);
  return true;
}

// The row steps.

namespace canny {

void MagnitudePlain(const uint8_t* up, const uint8_t* here, const uint8_t* down, int32_t from, int32_t to,
                    uint16_t* m) {
  for (int32_t x = from; x < to; ++x) {
    const int32_t gx = here[x + 1] - here[x - 1], gy = down[x] - up[x];
    m[x] = uint16_t(RoundedSqrtOf(gx * gx + gy * gy));
  }
}

void MagnitudeRow(const RowForms& forms, const uint8_t* up, const uint8_t* here, const uint8_t* down, int32_t w,
                  uint16_t* m) {
  auto edge = [&](int32_t x) {
    const int32_t gx = here[std::min(x + 1, w - 1)] - here[std::max(x - 1, 0)], gy = down[x] - up[x];
    m[x] = uint16_t(RoundedSqrtOf(gx * gx + gy * gy));
  };
  edge(0);
  if (w == 1) return;
  forms.Magnitude(up, here, down, 1, w - 1, m);
  edge(w - 1);
}

void SuppressPlain(const uint8_t* up, const uint8_t* here, const uint8_t* down, const uint16_t* mUp,
                   const uint16_t* m, const uint16_t* mDown, int32_t from, int32_t to, uint16_t* out) {
  for (int32_t x = from; x < to; ++x) {
    const int32_t mag = m[x];
    out[x] = 0;
    if (mag == 0) continue;
    const int32_t gx = here[x + 1] - here[x - 1], gy = down[x] - up[x];
    const bool sameSign = gx * gy > 0;
    double weight;
    int32_t g1, g2, g3, g4;
    if (std::abs(gy) > std::abs(gx)) {
      weight = std::fabs(double(gx) / gy);
      g2 = mUp[x];
      g4 = mDown[x];
      g1 = sameSign ? mUp[x - 1] : mUp[x + 1];
      g3 = sameSign ? mDown[x + 1] : mDown[x - 1];
    } else {
      weight = std::fabs(double(gy) / gx);
      g2 = m[x + 1];
      g4 = m[x - 1];
      g1 = sameSign ? mDown[x + 1] : mUp[x + 1];
      g3 = sameSign ? mUp[x - 1] : mDown[x - 1];
    }
    // The interpolated magnitudes stay within 0 .. 361: rounded without a library call.
    const double t1 = RoundHalfEvenSmall((1 - weight) * g2 + weight * g1);
    const double t2 = RoundHalfEvenSmall((1 - weight) * g4 + weight * g3);
    if (mag >= t1 && mag >= t2) out[x] = uint16_t(mag);
  }
}

void SuppressRow(const RowForms& forms, const uint8_t* up, const uint8_t* here, const uint8_t* down,
                 const uint16_t* mUp, const uint16_t* m, const uint16_t* mDown, int32_t w, uint16_t* out) {
  out[0] = 0;
  if (w == 1) return;
  forms.Suppress(up, here, down, mUp, m, mDown, 1, w - 1, out);
  out[w - 1] = 0;
}

void BitsPlain(const uint16_t* c, int32_t w, int32_t fromWord, uint16_t low, uint16_t high, Word* weak,
               Word* strong) {
  for (int32_t k = fromWord; k < WordsFor(w); ++k) {
    Word weakBits = 0, strongBits = 0;
    for (int32_t j = 0; j < 64 && k * 64 + j < w; ++j) {
      const uint16_t v = c[k * 64 + j];
      weakBits |= Word(v >= low) << j;
      strongBits |= Word(v >= high) << j;
    }
    weak[k] = weakBits;
    strong[k] = strongBits;
  }
}

RowForms RowFormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {MagnitudeWide, SuppressWide, BitsWide};
#endif
  (void)level;
  return {MagnitudePlain, SuppressPlain, BitsPlain};
}

}  // namespace canny
