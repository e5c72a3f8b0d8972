// The wide forms of the window ranks (plain kernels in window_rank.cpp). A lane's count
// of the samples at or below its level grows by one for each sample that passes, in a
// byte (at most 225 samples). The value of a rank is built from the top bit down: with
// the bits found so far and the rest of the bits set, `mid` is the largest value that
// leaves the current bit 0; when at least `rank` samples lie at or below it, the bit is
// 0, otherwise 1. Eight counts make the value, the smallest one the rank reaches, or 255
// when none does, as the plain kernel's sorted samples give.
#include "filters/window_rank_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include <algorithm>

namespace windowrank {

namespace {

inline uint8_t RankByte(int32_t rank) { return uint8_t(std::clamp(rank, 0, 255)); }

TL_LANES256 inline __m256i Load256(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// 256-bit lanes have no unsigned comparison: a <= b where max(a, b) == b.
TL_LANES256 inline __m256i AtOrBelow256(__m256i a, __m256i b) { return _mm256_cmpeq_epi8(_mm256_max_epu8(a, b), b); }

// n plus one in each lane whose byte at p is at or below its level: less the 256-bit
// comparison's -1, or one added under the 512-bit comparison's mask.
TL_LANES256 inline __m256i AddPassing256(__m256i n, const uint8_t* p, __m256i level) {
  return _mm256_sub_epi8(n, AtOrBelow256(Load256(p), level));
}
TL_LANES512 inline __m512i AddPassing512(__m512i n, const uint8_t* p, __m512i level) {
  return _mm512_mask_add_epi8(n, _mm512_cmple_epu8_mask(_mm512_loadu_si512(p), level), n, _mm512_set1_epi8(1));
}

// The counts of the samples at or below `level` in the windows of the 32 or 64 lanes
// from i. Four counts taken in turn keep each addition off the one before.
TL_LANES256 inline __m256i Count256(const Window& w, int64_t i, __m256i level) {
  __m256i n0 = _mm256_setzero_si256(), n1 = n0, n2 = n0, n3 = n0;
  const int64_t span = 2 * int64_t(w.Radius) + 1, bpp = w.Bpp;
  for (int32_t k = 0; k < w.RowCount; ++k) {
    const uint8_t* p = w.Rows[k] + i - int64_t(w.Radius) * bpp;
    int64_t d = 0;
    for (; d + 4 <= span; d += 4, p += 4 * bpp) {
      n0 = AddPassing256(n0, p, level);
      n1 = AddPassing256(n1, p + bpp, level);
      n2 = AddPassing256(n2, p + 2 * bpp, level);
      n3 = AddPassing256(n3, p + 3 * bpp, level);
    }
    for (; d < span; ++d, p += bpp) n0 = AddPassing256(n0, p, level);
  }
  return _mm256_add_epi8(_mm256_add_epi8(n0, n1), _mm256_add_epi8(n2, n3));
}

TL_LANES512 inline __m512i Count512(const Window& w, int64_t i, __m512i level) {
  __m512i n0 = _mm512_setzero_si512(), n1 = n0, n2 = n0, n3 = n0;
  const int64_t span = 2 * int64_t(w.Radius) + 1, bpp = w.Bpp;
  for (int32_t k = 0; k < w.RowCount; ++k) {
    const uint8_t* p = w.Rows[k] + i - int64_t(w.Radius) * bpp;
    int64_t d = 0;
    for (; d + 4 <= span; d += 4, p += 4 * bpp) {
      n0 = AddPassing512(n0, p, level);
      n1 = AddPassing512(n1, p + bpp, level);
      n2 = AddPassing512(n2, p + 2 * bpp, level);
      n3 = AddPassing512(n3, p + 3 * bpp, level);
    }
    for (; d < span; ++d, p += bpp) n0 = AddPassing512(n0, p, level);
  }
  return _mm512_add_epi8(_mm512_add_epi8(n0, n1), _mm512_add_epi8(n2, n3));
}

}  // namespace

TL_LANES256 void ValueAtRank256(const Window& w, int64_t begin, int64_t end, int32_t rank, uint8_t* out) {
  const __m256i u = _mm256_set1_epi8(char(RankByte(rank)));
  int64_t i = begin;
  for (; i + 32 <= end; i += 32) {
    __m256i value = _mm256_setzero_si256();
    for (int32_t b = 7; b >= 0; --b) {
      const __m256i mid = _mm256_or_si256(value, _mm256_set1_epi8(char((1 << b) - 1)));
      const __m256i reached = AtOrBelow256(u, Count256(w, i, mid));
      value = _mm256_or_si256(value, _mm256_andnot_si256(reached, _mm256_set1_epi8(char(1 << b))));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), value);
  }
  ValueAtRankPlain(w, i, end, rank, out);
}

TL_LANES512 void ValueAtRank512(const Window& w, int64_t begin, int64_t end, int32_t rank, uint8_t* out) {
  const __m512i u = _mm512_set1_epi8(char(RankByte(rank)));
  int64_t i = begin;
  for (; i + 64 <= end; i += 64) {
    __m512i value = _mm512_setzero_si512();
    for (int32_t b = 7; b >= 0; --b) {
      const __m512i mid = _mm512_or_si512(value, _mm512_set1_epi8(char((1 << b) - 1)));
      const __mmask64 reached = _mm512_cmpge_epu8_mask(Count512(w, i, mid), u);
      value = _mm512_mask_mov_epi8(value, ~reached, _mm512_or_si512(value, _mm512_set1_epi8(char(1 << b))));
    }
    _mm512_storeu_si512(out + i, value);
  }
  ValueAtRank256(w, i, end, rank, out);
}

TL_LANES256 void CountAtOrBelow256(const Window& w, int64_t begin, int64_t end, const uint8_t* levels, uint8_t* out) {
  int64_t i = begin;
  for (; i + 32 <= end; i += 32) {
    const __m256i level = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(levels + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Count256(w, i, level));
  }
  CountAtOrBelowPlain(w, i, end, levels, out);
}

TL_LANES512 void CountAtOrBelow512(const Window& w, int64_t begin, int64_t end, const uint8_t* levels, uint8_t* out) {
  int64_t i = begin;
  for (; i + 64 <= end; i += 64) _mm512_storeu_si512(out + i, Count512(w, i, _mm512_loadu_si512(levels + i)));
  CountAtOrBelow256(w, i, end, levels, out);
}

TL_LANES256 void Minimum256(const Window& w, int64_t begin, int64_t end, uint8_t* out) {
  const int64_t span = 2 * int64_t(w.Radius) + 1;
  int64_t i = begin;
  for (; i + 32 <= end; i += 32) {
    __m256i m = _mm256_set1_epi8(char(255));
    for (int32_t k = 0; k < w.RowCount; ++k) {
      const uint8_t* p = w.Rows[k] + i - int64_t(w.Radius) * w.Bpp;
      for (int64_t d = 0; d < span; ++d, p += w.Bpp)
        m = _mm256_min_epu8(m, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), m);
  }
  MinimumPlain(w, i, end, out);
}

TL_LANES512 void Minimum512(const Window& w, int64_t begin, int64_t end, uint8_t* out) {
  const int64_t span = 2 * int64_t(w.Radius) + 1;
  int64_t i = begin;
  for (; i + 64 <= end; i += 64) {
    __m512i m = _mm512_set1_epi8(char(255));
    for (int32_t k = 0; k < w.RowCount; ++k) {
      const uint8_t* p = w.Rows[k] + i - int64_t(w.Radius) * w.Bpp;
      for (int64_t d = 0; d < span; ++d, p += w.Bpp) m = _mm512_min_epu8(m, _mm512_loadu_si512(p));
    }
    _mm512_storeu_si512(out + i, m);
  }
  Minimum256(w, i, end, out);
}

}  // namespace windowrank
#endif
