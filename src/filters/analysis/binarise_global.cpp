// Binarisation by one threshold for the whole working area, chosen from its grey-level
// statistics.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/pixel_math.h"
#include "filters/analysis/binarise_frame.h"
#include "filters/analysis/byte_pixel_door.h"
#include "filters/filter_captions.h"
#include "image/ops/operation_frame.h"
#include "image/ops/row_bands.h"
#include "image/ops/thread_pool.h"

using binarise::GreyHistogram;

namespace {

// Sum of level x count over levels lo..hi.
int64_t LevelSum(const GreyHistogram& h, int32_t lo, int32_t hi) {
  int64_t s = 0;
  for (int32_t g = lo; g <= hi; ++g) s += int64_t(g) * h.Count[size_t(g)];
  return s;
}

// Both ends are included, and lo above hi gives 0. BestThreshold meets that case: with levels 5
// and 6 alone, 5.5 rounds to 6 and the bright range 7..6 is empty.
int64_t CountSum(const GreyHistogram& h, int32_t lo, int32_t hi) {
  int64_t n = 0;
  for (int32_t g = lo; g <= hi; ++g) n += h.Count[size_t(g)];
  return n;
}

// The method picks a threshold from the histogram (nullopt-like -1: leave the pixels)
// and reports it with `info`.
template <class Pick>
bool RunHistogramThreshold(CImage& img, const std::string& caption, bool plainInfo, Pick pick) {
  return binarise::RunOnBytePixels(img, caption, ChangeKind::Pixels, [&](OperationScope& scope) {
    // The statistics must be complete before WriteAbove runs, since it overwrites the pixels they
    // are taken from.
    const GreyHistogram h = binarise::HistogramOfWorkingArea(img);
    // This flag, not the value of t, decides whether pixels change. A pick that clears it leaves
    // the image alone, yet its t is still shown in the info and the operation still returns true.
    bool write = true;
    const int32_t t = pick(h, write);
    if (write) binarise::WriteAbove(img, t);
    scope.SetInfo(plainInfo ? "阈值:" + std::to_string(t) : binarise::ThresholdInfo(t));
    return true;
  });
}

// Returns the lowest level at which the pixels counted from black reach tile percent of the area.
// With tile 50 and 200 pixels the target is 100; 60 pixels at level 10 and 50 at level 20
// accumulate to 60, then 110, so the result is 20.
int32_t PTileThreshold(const GreyHistogram& h, int32_t tile) {
  const double target = double(int64_t(tile) * h.N) / 100.0;
  int64_t cumulative = 0;
  for (int32_t g = 0; g < 256; ++g) {
    cumulative += h.Count[size_t(g)];
    if (double(cumulative) >= target) return g;
  }
  // Reached when the target exceeds the pixel count, as with a tile above 100.
  return 0;
}

// Moves the threshold to the midpoint of the two class means until it stops changing. One pixel
// each at 0, 40 and 100 starts at 50; the means 20 and 100 give 60, and 60 gives the same means
// again, so 60 is returned.
int32_t BestThreshold(const GreyHistogram& h) {
  if (h.Min == h.Max) return h.Max;
  int32_t previous = RoundHalfEven((h.Min + h.Max) / 2.0);
  for (int32_t k = 1; k <= 100; ++k) {
    const int64_t n1 = CountSum(h, h.Min, previous), n2 = CountSum(h, previous + 1, h.Max);
    // A class with no pixel has no mean: the estimate stands.
    if (n1 == 0 || n2 == 0) return previous;
    const int32_t mu1 = RoundHalfEven(double(LevelSum(h, h.Min, previous)) / double(n1));
    const int32_t mu2 = RoundHalfEven(double(LevelSum(h, previous + 1, h.Max)) / double(n2));
    const int32_t next = RoundHalfEven((mu1 + mu2) / 2.0);
    if (next == previous) return next;
    // Bounds a sequence that does not settle: the last round's new value is dropped and the
    // estimate it started from is returned.
    if (k == 100) break;
    previous = next;
  }
  return previous;
}

// Tries each split between Min and Max and keeps the one with the largest variance between
// classes, w0 * w1 * d * d. Running sums give the dark class, and the bright class is the
// remainder, so the histogram is not summed again for each split.
int32_t OtsuThreshold(const GreyHistogram& h) {
  const double n = double(h.N);
  const int64_t total = LevelSum(h, h.Min, h.Max);
  int64_t n0 = 0, s0 = 0, best = -1;
  int32_t t = h.Min;
  // Min and Max both hold pixels, so starting at Min and stopping before Max leaves neither class
  // empty and neither mean divides by zero.
  for (int32_t c = h.Min; c < h.Max; ++c) {
    n0 += h.Count[size_t(c)];
    s0 += int64_t(c) * h.Count[size_t(c)];
    const int64_t n1 = h.N - n0, s1 = total - s0;
    const double w0 = double(n0) / n, w1 = double(n1) / n;
    const double d = double(s0) / double(n0) - double(s1) / double(n1);
    const int64_t v = RoundHalfEven64(w0 * w1 * d * d);
    // The strict test keeps the lowest level of a tie. With two pixels at 10 and two at 20, every
    // split from 10 to 19 scores 25, and 10 is returned.
    if (v > best) {
      best = v;
      t = c;
    }
  }
  return t;
}

// Minimum-error threshold: models each side of a split by its own mean and spread, and takes the
// split with the lowest criterion j. It needs Min below Max; otherwise the loop has no candidate
// and -1 comes back.
int32_t KittlerThreshold(const GreyHistogram& h) {
  int32_t t = -1;
  double best = 1e20;
  for (int32_t c = h.Min; c < h.Max; ++c) {
    const double n0 = double(CountSum(h, h.Min, c)), n1 = double(CountSum(h, c + 1, h.Max));
    const double mu0 = double(LevelSum(h, h.Min, c)) / n0, mu1 = double(LevelSum(h, c + 1, h.Max)) / n1;
    double e0 = 0, e1 = 0;
    for (int32_t g = h.Min; g <= c; ++g) e0 += double(h.Count[size_t(g)]) * (g - mu0) * (g - mu0);
    for (int32_t g = c + 1; g <= h.Max; ++g) e1 += double(h.Count[size_t(g)]) * (g - mu1) * (g - mu1);
    // A class of one level has no spread, and its logarithm would be minus infinity and win at
    // once. Such splits are passed over, but the first one is kept as a fallback: an area with
    // just levels 10 and 20 ends with 10.
    if (e0 == 0 || e1 == 0) {
      if (t < 0) t = c;
      continue;
    }
    const double s0 = std::sqrt(e0 / n0), s1 = std::sqrt(e1 / n1);
    // Uses pixel counts where the usual formula has fractions. Their sum is the same for every
    // split, so this merely scales and shifts the criterion and the minimum stays at the same
    // level.
    const double j = 1 + 2 * (n0 * std::log(s0 / n0) + n1 * std::log(s1 / n1));
    if (j < best) {
      best = j;
      t = c;
    }
  }
  return t;
}

// Picks the split that maximises the summed entropies of its two classes. For levels 0 to 3 with
// equal counts, splitting at 1 gives ln 2 + ln 2, about 1.39, and at 2 gives ln 3 + 0, about 1.10,
// so 1 wins.
int32_t MaxEntropyThreshold(const GreyHistogram& h) {
  if (h.Min == h.Max) return h.Max;
  // Two neighbouring levels leave no candidate between them; they part at the lower.
  if (h.Max == h.Min + 1) return h.Min;
  double p[256];
  // The tiny addend keeps empty levels out of log(0), which times zero would make the whole
  // entropy NaN.
  for (int32_t g = 0; g < 256; ++g) p[g] = double(h.Count[size_t(g)]) / double(h.N) + 1e-17;
  int32_t t = 0;
  double best = -1;
  for (int32_t c = h.Min + 1; c < h.Max; ++c) {
    double p0 = 0;
    for (int32_t g = h.Min; g <= c; ++g) p0 += p[g];
    double h0 = 0, h1 = 0;
    // Dividing by p0 here, and by 1 - p0 below, makes the shares of each class add up to one
    // before its entropy is taken.
    for (int32_t g = h.Min; g <= c; ++g) h0 -= (p[g] / p0) * std::log(p[g] / p0);
    for (int32_t g = c + 1; g <= h.Max; ++g) h1 -= (p[g] / (1 - p0)) * std::log(p[g] / (1 - p0));
    if (h0 + h1 > best) {
      best = h0 + h1;
      t = c;
    }
  }
  return t;
}

// The whole image with a one-pixel border that repeats its edge pixels.
struct PaddedCopy {
  std::vector<uint8_t> Bytes;
  int64_t Stride = 0;
  // Stride is set before the body runs, because the size of Bytes and all row offsets depend on
  // it.
  explicit PaddedCopy(const CImage& img) : Stride(img.Width() + 2) {
    const int32_t w = img.Width(), h = img.Height();
    Bytes.resize(size_t(Stride) * size_t(h + 2));
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* src = img.Pointer() + int64_t(y) * img.Stride();
      uint8_t* dst = Bytes.data() + int64_t(y + 1) * Stride;
      std::copy_n(src, w, dst + 1);
      dst[0] = src[0];
      dst[w + 1] = src[w - 1];
    }
    // The top and bottom borders are copied after the side borders are filled, so the four corners
    // get values too.
    std::copy_n(Bytes.data() + Stride, Stride, Bytes.data());
    std::copy_n(Bytes.data() + int64_t(h) * Stride, Stride, Bytes.data() + int64_t(h + 1) * Stride);
  }
  // Pixel (x, y) of the image, for x in -1..Width and y in -1..Height.
  const uint8_t* At(int32_t x, int32_t y) const { return Bytes.data() + int64_t(y + 1) * Stride + (x + 1); }
};

