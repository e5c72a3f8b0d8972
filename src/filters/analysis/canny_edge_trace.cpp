#include "filters/analysis/canny_edge_trace.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "image/ops/row_bands.h"
#include "image/ops/thread_pool.h"

// The candidates become two planes of bits, one a pixel: those at the low threshold
// ("weak", the strong ones among them) and those of them not yet found to be edges
// ("open"). The rows are swept from the top: in a row, a run of weak pixels (neighbours
// in a row are next to each other) is edges when it holds a strong pixel or touches an
// edge of the row above, which words of 64 pixels settle in a few steps. Then they are
// swept from the bottom, where an open run becomes edges when it touches an edge of the
// row below. What neither sweep sees is a join that reaches up and then down again:
// where the second sweep's new edges touch open pixels of the row below, a walk from
// each takes everything it reaches in the rows swept up so far, and the sweep of the
// next row up sees what the walk took. The set found is the set of candidates joined to
// a strong one, whatever the order: so bands of rows sweep apart on the pool, and then
// walks across the bands' ends, free to go anywhere, complete it.

namespace canny {

namespace {

// The bits of a row's word k set next to or on a set bit, given words k - 1 and k + 1.
inline Word Spread(Word left, Word here, Word right) {
  return here | (here << 1) | (here >> 1) | (left >> 63) | (right << 63);
}

// The bits of g carried through the set bits of p towards the higher (the lower) bits:
// each step doubles the reach.
inline Word CarryUp(Word g, Word p) {
  for (int32_t s = 1; s < 64; s *= 2) {
    g |= p & (g << s);
    p &= p << s;
  }
  return g;
}
inline Word CarryDown(Word g, Word p) {
  for (int32_t s = 1; s < 64; s *= 2) {
    g |= p & (g >> s);
    p &= p >> s;
  }
  return g;
}

// The run of set bits of w that starts at its lowest bit (ends at its highest), or 0.
inline Word LowestRun(Word w) { return w & ~(w + 1); }
inline Word HighestRun(Word w) {
  const Word zeros = ~w;
  if (zeros == 0) return w;
  return ~((Word(2) << (63 - __builtin_clzll(zeros))) - 1);
}

// Every run of set bits of `weak` along a row of words that holds a bit of `runs` (the
// seeds, all within `weak`) becomes set in `runs`: up the row, then down. Each word is
// carried through on its own; a run that goes on from the word before is then added
// whole, so that the words wait on one another only for that step.
void FillRuns(const Word* weak, Word* runs, int32_t words) {
  Word carry = 0;
  for (int32_t k = 0; k < words; ++k) {
    const Word g = CarryUp(runs[k], weak[k]) | (carry ? LowestRun(weak[k]) : 0);
    runs[k] = g;
    carry = g >> 63;
  }
  carry = 0;
  for (int32_t k = words - 1; k >= 0; --k) {
    const Word g = CarryDown(runs[k], weak[k]) | (carry ? HighestRun(weak[k]) : 0);
    runs[k] = g;
    carry = g & 1;
  }
}

// A few bands a thread, of 64 rows or more: the walks across their ends stay few.
EvenBands TraceBands(int32_t h) {
  const int32_t threads = std::max(ThreadPool::ThreadCount(), 1);
  return EvenBandsOf(h, std::max(64, (h + 4 * threads - 1) / (4 * threads)));
}
int32_t MostBands(int32_t h) { return (h + 63) / 64; }

// A band's rows of words beside the planes: the strong pixels of a row, its runs, and
// the edges of the row above with a word beyond either end.
constexpr int64_t RowWordsPerBand(int32_t words) { return 3 * int64_t(words) + 2; }

// The planes, rows of `Words` words; a pixel's place is its bit index y * RowBits + x.
// Index holds a bit index (32 bits wherever the planes allow).
template <class Index>
struct Planes {
  Word* Weak;
  Word* Open;
  Word* Rows;    // each band's rows of its own (RowWordsPerBand)
  Index* Stack;  // one entry a pixel
  int32_t W, Words;

