// The 256-bit forms of the four-sample sampler of rows mapped whole: the cells of Add
// and the sums of AddCell (distortion_resampler.h), four samples of a pixel side by side.
#include "filters/distortion_resampler.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include <algorithm>
#include <vector>

#include "filters/lane_math.h"

namespace Distortion {

// Colour pixels take their channels side by side: each pair of neighbours' bytes is
// weighed in one step; the sums are the scalar ones exactly.
template <int kBpp>
TL_LANES256 void Source::SampleRow(const int32_t* cells, int32_t n, uint8_t* out) const {
  const int32_t* ahead = cells + 16 * std::min(kPrefetchPixels, n);
  const int32_t* last = cells + 16 * n;
  // Byte pairs (cell, right neighbour) of each channel as 16-bit lanes.
  const __m128i pairs = kBpp == 4 ? _mm_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1)
                                  : _mm_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1);
  for (const int32_t* q = cells; q < last; q += 16, out += kBpp) {
    // Scattered mappings read all over the copy: its cells are asked for ahead. The four
    // samples of a pixel lie within a pixel of each other where the mapping is smooth,
    // so the first and the last (which lie apart the most) bring in the lines of all four.
    if (ahead < last) {
      for (int32_t k : {0, 3}) {
        const uint8_t* p = Copy.At(ahead[k], ahead[4 + k]);
        __builtin_prefetch(p);
        __builtin_prefetch(p + Copy.Stride);
      }
      ahead += 16;
    }
    if (kBpp == 1) {
      int32_t acc[1] = {};
      for (int32_t k = 0; k < 4; ++k) AddCell<1>(q[k], q[4 + k], q[8 + k], q[12 + k], acc);
      out[0] = uint8_t(acc[0] >> 2);
      continue;
    }
    __m128i acc = _mm_setzero_si128();
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t ix = q[k], iy = q[4 + k], fx = q[8 + k], fy = q[12 + k];
      // Eight bytes from a cell: on the copy's last row, past its last three-byte
      // cell, they would run off the copy.
      if (kBpp == 3 && iy >= H - 1) {
        alignas(16) int32_t one[4] = {};
        AddCell<kBpp>(ix, iy, fx, fy, one);
        acc = _mm_add_epi32(acc, _mm_load_si128(reinterpret_cast<const __m128i*>(one)));
        continue;
      }
      const uint8_t* p = Copy.At(ix, iy);
      const __m128i across = _mm_set1_epi32(int32_t(uint32_t(fx) << 16 | uint32_t(1024 - fx)));
      const __m128i top =
          _mm_madd_epi16(_mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), pairs), across);
      const __m128i bottom = _mm_madd_epi16(
          _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + Copy.Stride)), pairs), across);
      const __m128i v =
          _mm_add_epi32(_mm_mullo_epi32(top, _mm_set1_epi32(1024 - fy)), _mm_mullo_epi32(bottom, _mm_set1_epi32(fy)));
      acc = _mm_add_epi32(acc, _mm_srli_epi32(v, 20));
    }
    alignas(16) int32_t sum[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(sum), acc);
    for (int c = 0; c < kBpp; ++c) out[c] = uint8_t(sum[c] >> 2);
  }
}

template void Source::SampleRow<1>(const int32_t*, int32_t, uint8_t*) const;
template void Source::SampleRow<3>(const int32_t*, int32_t, uint8_t*) const;
template void Source::SampleRow<4>(const int32_t*, int32_t, uint8_t*) const;

TL_LANES256 void Source::CellsOf(const double* sx, const double* sy, int32_t n, int32_t* cells) const {
  using namespace Lanes;
  const D4 zero = Splat(0), wMax = Splat(W), hMax = Splat(H);
  for (int32_t i = 0; i < n; ++i, cells += 16) {
    D4 x = Load(sx + 4 * i), y = Load(sy + 4 * i);
    x = Select(x >= zero, Select(x >= wMax, wMax - 1, x), zero);
    y = Select(y >= zero, Select(y >= hMax, hMax - 1, y), zero);
    const D4 ix = Round(x - 0.5), iy = Round(y - 0.5);
    const D4 fx = Round((x - ix) * 1024), fy = Round((y - iy) * 1024);
    for (int k = 0; k < 4; ++k) {
      cells[k] = int32_t(ix[k]);
      cells[4 + k] = int32_t(iy[k]);
      cells[8 + k] = int32_t(fx[k]);
      cells[12 + k] = int32_t(fy[k]);
    }
  }
}

template <int kBpp>
void SampleMappedRowWide(const Source& src, const double* sx, const double* sy, int32_t n, uint8_t* out) {
  std::vector<int32_t>& cells = MappedRowBuffers::OfThisThread().Cells;
  cells.resize(size_t(n) * 16);
  src.CellsOf(sx, sy, n, cells.data());
  src.SampleRow<kBpp>(cells.data(), n, out);
}

template void SampleMappedRowWide<1>(const Source&, const double*, const double*, int32_t, uint8_t*);
template void SampleMappedRowWide<3>(const Source&, const double*, const double*, int32_t, uint8_t*);
template void SampleMappedRowWide<4>(const Source&, const double*, const double*, int32_t, uint8_t*);

}  // namespace Distortion
#endif
