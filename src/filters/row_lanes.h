#pragma once
// Real values of a row four at a time in wide lanes, where the processor has them. Each
// lane takes the same correctly rounded steps as the plain loop (products, sums,
// quotients and roots, never fused), so the values are bit for bit those of one pixel at
// a time; the lanes only let the slow divisions and roots of a row overlap.
#include <cmath>
#include <cstdint>

#include "base/simd.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>
#endif

namespace rowlanes {

// The plain loops.
// out[i] = ((x0 + i) k + b) / d for i = 0 .. n - 1 (x0 + n within the 32-bit range).
inline void AffineQuotientsPlain(int32_t x0, int32_t n, double k, double b, double d, double* out) {
  for (int32_t i = 0; i < n; ++i) out[i] = (double(x0 + i) * k + b) / d;
}

// out[i] = num / (sqrt(u[i]^2 + v2) + eps) for i = 0 .. n - 1.
inline void InverseDistancesPlain(const double* u, int32_t n, double v2, double num, double eps, double* out) {
  for (int32_t i = 0; i < n; ++i) out[i] = num / (std::sqrt(u[i] * u[i] + v2) + eps);
}

#ifdef TL_HAVE_LANES
TL_LANES256 inline void AffineQuotientsWide(int32_t x0, int32_t n, double k, double b, double d, double* out) {
  const __m256d vk = _mm256_set1_pd(k), vb = _mm256_set1_pd(b), vd = _mm256_set1_pd(d);
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i x = _mm_add_epi32(_mm_set1_epi32(x0 + i), _mm_setr_epi32(0, 1, 2, 3));
    const __m256d q = _mm256_div_pd(_mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(x), vk), vb), vd);
    _mm256_storeu_pd(out + i, q);
  }
  AffineQuotientsPlain(x0 + i, n - i, k, b, d, out + i);
}

TL_LANES256 inline void InverseDistancesWide(const double* u, int32_t n, double v2, double num, double eps,
                                             double* out) {
  const __m256d vv = _mm256_set1_pd(v2), vn = _mm256_set1_pd(num), ve = _mm256_set1_pd(eps);
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m256d x = _mm256_loadu_pd(u + i);
    const __m256d l = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(x, x), vv));
    _mm256_storeu_pd(out + i, _mm256_div_pd(vn, _mm256_add_pd(l, ve)));
  }
  InverseDistancesPlain(u + i, n - i, v2, num, eps, out + i);
}
#endif

// The forms that run at one level, picked once when an operation starts, by
// RowFormsAt(Simd::Active()).
struct RowForms {
  void (*AffineQuotients)(int32_t x0, int32_t n, double k, double b, double d, double* out);
  void (*InverseDistances)(const double* u, int32_t n, double v2, double num, double eps, double* out);
};

inline RowForms RowFormsAt([[maybe_unused]] Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {AffineQuotientsWide, InverseDistancesWide};
#endif
  return {AffineQuotientsPlain, InverseDistancesPlain};
}

}  // namespace rowlanes