// Averages the grey levels weighted by local edge strength, so flat regions count for nothing. A
// one-row image 10, 10, 200, 200 has weights 0, 190, 190, 0, giving 39900 / 380 = 105. Neighbours
// come from the whole image, including pixels outside the selection.
int32_t SisThreshold(const CImage& img) {
  const PaddedCopy pad(img);
  int64_t weights = 0, weighted = 0;
  for (const SelectedRow& r : SelectedRows(img)) {
    for (int32_t x = r.X0; x <= r.X1; ++x) {
      const uint8_t* p = pad.At(x, r.Y);
      const int32_t ex = std::abs(int32_t(p[1]) - p[-1]);
      const int32_t ey = std::abs(int32_t(p[pad.Stride]) - p[-pad.Stride]);
      const int32_t w = std::max(ex, ey);
      weights += w;
      weighted += int64_t(w) * p[0];
    }
  }
  // An area without any edge has no weights to divide by and gets 0.
  return weights > 0 ? RoundHalfEven(double(weighted) / double(weights)) : 0;
}

int32_t SwatanabeThreshold(const CImage& img) {
  const PaddedCopy pad(img);
  const std::vector<SelectedRow> rows = SelectedRows(img);
  // Byte distances to the eight neighbours within the padded copy; its border keeps them valid at
  // the image edge.
  const int64_t offsets[8] = {-pad.Stride - 1, -pad.Stride, -pad.Stride + 1, -1, 1,
                              pad.Stride - 1,  pad.Stride,  pad.Stride + 1};
  // Each band sums into tables of its own; integer sums add up the same in any split.
  struct Tables {
    int64_t Darker[256] = {}, Brighter[256] = {};
  };
  const int32_t per = RowsPerBand(SelectedRowBytes(img, rows));
  // Rounds up so that a short last band is counted: 250 rows at 100 per band make 3.
  const int32_t bands = int32_t((int64_t(rows.size()) + per - 1) / per);
  std::vector<Tables> tables(static_cast<size_t>(bands));
  ThreadPool::Run(bands, [&](int32_t band) {
    // A band writes to its own entry alone, so no lock is needed.
    Tables& t = tables[size_t(band)];
    const size_t end = std::min(rows.size(), size_t(band + 1) * size_t(per));
    for (size_t i = size_t(band) * size_t(per); i < end; ++i) {
      const SelectedRow& r = rows[i];
      for (int32_t x = r.X0; x <= r.X1; ++x) {
        const uint8_t* p = pad.At(x, r.Y);
        const int32_t g = p[0];
        int32_t darker = 0, brighter = 0;
        for (int64_t o : offsets) {
          const int32_t d = g - p[o];
          darker += std::max(d, 0);
          // Stays zero or negative; the search below therefore looks for the least value, not the
          // greatest.
          brighter += std::min(d, 0);
        }
        t.Darker[g] += darker;
        t.Brighter[g] += brighter;
      }
    }
  });
  int64_t darker[256] = {}, brighter[256] = {};
  for (const Tables& t : tables)
    for (int32_t g = 0; g < 256; ++g) darker[g] += t.Darker[g], brighter[g] += t.Brighter[g];
  int32_t a = 0, b = 0;
  int64_t most = 0, least = 0;
  for (int32_t g = 0; g < 256; ++g) {
    if (darker[g] > most) most = darker[g], a = g;
    if (brighter[g] < least) least = brighter[g], b = g;
  }
  // Midway between the level that falls most towards darker neighbours and the one that rises most
  // towards brighter ones. In the one-row image 10, 10, 200, 200 these are 200 and 10, giving 105.
  // An area without differences leaves both at 0.
  return (a + b) / 2;
}