  int64_t RowBits() const { return int64_t(Words) * 64; }
  Word* WeakRow(int32_t y) const { return Weak + ptrdiff_t(y) * Words; }
  Word* OpenRow(int32_t y) const { return Open + ptrdiff_t(y) * Words; }
  // Word k of the edges found so far in row y (0 beyond the row's ends).
  Word Edges(int32_t y, int32_t k) const {
    if (k < 0 || k >= Words) return 0;
    return WeakRow(y)[k] & ~OpenRow(y)[k];
  }
  Word EdgeSpread(int32_t y, int32_t k) const { return Spread(Edges(y, k - 1), Edges(y, k), Edges(y, k + 1)); }

  // Takes every open pixel that the open pixel `start` reaches through open pixels, depth
  // first, within the bit indices [lo, hi) (whole rows), off the open plane; `stack`
  // holds an entry for each pixel of those rows. Open pixels lie inside the border, so
  // each has all eight neighbours in its rows; a neighbour beyond the rows reads the
  // pixel itself, which is taken already.
  void Walk(int64_t start, int64_t lo, int64_t hi, Index* stack) const {
    const int64_t r = RowBits();
    const int64_t steps[8] = {-r - 1, -r, -r + 1, -1, 1, r - 1, r, r + 1};
    Word* open = Open;
    open[start >> 6] &= ~(Word(1) << (start & 63));
    stack[0] = Index(start);
    int64_t depth = 1;
    while (depth > 0) {
      const int64_t i = int64_t(stack[--depth]);
      const bool inside = i - r >= lo && i + r < hi;
      // Without a branch per neighbour, which no predictor would guess: each is taken
      // off the plane, and kept on the stack, only where it is open.
      for (const int64_t d : steps) {
        int64_t n = i + d;
        if (!inside) n = n >= lo && n < hi ? n : i;
        Word& word = open[n >> 6];
        const Word taken = (word >> (n & 63)) & 1;
        word &= ~(taken << (n & 63));
        stack[depth] = Index(n);
        depth += int64_t(taken);
      }
    }
  }

  // Walks from every open pixel of row `to` that an edge of row `from` touches (one row
  // apart), within [lo, hi).
  void WalkFromEdges(int32_t from, int32_t to, int64_t lo, int64_t hi, Index* stack) const {
    Word* open = OpenRow(to);
    for (int32_t k = 0; k < Words; ++k) {
      Word reached = open[k] & EdgeSpread(from, k);
      while (reached != 0) {
        Walk(int64_t(to) * RowBits() + int64_t(k) * 64 + __builtin_ctzll(reached), lo, hi, stack);
        reached &= open[k];  // the walk took its start, and perhaps more
      }
    }
  }

