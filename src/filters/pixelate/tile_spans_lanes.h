#pragma once
// The quarter-pixel spans of a turned tile in the wide lanes, and a pixel row's coverage
// from its four quarter rows.
//
// An edge walks its quarter rows with x growing by the slope a row; each row's span
// takes the smallest and largest rounded x of the edges that cross it. (Lowering an
// integer bound L to nearest(x) where L > x is the same as taking min(L, nearest(x)),
// since nearest(x) <= L exactly when L > x or L == nearest(x); so the order of the edges
// does not matter.) The four edges walk side by side, one a lane: each lane adds its
// slope in double precision as the plain walk does, so every x is the plain walk's.
//
// A pixel's coverage is the number of its sixteen quarters inside the spans: for a span
// [l, r) and the pixel's quarter columns [b, b + 4), max(0, min(r, b + 4) - max(l, b)).
// With the ends taken relative to the row's first pixel and held to 0 .. 255, 32 pixels
// are counted in byte lanes at a time; holding an end there changes no count, as the
// pixels' quarters lie within 0 .. 128.
#include <algorithm>
#include <cstdint>

#include "filters/wide_lanes.h"

namespace tilespans {

// A row's bounds the walk leaves alone: min and max with these change nothing.
constexpr int32_t kNoLeft = INT32_MAX, kNoRight = INT32_MIN;
// Room after the span rows that the wide walk writes with those values (and before,
// kept for the rows' loads).
constexpr int32_t kSpanPad = 4;

// One edge in quarter pixels, ordered downwards: it starts at quarter row Ya with x = X
// and crosses rows Ya .. Ya + Rows - 1 (clipped to the rows walked) after skipping Skip.
struct EdgeWalk {
  double X = 0, Slope = 0;
  int32_t Ya = 0, Skip = 0, Rows = 0;
};

#ifdef TL_HAVE_LANES
// The spans of four edges into left[i], right[i] for quarter rows first + i, i >= 0;
// both arrays have kSpanPad entries before index 0 and after the last row. steps holds
// four times the longest edge's rows rounded up to 4.
TL_LANES256 inline void WalkEdges(const EdgeWalk (&e)[4], int32_t first, int32_t* left, int32_t* right,
                                  int32_t* steps) {
  int32_t longest = 0;
  for (const EdgeWalk& w : e) longest = std::max(longest, w.Rows);
  if (longest <= 0) return;
  const int32_t stride = (longest + 3) & ~3;
  // The rounded x of every step, edge after edge.
  __m256d x = _mm256_setr_pd(e[0].X, e[1].X, e[2].X, e[3].X);
  const __m256d slope = _mm256_setr_pd(e[0].Slope, e[1].Slope, e[2].Slope, e[3].Slope);
  for (int32_t k = 0; k < longest; k += 4) {
    __m128i n[4];
    for (__m128i& v : n) {
      v = _mm256_cvtpd_epi32(_mm256_round_pd(x, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC));
      x = _mm256_add_pd(x, slope);
    }
    // n[j] holds step k + j of the four edges; turned, each holds four steps of one edge.
    const __m128i t0 = _mm_unpacklo_epi32(n[0], n[1]), t1 = _mm_unpacklo_epi32(n[2], n[3]);
    const __m128i t2 = _mm_unpackhi_epi32(n[0], n[1]), t3 = _mm_unpackhi_epi32(n[2], n[3]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(steps + k), _mm_unpacklo_epi64(t0, t1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(steps + stride + k), _mm_unpackhi_epi64(t0, t1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(steps + 2 * stride + k), _mm_unpacklo_epi64(t2, t3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(steps + 3 * stride + k), _mm_unpackhi_epi64(t2, t3));
  }
  // Each edge's rows from the first walked, four at a time; of the last four, those past
  // the edge's own are held to the bounds that change nothing.
  const __m128i lane = _mm_setr_epi32(0, 1, 2, 3);
  for (int32_t j = 0; j < 4; ++j) {
    const EdgeWalk& w = e[j];
    const int32_t* at = steps + j * stride;
    int32_t k = w.Skip;
    for (; k + 4 <= w.Rows; k += 4) {
      __m128i* l = reinterpret_cast<__m128i*>(left + w.Ya + k - first);
      __m128i* r = reinterpret_cast<__m128i*>(right + w.Ya + k - first);
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + k));
      _mm_storeu_si128(l, _mm_min_epi32(_mm_loadu_si128(l), v));
      _mm_storeu_si128(r, _mm_max_epi32(_mm_loadu_si128(r), v));
    }
    if (k < w.Rows) {
      __m128i* l = reinterpret_cast<__m128i*>(left + w.Ya + k - first);
      __m128i* r = reinterpret_cast<__m128i*>(right + w.Ya + k - first);
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + k));
      const __m128i in = _mm_cmpgt_epi32(_mm_set1_epi32(w.Rows - k), lane);
      _mm_storeu_si128(l, _mm_min_epi32(_mm_loadu_si128(l), _mm_blendv_epi8(_mm_set1_epi32(kNoLeft), v, in)));
      _mm_storeu_si128(r, _mm_max_epi32(_mm_loadu_si128(r), _mm_blendv_epi8(_mm_set1_epi32(kNoRight), v, in)));
    }
  }
}

