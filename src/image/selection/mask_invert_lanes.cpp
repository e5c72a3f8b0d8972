// The 256- and 512-bit forms of InvertRows (mask_invert.cpp): each gives the plain
// form's bytes, rectangles and least byte.
#include "image/selection/mask_invert_lanes.h"

#ifdef TL_HAVE_LANES
#include <algorithm>
#include <cassert>
#include <cstdint>

#include "base/byte_lanes.h"
#include "base/lanes512.h"
#include "image/selection/mask_runs.h"

namespace maskinvert {

namespace {

// A step: the bytes of four 512-bit registers or of eight 256-bit ones.
constexpr int32_t kStepBytes = 256;
// The bytes of one 512-bit register, the boundary of its aligned loads and stores and
// the bits of a word of selected bytes.
constexpr int32_t kRegisterBytes = 64;

// One row's runs as one-row rectangles.
struct RowRect {
  int32_t y;
  std::vector<platform::Rect>* rects;
  void operator()(int32_t first, int32_t end) const { rects->push_back({first, y, end, y + 1}); }
};
using RunTaker = maskruns::BitRuns<RowRect>;

// The bytes from x on, one at a time: complemented, their selected bits handed over.
uint8_t InvertTail(uint8_t* row, int32_t x, int32_t width, RunTaker& runs) {
  uint8_t low = 255;
  while (x < width) {
    const int32_t n = std::min(kRegisterBytes, width - x);
    uint64_t selected = 0;
    for (int32_t i = 0; i < n; ++i) {
      const uint8_t v = row[x + i];
      low = std::min(low, v);
      row[x + i] = uint8_t(~v);
      selected |= uint64_t(v != 255) << i;
    }
    runs.Take(selected, x, n);
    x += n;
  }
  return low;
}

// Bit i set where byte i of the 64 from `at` is not 0.
TL_LANES256 inline uint64_t NonZeroBits(const uint8_t* at) {
  const __m256i zero = _mm256_setzero_si256();
  return ~(uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(ByteLanes::Load(at), zero)))) |
           uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(ByteLanes::Load(at + 32), zero)))) << 32);
}

TL_LANES256 uint8_t InvertRowWide(uint8_t* row, int32_t width, RunTaker& runs) {
  const __m256i ones = _mm256_set1_epi8(char(0xFF));
  __m256i low = ones;
  int32_t x = 0;
  // Eight lanes a step; most steps lie within one run, which the step's least byte
  // shows outside a run (255: none selected now) and its greatest inside one (below
  // 255: all selected), and only the others are taken apart bit by bit.
  for (; x + kStepBytes <= width; x += kStepBytes) {
    __m256i v[8];
    for (int i = 0; i < 8; ++i) {
      v[i] = ByteLanes::Load(row + x + 32 * i);
      ByteLanes::Store(row + x + 32 * i, _mm256_xor_si256(v[i], ones));
    }
    const __m256i least = _mm256_min_epu8(
        _mm256_min_epu8(_mm256_min_epu8(v[0], v[1]), _mm256_min_epu8(v[2], v[3])),
        _mm256_min_epu8(_mm256_min_epu8(v[4], v[5]), _mm256_min_epu8(v[6], v[7])));
    low = _mm256_min_epu8(low, least);
    if (runs.in) {
      const __m256i most = _mm256_max_epu8(
          _mm256_max_epu8(_mm256_max_epu8(v[0], v[1]), _mm256_max_epu8(v[2], v[3])),
          _mm256_max_epu8(_mm256_max_epu8(v[4], v[5]), _mm256_max_epu8(v[6], v[7])));
      const __m256i full = _mm256_cmpeq_epi8(most, ones);
      if (_mm256_testz_si256(full, full)) continue;
    } else if (_mm256_testc_si256(least, ones)) {
      continue;
    }
    // The runs from the bytes just written (selected where not 0), so that the bytes
    // read need not be kept past their stores.
    for (int i = 0; i < 8; i += 2) runs.Take(NonZeroBits(row + x + 32 * i), x + 32 * i, 64);
  }
  for (; x + 64 <= width; x += 64) {
    const __m256i a = ByteLanes::Load(row + x), b = ByteLanes::Load(row + x + 32);
    ByteLanes::Store(row + x, _mm256_xor_si256(a, ones));
    ByteLanes::Store(row + x + 32, _mm256_xor_si256(b, ones));
    low = _mm256_min_epu8(low, _mm256_min_epu8(a, b));
    runs.Take(NonZeroBits(row + x), x, 64);
  }
  for (; x + 32 <= width; x += 32) {
    const __m256i a = ByteLanes::Load(row + x);
    ByteLanes::Store(row + x, _mm256_xor_si256(a, ones));
    low = _mm256_min_epu8(low, a);
    runs.Take(~uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, ones)))) & 0xFFFFFFFFu, x, 32);
  }
  __m128i m = _mm_min_epu8(_mm256_castsi256_si128(low), _mm256_extracti128_si256(low, 1));
  m = _mm_min_epu8(m, _mm_srli_si128(m, 8));
  m = _mm_min_epu8(m, _mm_srli_si128(m, 4));
  m = _mm_min_epu8(m, _mm_srli_si128(m, 2));
  m = _mm_min_epu8(m, _mm_srli_si128(m, 1));
  const uint8_t wide = uint8_t(_mm_cvtsi128_si32(m));
  return std::min(wide, InvertTail(row, x, width, runs));
}

