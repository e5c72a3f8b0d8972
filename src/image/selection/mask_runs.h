#pragma once
// Where a run of mask bytes ends: the bytes above a threshold form the selected runs
// of a row, the others the gaps between them. Mask rows are mostly long runs of 0 and
// 255, so the search compares 64 bytes at a time and finds the first change from the
// bits of the comparison.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "base/simd.h"

#ifdef TL_HAVE_LANES
#include <emmintrin.h>
#endif

#include "image/ops/row_bands.h"
#include "image/ops/thread_pool.h"
#include "platform/region.h"

namespace maskruns {

// The first x in [x, end) whose byte is above (want true) or at most (want false) the
// threshold; end if there is none.
inline int32_t RunEnd(const uint8_t* row, int32_t x, int32_t end, int32_t threshold, bool want) {
  if (threshold >= 255) return want ? end : x < end ? x : end;
  if (threshold < 0) return want ? (x < end ? x : end) : end;
#ifdef TL_HAVE_LANES
  // v > threshold exactly where max(v, threshold + 1) == v.
  const __m128i above = _mm_set1_epi8(char(threshold + 1));
  auto bits = [&](int32_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at));
    return uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, above), v))));
  };
  for (; x + 64 <= end; x += 64) {
    uint64_t m = bits(x) | bits(x + 16) << 16 | bits(x + 32) << 32 | bits(x + 48) << 48;
    if (!want) m = ~m;
    if (m) return x + __builtin_ctzll(m);
  }
  for (; x + 16 <= end; x += 16) {
    uint32_t m = uint32_t(bits(x));
    if (!want) m = ~m & 0xFFFFu;
    if (m) return x + __builtin_ctz(m);
  }
#endif
  while (x < end && (row[x] > threshold) != want) ++x;
  return x;
}

// Runs of set bits handed over in words, a row from left to right: bit i of a word
// stands for byte x0 + i, and a run may go on over many words; sink(first, end) gets
// each run as it ends.
template <class Emit>
struct BitRuns {
  Emit sink;
  bool in = false;
  int32_t start = 0;

  // The word's `n` low bits are its bytes; the bits above are clear.
  void Take(uint64_t selected, int32_t x0, int32_t n) {
    int32_t p = 0;
    while (p < n) {
      if (in) {
        const uint64_t gaps = ~selected >> p;
        const int32_t q = gaps ? p + __builtin_ctzll(gaps) : 64;
        if (q >= n) return;
        sink(start, x0 + q);
        in = false;
        p = q;
      } else {
        const uint64_t set = selected >> p;
        if (!set) return;
        p += __builtin_ctzll(set);
        start = x0 + p;
        in = true;
      }
    }
  }
  // The bytes end at x: a run still open ends there.
  void End(int32_t x) {
    if (in) sink(start, x);
    in = false;
  }
};
template <class Emit>
BitRuns(Emit) -> BitRuns<Emit>;

// Appends the runs of bytes above the threshold of row y as rectangles one row high.
inline void AppendRuns(const uint8_t* row, int32_t y, int32_t width, int32_t threshold,
                       std::vector<platform::Rect>& rects) {
  for (int32_t x = RunEnd(row, 0, width, threshold, true); x < width;) {
    const int32_t start = x;
    x = RunEnd(row, x, width, threshold, false);
    rects.push_back({start, y, x, y + 1});
    x = RunEnd(row, x, width, threshold, true);
  }
}

// The bands' lists of one-row rectangles, kept on each thread from one region to the
// next, so that a region built again and again (a marquee drag, an invert toggled)
// does not grow its lists afresh each time; a call made while they are in use (from a
// band, say) takes lists of its own, and lists grown past kMostKeptRuns are let go.
inline constexpr size_t kMostKeptRuns = size_t(1) << 16;

class RowRunLists {
 public:
  explicit RowRunLists(size_t bands) : kept_(Kept()), lists_(kept_.busy ? own_ : kept_.lists) {
    if (&lists_ == &kept_.lists) kept_.busy = true;
    lists_.resize(bands);
    for (std::vector<platform::Rect>& list : lists_) list.clear();
  }
  ~RowRunLists() {
    if (&lists_ != &kept_.lists) return;
    size_t held = 0;
    for (const std::vector<platform::Rect>& list : lists_) held += list.capacity();
    if (held > kMostKeptRuns) std::vector<std::vector<platform::Rect>>().swap(lists_);
    kept_.busy = false;
  }
  RowRunLists(const RowRunLists&) = delete;
  RowRunLists& operator=(const RowRunLists&) = delete;
  std::vector<std::vector<platform::Rect>>& Lists() { return lists_; }

 private:
  struct Store {
    std::vector<std::vector<platform::Rect>> lists;
    bool busy = false;
  };
  static Store& Kept() {
    thread_local Store store;
    return store;
  }
  Store& kept_;
  std::vector<std::vector<platform::Rect>> own_;
  std::vector<std::vector<platform::Rect>>& lists_;
};

// A region made of rows in bands on the pool: collect(firstRow, endRow, rects) appends
// the one-row rectangles of its band, left to right in each row; the bands' lists, in
// row order, then make the region at once, in the block `region` holds where it fits.
// A region is kept normalised, so the result is the same however it is built.
template <class Collect>
void AssignRegionOfRowBands(platform::Region& region, int32_t stride, int32_t height, Collect&& collect) {
  const int32_t per = std::max(32, RowsPerBand(stride));
  const int32_t bands = (height + per - 1) / per;
  RowRunLists lists(size_t(std::max(bands, 0)));
  std::vector<std::vector<platform::Rect>>& parts = lists.Lists();
  ThreadPool::Run(bands, [&](int32_t band) {
    const int32_t y0 = band * per, y1 = std::min(height, y0 + per);
    collect(y0, y1, parts[size_t(band)]);
  });
  region.AssignRowRuns(parts);
}

template <class Collect>
platform::Region RegionOfRowBands(int32_t stride, int32_t height, Collect&& collect) {
  platform::Region region;
  AssignRegionOfRowBands(region, stride, height, std::forward<Collect>(collect));
  return region;
}

// The region of the bytes above the threshold of a mask, each band's rows read right
// after rewrite(firstRow, endRow) has passed over them, while they are in the cache.
template <class Rewrite>
void AssignRegionOfBands(platform::Region& region, uint8_t* bits, int32_t stride, int32_t width, int32_t height,
                         int32_t threshold, Rewrite&& rewrite) {
  AssignRegionOfRowBands(region, stride, height, [&](int32_t y0, int32_t y1, std::vector<platform::Rect>& rects) {
    rewrite(y0, y1);
    for (int32_t y = y0; y < y1; ++y) AppendRuns(bits + int64_t(y) * stride, y, width, threshold, rects);
  });
}

template <class Rewrite>
platform::Region RegionOfBands(uint8_t* bits, int32_t stride, int32_t width, int32_t height, int32_t threshold,
                               Rewrite&& rewrite) {
  platform::Region region;
  AssignRegionOfBands(region, bits, stride, width, height, threshold, std::forward<Rewrite>(rewrite));
  return region;
}

}  // namespace maskruns
