#pragma once
#include <algorithm>
#include <cstdint>

#include "image/ops/thread_pool.h"

// Rows cut into bands for the thread pool. A band's rows depend only on the row count
// and the bytes a row holds, never on the number of threads, so work that keeps state
// within a band still gives the same bytes on one thread or many.

// About this many bytes a band: large enough that taking a band costs nothing beside
// its work, small enough that the threads finish together.
inline constexpr int64_t kBandBytes = int64_t(1) << 18;

inline int32_t RowsPerBand(int64_t bytesPerRow) {
  return int32_t(std::max<int64_t>(1, std::min<int64_t>(INT32_MAX, kBandBytes / std::max<int64_t>(bytesPerRow, 1))));
}

// Bands of `rows` of about `least` rows or more, as many as make whole rounds of the
// pool's threads, so that the threads finish together: their sizes differ by a row at
// most. Only for work whose bytes do not depend on where the bands start (sums that any
// band can start afresh, exact whole-number counts).
struct EvenBands {
  int32_t Rows = 0, Count = 0;
  int32_t First(int32_t band) const { return int32_t(int64_t(Rows) * band / Count); }
  int32_t End(int32_t band) const { return First(band + 1); }
};

inline EvenBands EvenBandsOf(int32_t rows, int32_t least) {
  if (rows <= 0) return {0, 0};
  least = std::max(least, 1);
  const int64_t threads = ThreadPool::ThreadCount(), bands = (int64_t(rows) + least - 1) / least;
  return {rows, int32_t(bands <= threads ? bands : bands / threads * threads)};
}

// Runs fn(firstRow, endRow) over fixed bands of rows [0, rows), on the pool. Only for
// rows that depend on nothing but themselves (and their band).
template <class Fn>
void ForEachRowBand(int32_t rows, int64_t bytesPerRow, Fn&& fn) {
  if (rows <= 0) return;
  const int32_t per = RowsPerBand(bytesPerRow);
  const int32_t bands = int32_t((int64_t(rows) + per - 1) / per);
  ThreadPool::Run(bands, [&](int32_t band) {
    const int32_t first = int32_t(int64_t(band) * per);
    fn(first, int32_t(std::min<int64_t>(rows, int64_t(first) + per)));
  });
}

// Calls fn(srcRow, dstRow) for every row of two images of the same height, in bands;
// rows that cost little beside taking a band may take bands of bandScale times the bytes.
template <class Img, class RowFn>
void ForEachRowPair(const Img& src, Img& dst, RowFn&& fn, int32_t bandScale = 1) {
  const int64_t rowBytes = int64_t(src.Stride()) + dst.Stride();
  ForEachRowBand(src.Height(), rowBytes / std::max(bandScale, 1), [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y)
      fn(src.Pointer() + int64_t(y) * src.Stride(), dst.Pointer() + int64_t(y) * dst.Stride());
  });
}