// The pixels a row's four spans reach, clipped to the quarter columns [q0, q1): false
// when none does, else the first pixel and the count n, with the spans' eight ends (the
// left ones, then the right ones) relative to the first pixel's first quarter; an empty
// span has both ends at its left one.
struct RowCover {
  int32_t First = 0, Count = 0;
};
TL_LANES256 inline bool RowReach(const int32_t* left, const int32_t* right, int32_t q0, int32_t q1, RowCover& row,
                                 __m256i& ends) {
  const __m128i lo = _mm_set1_epi32(q0), hi = _mm_set1_epi32(q1);
  const __m128i l = _mm_max_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(left)), lo);
  __m128i r = _mm_min_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(right)), hi);
  const __m128i used = _mm_cmpgt_epi32(r, l);
  if (_mm_movemask_epi8(used) == 0) return false;
  // The outer ends of the spans in use; an empty span becomes [l, l), which covers nothing.
  __m128i outerL = _mm_blendv_epi8(hi, l, used), outerR = _mm_blendv_epi8(lo, r, used);
  outerL = _mm_min_epi32(outerL, _mm_shuffle_epi32(outerL, 0x4E));
  outerL = _mm_min_epi32(outerL, _mm_shuffle_epi32(outerL, 0xB1));
  outerR = _mm_max_epi32(outerR, _mm_shuffle_epi32(outerR, 0x4E));
  outerR = _mm_max_epi32(outerR, _mm_shuffle_epi32(outerR, 0xB1));
  r = _mm_blendv_epi8(l, r, used);
  const int32_t first = _mm_cvtsi128_si32(outerL) >> 2, last = (_mm_cvtsi128_si32(outerR) - 1) >> 2;
  row.First = first, row.Count = last - first + 1;
  ends = _mm256_sub_epi32(_mm256_set_m128i(r, l), _mm256_set1_epi32(first * 4));
  return true;
}