// The n bytes (up to 64) from x, under a mask where fewer than 64.
TL_LANES512 inline void InvertPartWidest(uint8_t* row, int32_t x, int32_t n, RunTaker& runs, __m512i& low) {
  const __m512i ones = _mm512_set1_epi8(char(0xFF));
  const __mmask64 in = n == 64 ? ~__mmask64(0) : (__mmask64(1) << n) - 1;
  const __m512i v = _mm512_mask_loadu_epi8(ones, in, row + x);
  _mm512_mask_storeu_epi8(row + x, in, _mm512_xor_si512(v, ones));
  low = _mm512_min_epu8(low, v);
  runs.Take(_mm512_cmpneq_epi8_mask(v, ones), x, n);
}

// Whole steps from x, which lies on a 64-byte boundary: a whole step's selected bits come
// from one compare per 64 bytes, so a step that crosses a run's end costs little more
// than one within. Returns where the steps end.
TL_LANES512 inline int32_t InvertStepsWidest(uint8_t* row, int32_t x, int32_t width, RunTaker& runs, __m512i& low) {
  assert(Simd::AlignedTo(row + x, kRegisterBytes));
  const __m512i ones = _mm512_set1_epi8(char(0xFF));
  for (; x + kStepBytes <= width; x += kStepBytes) {
    __m512i v[4];
    for (int i = 0; i < 4; ++i) {
      v[i] = _mm512_load_si512(row + x + kRegisterBytes * i);
      _mm512_store_si512(row + x + kRegisterBytes * i, _mm512_xor_si512(v[i], ones));
    }
    const __m512i least = _mm512_min_epu8(_mm512_min_epu8(v[0], v[1]), _mm512_min_epu8(v[2], v[3]));
    low = _mm512_min_epu8(low, least);
    if (runs.in) {
      const __m512i most = _mm512_max_epu8(_mm512_max_epu8(v[0], v[1]), _mm512_max_epu8(v[2], v[3]));
      if (_mm512_cmpeq_epi8_mask(most, ones) == 0) continue;
    } else if (_mm512_cmpneq_epi8_mask(least, ones) == 0) {
      continue;
    }
    // The step's selected bits all taken before any is handed over, so that none of
    // the bytes read has to outlive a call.
    uint64_t selected[4];
    for (int i = 0; i < 4; ++i) selected[i] = _mm512_cmpneq_epi8_mask(v[i], ones);
    for (int i = 0; i < 4; ++i) runs.Take(selected[i], x + kRegisterBytes * i, kRegisterBytes);
  }
  return x;
}

// The same with the 512-bit lanes. Where whole steps fit after the row's first 64-byte
// boundary, the bytes up to it go first, so that the steps' aligned loads and stores
// keep within cache lines on rows of any stride; the rest, and shorter rows, go in
// parts. The least bytes stay in `low` from row to row.
TL_LANES512 void InvertRowWidest(uint8_t* row, int32_t width, RunTaker& runs, __m512i& low) {
  int32_t x = 0;
  const int32_t head = int32_t(Simd::BytesToBoundary(row, kRegisterBytes));
  if (width - head >= kStepBytes) {
    if (head > 0) InvertPartWidest(row, 0, head, runs, low);
    x = InvertStepsWidest(row, head, width, runs, low);
  }
  for (; x < width; x += kRegisterBytes) InvertPartWidest(row, x, std::min(kRegisterBytes, width - x), runs, low);
}

}  // namespace

TL_LANES256 uint8_t InvertRowsWide(uint8_t* bits, int32_t stride, int32_t width, int32_t y0, int32_t y1,
                                   std::vector<platform::Rect>& rects) {
  uint8_t low = 255;
  for (int32_t y = y0; y < y1; ++y) {
    RunTaker runs{{y, &rects}};
    low = std::min(low, InvertRowWide(bits + int64_t(y) * stride, width, runs));
    runs.End(width);
  }
  return low;
}

TL_LANES512 uint8_t InvertRowsWidest(uint8_t* bits, int32_t stride, int32_t width, int32_t y0, int32_t y1,
                                     std::vector<platform::Rect>& rects) {
  __m512i low = _mm512_set1_epi8(char(0xFF));
  for (int32_t y = y0; y < y1; ++y) {
    RunTaker runs{{y, &rects}};
    InvertRowWidest(bits + int64_t(y) * stride, width, runs, low);
    runs.End(width);
  }
  alignas(kRegisterBytes) uint8_t least[kRegisterBytes];
  _mm512_store_si512(least, low);
  return *std::min_element(least, least + kRegisterBytes);
}

}  // namespace maskinvert
#endif
