#pragma once
// The per-channel histograms of a square window over a pixel copy, for the blurs that
// weigh each neighbour by how far its value lies from the centre's: the window slides
// along a row by one column in and one column out, so a step costs the window's height
// and not its area. Counts are 64-bit, so any radius and any weight stays exact.
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace WindowHistogram {

// The pixel copy the histograms read: kBpp bytes a pixel, the first kChannels counted.
struct Source {
  const uint8_t* Bytes;
  int64_t Stride;
  int32_t Bpp;
  const uint8_t* At(int32_t x, int32_t y) const { return Bytes + int64_t(y) * Stride + int64_t(x) * Bpp; }
};

// With kTotals the histograms also keep the count and the sums of all values, which lets
// a wide range be read as its complement.
template <int kChannels, bool kTotals>
class Histograms {
 public:
  void Clear() {
    std::memset(count_, 0, sizeof count_);
    total_ = 0;
    std::fill(std::begin(sum_), std::end(sum_), int64_t(0));
  }
  // Adds `weight` (negative: removes) times each pixel of column x, rows r0 .. r1.
  void AddColumn(const Source& src, int32_t x, int32_t r0, int32_t r1, int64_t weight) {
    for (int32_t y = r0; y <= r1; ++y) Add(src.At(x, y), weight);
  }
  // The same for the pixels of row y, columns c0 .. c1.
  void AddRow(const Source& src, int32_t y, int32_t c0, int32_t c1, int64_t weight) {
    const uint8_t* p = src.At(c0, y);
    for (int32_t x = c0; x <= c1; ++x, p += src.Bpp) Add(p, weight);
  }
  void Add(const uint8_t* px, int64_t weight) {
    for (int c = 0; c < kChannels; ++c) count_[c][px[c]] += weight;
    if constexpr (kTotals) {
      for (int c = 0; c < kChannels; ++c) sum_[c] += weight * px[c];
      total_ += weight;
    }
  }
  // The count and the sum of the values lo .. hi (0 <= lo <= hi <= 255) of channel c;
  // a range wider than half the bins is read as all less its complement.
  void Range(int c, int32_t lo, int32_t hi, int64_t& n, int64_t& s) const {
    if (!kTotals || hi - lo < 128) {
      n = s = 0;
      Accumulate(c, lo, hi, n, s);
      return;
    }
    int64_t outN = 0, outS = 0;
    Accumulate(c, 0, lo - 1, outN, outS);
    Accumulate(c, hi + 1, 255, outN, outS);
    n = total_ - outN;
    s = sum_[c] - outS;
  }
  // Counts of value g of channel c.
  const int64_t* Counts(int c) const { return count_[c]; }

 private:
  void Accumulate(int c, int32_t lo, int32_t hi, int64_t& n, int64_t& s) const {
    const int64_t* h = count_[c];
    for (int32_t g = lo; g <= hi; ++g) {
      n += h[g];
      s += h[g] * g;
    }
  }
  int64_t count_[kChannels][256];
  int64_t sum_[kChannels];
  int64_t total_ = 0;
};

// The window's rows around row y, cut to the image: r0 .. r1.
struct Span {
  int32_t First, Last;
  int64_t Missing;  // positions of the full window beyond the image
};
inline Span CutSpan(int32_t centre, int32_t r, int32_t size) {
  const int64_t first = std::max<int64_t>(int64_t(centre) - r, 0), last = std::min<int64_t>(int64_t(centre) + r, size - 1);
  return {int32_t(first), int32_t(last), 2 * int64_t(r) + 1 - (last - first + 1)};
}

// Slides the cut window of radius r along row y from column x0 to x1: the histograms
// hold the window's pixels inside the image when each(x) is called.
template <int kChannels, bool kTotals, class Each>
void Slide(Histograms<kChannels, kTotals>& h, const Source& src, int32_t width, const Span& rows, int32_t r, int32_t x0,
           int32_t x1, Each&& each) {
  h.Clear();
  const Span cols = CutSpan(x0, r, width);
  for (int32_t x = cols.First; x <= cols.Last; ++x) h.AddColumn(src, x, rows.First, rows.Last, 1);
  for (int32_t x = x0; x <= x1; ++x) {
    if (x > x0) {
      const int64_t leave = int64_t(x) - r - 1, enter = int64_t(x) + r;
      if (leave >= 0) h.AddColumn(src, int32_t(leave), rows.First, rows.Last, -1);
      if (enter < width) h.AddColumn(src, int32_t(enter), rows.First, rows.Last, 1);
    }
    each(x);
  }
}

}  // namespace WindowHistogram