// Two-centre hard c-means on the levels. A pixel's cluster depends on its level alone,
// so the iterations run over the histogram.
std::array<bool, 256> TwoMeansBright(const GreyHistogram& h) {
  int64_t cumulative = 0;
  int32_t median = h.Min;
  for (int32_t g = h.Min; g <= h.Max; ++g) {
    cumulative += h.Count[size_t(g)];
    // The median is the first level whose running count passes half the pixels.
    if (cumulative > h.N / 2) {
      median = g;
      break;
    }
  }
  // Starts the centres on either side of the median: Min 10, median 50 and Max 200 give 30 and
  // 125.
  int32_t c = RoundHalfEven((h.Min + median) / 2.0), d = RoundHalfEven((median + h.Max) / 2.0);
  std::array<bool, 256> bright{};
  for (int32_t iteration = 1; iteration <= 20; ++iteration) {
    int64_t darkSum = 0, darkCount = 0, brightSum = 0, brightCount = 0;
    for (int32_t g = 0; g < 256; ++g) {
      // A level equally far from both centres counts as dark: with centres 30 and 50, level 40 is
      // not bright.
      bright[size_t(g)] = std::abs(g - d) < std::abs(g - c);
      const int64_t n = h.Count[size_t(g)];
      (bright[size_t(g)] ? brightSum : darkSum) += int64_t(g) * n;
      (bright[size_t(g)] ? brightCount : darkCount) += n;
    }
    // An empty cluster keeps its centre.
    const int32_t c2 = darkCount ? RoundHalfEven(double(darkSum) / double(darkCount)) : c;
    const int32_t d2 = brightCount ? RoundHalfEven(double(brightSum) / double(brightCount)) : d;
    // Stops once the centres together move by less than 5. The new centres are then dropped, and
    // the table returned is the one built from the centres before that move.
    if (std::abs(d - d2) + std::abs(c - c2) < 5) break;
    c = c2;
    d = d2;
  }
  return bright;
}

}  // namespace

