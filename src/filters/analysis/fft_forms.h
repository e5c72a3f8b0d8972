#pragma once
// The forms of the frequency-domain kernels one run uses, picked once from a level: the
// operations fill a Forms when they start and call through it, so that no block of lines
// asks for the level again. Every form of a kernel gives the bytes of its plain form.
#include <cstddef>
#include <cstdint>

#include "base/simd.h"

namespace fft {

class Twiddles;
struct ShownRows;

struct Forms {
  // The butterflies of a full block of lines (kBlockLanes interleaved sequences).
  void (*BlockButterflies)(const Twiddles& twiddles, float* re, float* im);
  // Element n of row l of a full block of rows into buf at (order ? order[n] : n) * 16 + l,
  // for n < count; returns how many elements it did, from the first (the rest is left to
  // the caller's plain loop).
  int32_t (*GatherRowBlock)(const float* const* rows, int32_t count, const int32_t* order, float* buf);
  // Element n * 16 + l of buf to element n of row l, likewise.
  int32_t (*ScatterRowBlock)(const float* buf, int32_t count, float* const* rows);
  // Element n * 16 + l of buf to dst[n * step + l] past the caches, dst and every step on
  // a cache line; null where no form can, and the columns are then scattered.
  void (*StreamColumnBlock)(const float* buf, int32_t count, float* dst, size_t step);
  // Byte l * bpp + ch of row y (src + y * stride) as a float into re at order[y] * 16 + l,
  // for l < 16 and y < count, and into im too with fillImag.
  void (*GatherImageBlock)(const uint8_t* src, int64_t stride, int32_t bpp, int32_t ch, int32_t count,
                           const int32_t* order, bool fillImag, float* re, float* im);
  // Element m of the 16 lanes of re and im times its factor f[min(m, count - m) * 16 + l],
  // in doubles, rounded to float and put at element order[m] (a bit reversal, so each
  // element trades places with the one at order[m]).
  void (*FactorToReversed)(float* re, float* im, const double* f, const int32_t* order, int32_t count);
  // Element m of row l to out[m * 16 + l], for m < count and l < 16: the factors of a
  // full block of rows laid out as its lanes.
  void (*InterleaveFactors)(const double* const* rows, int32_t count, double* out);
  // The spectrum's bytes of a full block of rows (WriteShownRows).
  void (*WriteShownRows)(const ShownRows& s, const float* re, const float* im);
  // ResultToByte of element y * 16 + l of re times scale (in floats) to out[y * stride +
  // l * bpp], for y < rows and l < 16: a filtered block of columns back into its pixels.
  void (*WriteResultColumns)(const float* re, float scale, int32_t rows, uint8_t* out, int64_t stride, int32_t bpp);
};

// The forms of `level`: the widest each kernel has at or below it.
Forms FormsAt(Simd::Level level);

// The forms of the level active now, for a run that starts.
inline Forms ActiveForms() { return FormsAt(Simd::Active()); }

// The plain forms, which every other form must equal.
void PlainBlockButterflies(const Twiddles& twiddles, float* re, float* im);
int32_t PlainGatherRowBlock(const float* const* rows, int32_t count, const int32_t* order, float* buf);
int32_t PlainScatterRowBlock(const float* buf, int32_t count, float* const* rows);
void PlainGatherImageBlock(const uint8_t* src, int64_t stride, int32_t bpp, int32_t ch, int32_t count,
                           const int32_t* order, bool fillImag, float* re, float* im);
void PlainFactorToReversed(float* re, float* im, const double* f, const int32_t* order, int32_t count);
void PlainInterleaveFactors(const double* const* rows, int32_t count, double* out);
void PlainWriteShownRows(const ShownRows& s, const float* re, const float* im);
void PlainWriteResultColumns(const float* re, float scale, int32_t rows, uint8_t* out, int64_t stride, int32_t bpp);

}  // namespace fft