  // The rows [y0, y1): the sweep down, then the sweep up and its walks.
  void SweepBand(const RowForms& forms, const uint16_t* c, ptrdiff_t cStride, uint16_t low, uint16_t high, int32_t band,
                 int32_t y0, int32_t y1) const {
    Word* strong = Rows + ptrdiff_t(band) * RowWordsPerBand(Words);
    Word* runs = strong + Words;
    Word* edgesAbove = runs + Words + 1;  // with a 0 word beyond either end
    std::fill_n(edgesAbove - 1, Words + 2, Word(0));
    const int64_t hi = int64_t(y1) * RowBits();
    Index* stack = Stack + ptrdiff_t(y0) * W;
    for (int32_t y = y0; y < y1; ++y) {
      Word* weak = WeakRow(y);
      Word* open = OpenRow(y);
      forms.Bits(c + ptrdiff_t(y) * cStride, W, 0, low, high, weak, strong);
      for (int32_t k = 0; k < Words; ++k)
        runs[k] = strong[k] | (weak[k] & Spread(edgesAbove[k - 1], edgesAbove[k], edgesAbove[k + 1]));
      FillRuns(weak, runs, Words);
      for (int32_t k = 0; k < Words; ++k) {
        open[k] = weak[k] & ~runs[k];
        edgesAbove[k] = runs[k];
      }
    }
    // Up again: open runs beside an edge of the row below become edges; where they touch
    // open pixels of that row (a join that turns down again), a walk takes what it
    // reaches in the rows swept up so far.
    for (int32_t y = y1 - 2; y >= y0; --y) {
      Word* open = OpenRow(y);
      Word any = 0;
      for (int32_t k = 0; k < Words; ++k) {
        runs[k] = open[k] & EdgeSpread(y + 1, k);
        any |= runs[k];
      }
      if (any == 0) continue;
      FillRuns(open, runs, Words);
      for (int32_t k = 0; k < Words; ++k) open[k] &= ~runs[k];
      WalkFromEdges(y, y + 1, int64_t(y) * RowBits(), hi, stack);
    }
  }
};

// A byte of bits as eight bytes of 0 or 255, the first pixel in the lowest byte.
constexpr std::array<uint64_t, 256> kByteSpread = [] {
  std::array<uint64_t, 256> t{};
  for (uint32_t b = 0; b < 256; ++b)
    for (uint32_t j = 0; j < 8; ++j)
      if (b & (1u << j)) t[b] |= uint64_t(0xFF) << (8 * j);
  return t;
}();

// Row y's edges as pixels.
template <class Index>
void WriteRow(const Planes<Index>& p, int32_t y, uint8_t* out) {
  int32_t x = 0;
  for (int32_t k = 0; k < p.Words; ++k) {
    const Word edges = p.Edges(y, k);
    for (int32_t j = 0; j < 64 && x < p.W; j += 8, x += 8) {
      const uint64_t bytes = kByteSpread[(edges >> j) & 0xFF];
      if (x + 8 <= p.W) {
        std::memcpy(out + x, &bytes, 8);
      } else {
        for (int32_t i = 0; x + i < p.W; ++i) out[x + i] = uint8_t(bytes >> (8 * i));
      }
    }
  }
}

// Whether the bit indices of a w x h picture need more than 32 bits.
bool WideIndices(int32_t w, int32_t h) { return int64_t(h) * WordsFor(w) * 64 > int64_t(UINT32_MAX); }

template <class Index>
void Trace(const RowForms& forms, const uint16_t* c, ptrdiff_t cStride, int32_t w, int32_t h, uint16_t low,
           uint16_t high, uint8_t* work, uint8_t* pixels, ptrdiff_t stride) {
  const int32_t words = WordsFor(w);
  const size_t planeWords = size_t(h) * size_t(words);
  Word* weak = reinterpret_cast<Word*>(work);
  Word* rows = weak + 2 * planeWords;
  Index* stack = reinterpret_cast<Index*>(rows + MostBands(h) * RowWordsPerBand(words));
  const Planes<Index> p{weak, weak + planeWords, rows, stack, w, words};
  low = std::min(low, high);
  const EvenBands bands = TraceBands(h);
  ThreadPool::Run(bands.Count, [&](int32_t band) {
    p.SweepBand(forms, c, cStride, low, high, band, bands.First(band), bands.End(band));
  });
  const int64_t all = int64_t(h) * p.RowBits();
  for (int32_t band = 1; band < bands.Count; ++band) {
    const int32_t y = bands.First(band);
    p.WalkFromEdges(y - 1, y, 0, all, p.Stack);
    p.WalkFromEdges(y, y - 1, 0, all, p.Stack);
  }
  ForEachRowBand(h, w, [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) WriteRow(p, y, pixels + ptrdiff_t(y) * stride);
  });
}

}  // namespace

int64_t TraceBytes(int32_t w, int32_t h) {
  const int64_t words = 2 * int64_t(h) * WordsFor(w) + MostBands(h) * RowWordsPerBand(WordsFor(w));
  return words * int64_t(sizeof(Word)) + int64_t(w) * h * (WideIndices(w, h) ? 8 : 4);
}

void TraceEdges(const RowForms& forms, const uint16_t* candidates, ptrdiff_t cStride, int32_t w, int32_t h,
                uint16_t low, uint16_t high, uint8_t* work, uint8_t* pixels, ptrdiff_t stride) {
  if (w <= 0 || h <= 0) return;
  if (WideIndices(w, h)) {
    Trace<uint64_t>(forms, candidates, cStride, w, h, low, high, work, pixels, stride);
  } else {
    Trace<uint32_t>(forms, candidates, cStride, w, h, low, high, work, pixels, stride);
  }
}

}  // namespace canny