bool CImage::BinaryzationByPTile(int32_t Tile) {
  constexpr const char* kCaption = FilterCaption("BinaryzationByPTile", CaptionAt::Operation);
  // Tile is a percentage of the pixels, counted from the dark end.
  return RunHistogramThreshold(*this, kCaption, true,
                               [&](const GreyHistogram& h, bool&) { return PTileThreshold(h, Tile); });
}

bool CImage::BinaryzationBestThreshold() {
  constexpr const char* kCaption = FilterCaption("BinaryzationBestThreshold", CaptionAt::Operation);
  return RunHistogramThreshold(*this, kCaption, false, [](const GreyHistogram& h, bool&) { return BestThreshold(h); });
}

bool CImage::BinaryzationByOTSU() {
  constexpr const char* kCaption = FilterCaption("BinaryzationByOTSU", CaptionAt::Operation);
  return RunHistogramThreshold(*this, kCaption, false, [](const GreyHistogram& h, bool& write) {
    // An area of one level offers no split, so its pixels are left alone and that level is
    // reported.
    write = h.Min != h.Max;
    return write ? OtsuThreshold(h) : h.Max;
  });
}

bool CImage::BinaryzationByKittler() {
  constexpr const char* kCaption = FilterCaption("BinaryzationByKittler", CaptionAt::Operation);
  return RunHistogramThreshold(*this, kCaption, false, [](const GreyHistogram& h, bool& write) {
    // Without this test a one-level area would get -1 from KittlerThreshold, and WriteAbove would
    // take every level as white.
    write = h.Min != h.Max;
    return write ? KittlerThreshold(h) : h.Max;
  });
}

bool CImage::BinaryzationBy1DMaxEntropy() {
  constexpr const char* kCaption = FilterCaption("BinaryzationBy1DMaxEntropy", CaptionAt::Operation);
  return RunHistogramThreshold(*this, kCaption, false,
                               [](const GreyHistogram& h, bool&) { return MaxEntropyThreshold(h); });
}

bool CImage::BinaryzationBySIS() {
  constexpr const char* kCaption = FilterCaption("BinaryzationBySIS", CaptionAt::Operation);
  return binarise::RunOnBytePixels(*this, kCaption, ChangeKind::Pixels, [&](OperationScope& scope) {
    // Needs the pixels' positions, which a histogram lacks, so it reads the image directly; it
    // must finish before WriteAbove replaces the levels.
    const int32_t t = SisThreshold(*this);
    binarise::WriteAbove(*this, t);
    scope.SetInfo(binarise::ThresholdInfo(t));
    return true;
  });
}

bool CImage::BinaryzationBySwatanabe() {
  constexpr const char* kCaption = FilterCaption("BinaryzationBySwatanabe", CaptionAt::Operation);
  return binarise::RunOnBytePixels(*this, kCaption, ChangeKind::Pixels, [&](OperationScope& scope) {
    const int32_t t = SwatanabeThreshold(*this);
    binarise::WriteAbove(*this, t);
    scope.SetInfo(binarise::ThresholdInfo(t));
    return true;
  });
}

bool CImage::BinaryzationByHcm(int32_t /*Tile: accepted, without effect*/) {
  constexpr const char* kCaption = FilterCaption("BinaryzationByHcm", CaptionAt::Operation);
  return binarise::RunOnBytePixels(*this, kCaption, ChangeKind::Pixels, [&](OperationScope&) {
    // The level table is finished before the first pixel is written. It takes the place of a
    // threshold, so no info text is set.
    binarise::WriteByLevel(*this, TwoMeansBright(binarise::HistogramOfWorkingArea(*this)));
    return true;
  });
}