// The quarters covered (0 .. 16) of the 32 pixels of window w (pixels 32 w .. 32 w + 31
// from the row's first) from the ends RowReach gave.
TL_LANES256 inline __m256i CoverWindow(__m256i ends, int32_t w) {
  // Each pixel's first quarter in the window, and the shuffles that spread byte s over
  // both halves. A shuffle takes only an index byte's low four bits (and its top bit):
  // the others vary here so that the compiler keeps the tables as they are, loaded
  // where used, instead of building each from its one value on every row.
  alignas(32) static constexpr uint8_t kStarts[32] = {0,  4,  8,  12, 16, 20, 24, 28, 32,  36,  40,  44,  48,  52,  56,  60,
                                                      64, 68, 72, 76, 80, 84, 88, 92, 96, 100, 104, 108, 112, 116, 120, 124};
  alignas(32) static constexpr uint8_t kPick[8][32] = {
      {0, 16, 32, 48, 64, 80, 96, 112, 0, 16, 32, 48, 64, 80, 96, 112, 0, 16, 32, 48, 64, 80, 96, 112, 0, 16, 32, 48, 64, 80, 96, 112},
      {1, 17, 33, 49, 65, 81, 97, 113, 1, 17, 33, 49, 65, 81, 97, 113, 1, 17, 33, 49, 65, 81, 97, 113, 1, 17, 33, 49, 65, 81, 97, 113},
      {2, 18, 34, 50, 66, 82, 98, 114, 2, 18, 34, 50, 66, 82, 98, 114, 2, 18, 34, 50, 66, 82, 98, 114, 2, 18, 34, 50, 66, 82, 98, 114},
      {3, 19, 35, 51, 67, 83, 99, 115, 3, 19, 35, 51, 67, 83, 99, 115, 3, 19, 35, 51, 67, 83, 99, 115, 3, 19, 35, 51, 67, 83, 99, 115},
      {4, 20, 36, 52, 68, 84, 100, 116, 4, 20, 36, 52, 68, 84, 100, 116, 4, 20, 36, 52, 68, 84, 100, 116, 4, 20, 36, 52, 68, 84, 100, 116},
      {5, 21, 37, 53, 69, 85, 101, 117, 5, 21, 37, 53, 69, 85, 101, 117, 5, 21, 37, 53, 69, 85, 101, 117, 5, 21, 37, 53, 69, 85, 101, 117},
      {6, 22, 38, 54, 70, 86, 102, 118, 6, 22, 38, 54, 70, 86, 102, 118, 6, 22, 38, 54, 70, 86, 102, 118, 6, 22, 38, 54, 70, 86, 102, 118},
      {7, 23, 39, 55, 71, 87, 103, 119, 7, 23, 39, 55, 71, 87, 103, 119, 7, 23, 39, 55, 71, 87, 103, 119, 7, 23, 39, 55, 71, 87, 103, 119}};
  const auto* table = reinterpret_cast<const __m256i*>(kPick);
  const __m256i starts = _mm256_load_si256(reinterpret_cast<const __m256i*>(kStarts));
  const __m256i stops = _mm256_add_epi8(starts, _mm256_set1_epi8(4));
  // The eight ends relative to this window's first pixel as bytes 0 .. 255, in both halves.
  const __m256i rel = _mm256_sub_epi32(ends, _mm256_set1_epi32(w * 128));
  __m128i bytes = _mm_packs_epi32(_mm256_castsi256_si128(rel), _mm256_extracti128_si256(rel, 1));
  bytes = _mm_packus_epi16(bytes, bytes);
  const __m256i both = _mm256_broadcastsi128_si256(bytes);
  __m256i sum = _mm256_setzero_si256();
  for (int32_t s = 0; s < 4; ++s) {
    const __m256i ls = _mm256_shuffle_epi8(both, _mm256_load_si256(table + s));
    const __m256i rs = _mm256_shuffle_epi8(both, _mm256_load_si256(table + s + 4));
    sum = _mm256_add_epi8(sum, _mm256_subs_epu8(_mm256_min_epu8(rs, stops), _mm256_max_epu8(ls, starts)));
  }
  return sum;
}

// RowReach with the quarters of every pixel it reaches in quarters[0 .. n), which holds
// n rounded up to 32 bytes.
TL_LANES256 inline bool CoverRow(const int32_t* left, const int32_t* right, int32_t q0, int32_t q1,
                                 uint8_t* quarters, RowCover& row) {
  __m256i ends;
  if (!RowReach(left, right, q0, q1, row, ends)) return false;
  for (int32_t w = 0; w * 32 < row.Count; ++w)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(quarters + w * 32), CoverWindow(ends, w));
  return true;
}
#endif

}  // namespace tilespans
