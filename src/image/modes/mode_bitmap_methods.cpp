#include "image/modes/mode_bitmap_methods.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "base/simd.h"

#ifdef TL_HAVE_LANES
#include <emmintrin.h>
#endif

#include "image/ops/row_bands.h"
#include "base/pixel_math.h"

namespace ModeBitmap {

const uint8_t BayerMatrix8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

const uint8_t ThresholdMatrix16[16][16] = {
    {0, 235, 59, 219, 15, 231, 55, 215, 2, 232, 56, 217, 12, 229, 52, 213},
    {128, 64, 187, 123, 143, 79, 183, 119, 130, 66, 184, 120, 140, 76, 180, 116},
    {33, 192, 16, 251, 47, 207, 31, 247, 34, 194, 18, 248, 44, 204, 28, 244},
    {161, 97, 144, 80, 175, 111, 159, 95, 162, 98, 146, 82, 172, 108, 156, 92},
    {8, 225, 48, 208, 5, 239, 63, 223, 10, 226, 50, 210, 6, 236, 60, 220},
    {136, 72, 176, 112, 133, 69, 191, 127, 138, 74, 178, 114, 134, 70, 188, 124},
    {41, 200, 24, 240, 36, 197, 20, 255, 42, 202, 26, 242, 38, 198, 22, 252},
    {169, 105, 152, 88, 164, 100, 148, 84, 170, 106, 154, 90, 166, 102, 150, 86},
    {3, 233, 57, 216, 13, 228, 53, 212, 1, 234, 58, 218, 14, 230, 54, 214},
    {131, 67, 185, 121, 141, 77, 181, 117, 129, 65, 186, 122, 142, 78, 182, 118},
    {35, 195, 19, 249, 45, 205, 29, 245, 32, 193, 17, 250, 46, 206, 30, 246},
    {163, 99, 147, 83, 173, 109, 157, 93, 160, 96, 145, 81, 174, 110, 158, 94},
    {11, 227, 51, 211, 7, 237, 61, 221, 9, 224, 49, 209, 4, 238, 62, 222},
    {139, 75, 179, 115, 135, 71, 189, 125, 137, 73, 177, 113, 132, 68, 190, 126},
    {43, 203, 27, 243, 39, 199, 23, 253, 40, 201, 25, 241, 37, 196, 21, 254},
    {171, 107, 155, 91, 167, 103, 151, 87, 168, 104, 153, 89, 165, 101, 149, 85},
};

namespace {

inline const uint8_t* GreyRow(const GreyPlane& p, int32_t y) { return p.Bits + int64_t(y) * p.Stride; }
inline uint8_t* BitRow(const BitPlane& p, int32_t y) { return p.Bits + int64_t(y) * p.Stride; }
inline void SetWhite(uint8_t* row, int32_t x) { row[x >> 3] |= uint8_t(0x80u >> (x & 7)); }

// A pixel is white where its grey value is above the threshold of its position;
// thresholds(y) gives the row of thresholds, repeated every `period` columns.
// Rows that depend on nothing but their own pixels, run in bands.
template <class RowFn>
void EachRow(const GreyPlane& src, RowFn&& fn) {
  ForEachRowBand(src.Height, src.Stride, [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) fn(y);
  });
}

template <class RowThresholds>
void Ordered(const GreyPlane& src, const BitPlane& dst, int32_t period, RowThresholds&& thresholds) {
  EachRow(src, [&](int32_t y) {
    const uint8_t* s = GreyRow(src, y);
    uint8_t* d = BitRow(dst, y);
    const uint8_t* t = thresholds(y);
    for (int32_t x = 0; x < src.Width; ++x)
      if (s[x] > t[x % period]) SetWhite(d, x);
  });
}

}  // namespace

namespace {

// White is the top bit of the grey byte. Eight of them, gathered by one multiply with
// the leftmost pixel in the high bit, make one byte of the row.
inline uint8_t TopBits8(const uint8_t* s) {
  uint64_t v;
  std::memcpy(&v, s, 8);
  const uint64_t tops = (v >> 7) & 0x0101010101010101ull;
  return uint8_t((tops * 0x8040201008040201ull) >> 56);
}

#ifdef TL_HAVE_LANES
// Sixteen pixels make two bytes of the row in one step. The byte mask takes the top bit
// of every byte, the first byte in its lowest bit; turning each half of eight bytes round
// first puts the leftmost pixel of each half in the high bit, as the row wants.
inline void TopBits16(const uint8_t* s, uint8_t* d) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3)), _MM_SHUFFLE(0, 1, 2, 3));
  v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
  const uint16_t bits = uint16_t(_mm_movemask_epi8(v));
  std::memcpy(d, &bits, 2);  // little-endian: the first byte of the row is the low one
}

// Sixty-four pixels make eight bytes: four byte masks side by side, the first pixel of
// each byte in its lowest bit, then the bits of every byte turned round at once.
inline void TopBits64(const uint8_t* s, uint8_t* d) {
  uint64_t m = 0;
  for (int i = 0; i < 4; ++i)
    m |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * i)))))
         << (16 * i);
  m = ((m >> 1) & 0x5555555555555555ull) | ((m & 0x5555555555555555ull) << 1);
  m = ((m >> 2) & 0x3333333333333333ull) | ((m & 0x3333333333333333ull) << 2);
  m = ((m >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((m & 0x0F0F0F0F0F0F0F0Full) << 4);
  std::memcpy(d, &m, 8);  // little-endian: the first byte of the row is the low one
}
#endif

void ThresholdRow(const uint8_t* s, int32_t w, uint8_t* d) {
  int32_t x = 0;
#ifdef TL_HAVE_LANES
  for (; x + 64 <= w; x += 64) TopBits64(s + x, d + (x >> 3));
  for (; x + 16 <= w; x += 16) TopBits16(s + x, d + (x >> 3));
#endif
  for (; x + 8 <= w; x += 8) d[x >> 3] = TopBits8(s + x);
  // The last byte's bits past the row stay as the zeroed plane has them.
  for (; x < w; ++x)
    if (s[x] >= 128) SetWhite(d, x);
}

}  // namespace

void Threshold50(const GreyPlane& src, const BitPlane& dst) {
  EachRow(src, [&](int32_t y) { ThresholdRow(GreyRow(src, y), src.Width, BitRow(dst, y)); });
}

void Bayer8(const GreyPlane& src, const BitPlane& dst) {
  // The first pixel of a row uses column 1 of the matrix.
  uint8_t rows[8][8];
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) rows[r][c] = uint8_t(4 * BayerMatrix8[r][(c + 1) % 8]);
  Ordered(src, dst, 8, [&](int32_t y) { return rows[y % 8]; });
}

void Threshold16(const GreyPlane& src, const BitPlane& dst) {
  // Matrix rows are counted from the bottom of the image.
  Ordered(src, dst, 16, [&](int32_t y) { return ThresholdMatrix16[(src.Height - 1 - y) % 16]; });
}

namespace {

// The sum of all grey values; whole numbers add up in any order, so bands may run on
// several threads.
int64_t GreySum(const GreyPlane& src) {
  std::atomic<int64_t> total{0};
  ForEachRowBand(src.Height, src.Stride, [&](int32_t y0, int32_t y1) {
    int64_t sum = 0;
    for (int32_t y = y0; y < y1; ++y) {
      const uint8_t* s = GreyRow(src, y);
      // Chunks small enough for a 32-bit sum, which the compiler adds in vectors.
      for (int32_t x0 = 0; x0 < src.Width; x0 += 1 << 16) {
        const int32_t n = std::min(src.Width - x0, int32_t(1) << 16);
        uint32_t part = 0;
        for (int32_t x = 0; x < n; ++x) part += s[x0 + x];
        sum += part;
      }
    }
    total += sum;
  });
  return total;
}

// One row of error diffusion. `current` holds the row's plane values, `errors` gets each
// pixel's error. The value of the next pixel is carried in a register rather than
// stored and loaded again, which is the same sum in the same order.
template <class Divide>
void DiffuseRow(const float* current, int32_t w, float mean, Divide divide, float* errors, uint8_t* bits) {
  float v = current[1];
  uint32_t byte = 0;
  for (int32_t x = 0; x < w; ++x) {
    const bool white = v > mean;
    // Both errors from the same v, then one chosen: the choice stays off the chain
    // from one pixel to the next.
    const float eWhite = divide(v - 255.0f), eBlack = divide(v);
    const float e = white ? eWhite : eBlack;
    errors[x] = e;
    byte = (byte << 1) | uint32_t(white);
    if ((x & 7) == 7) bits[x >> 3] = uint8_t(byte);
    v = current[x + 2] + 7.0f * e;
  }
  if (w & 7) bits[w >> 3] = uint8_t(byte << (8 - (w & 7)));
}

// The shares the row below gets, in the order the pixels above hand them out: from the
// pixel up-left e, from the one above 5 e, from the one up-right 3 e.
void SpreadBelow(const float* errors, int32_t w, float* below) {
  if (w == 1) {
    below[1] += 5.0f * errors[0];
    return;
  }
  below[1] = (below[1] + 5.0f * errors[0]) + 3.0f * errors[1];
  for (int32_t j = 2; j < w; ++j)
    below[j] = ((below[j] + errors[j - 2]) + 5.0f * errors[j - 1]) + 3.0f * errors[j];
  below[w] = (below[w] + errors[w - 2]) + 5.0f * errors[w - 1];
}

}  // namespace

void FloydSteinberg(const GreyPlane& src, const BitPlane& dst, int32_t value) {
  const int32_t divisorValue = value < 1 ? 1 : value;
  const float divisor = float(divisorValue);
  const int32_t w = src.Width, h = src.Height;
  if (w <= 0 || h <= 0) return;
  const float mean = float(GreySum(src) / (int64_t(w) * h));
  // Errors reach only the next pixel and the row below, so two rows of the plane
  // suffice; each has one margin cell on either side, never read.
  std::vector<float> current(size_t(w) + 2), below(size_t(w) + 2), errors(static_cast<size_t>(w));
  for (int32_t x = 0; x < w; ++x) current[size_t(x) + 1] = GreyRow(src, 0)[x];
  // A power of two divides exactly as its reciprocal multiplies, and a product is quicker.
  const bool powerOfTwo = (divisorValue & (divisorValue - 1)) == 0;
  const float inverse = 1.0f / divisor;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* d = BitRow(dst, y);
    if (powerOfTwo) DiffuseRow(current.data(), w, mean, [inverse](float e) { return e * inverse; }, errors.data(), d);
    else DiffuseRow(current.data(), w, mean, [divisor](float e) { return e / divisor; }, errors.data(), d);
    if (y + 1 == h) break;  // the last row's shares fall into the margin
    const uint8_t* next = GreyRow(src, y + 1);
    for (int32_t x = 0; x < w; ++x) below[size_t(x) + 1] = next[x];
    SpreadBelow(errors.data(), w, below.data());
    current.swap(below);
  }
}

void AlternatingDiffusion(const GreyPlane& src, const BitPlane& dst) {
  const int32_t w = src.Width, h = src.Height, stride = src.Stride;
  std::vector<uint8_t> work(src.Bits, src.Bits + int64_t(stride) * h);
  // A share is e x 3/8 or e x 1/4, so v + share is exactly t / 8 for the integer
  // t = 8v + e x 3 or 8v + e x 2: rounding it half to even needs no floating point.
  auto add = [&](int32_t x, int32_t y, int32_t eighths) {
    uint8_t& v = work[size_t(int64_t(y) * stride + x)];
    const int32_t t = 8 * int32_t(v) + eighths;
    // floor((t + 3 + odd) / 8) with odd the parity of floor(t / 8): halves go to even.
    const int32_t q = (t + 3 + ((t >> 3) & 1)) >> 3;
    v = ClampToByte(q);
  };
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* d = BitRow(dst, y);
    const bool rowBelow = y < h - 1;
    for (int32_t x = 0; x < w; ++x) {
      const int32_t v = work[size_t(int64_t(y) * stride + x)];
      const int32_t white = v > 128;
      d[x >> 3] |= uint8_t(white << (7 - (x & 7)));
      const int32_t e = v - 255 * white;
      if ((x & 1) == 0) {
        if (x >= w - 1) continue;
        add(x + 1, y, 3 * e);
        if (rowBelow) {
          add(x, y + 1, 3 * e);
          add(x + 1, y + 1, 2 * e);
        }
      } else {
        add(x - 1, y, 3 * e);  // already decided: never read again
        if (rowBelow) {
          add(x, y + 1, 3 * e);
          add(x - 1, y + 1, 2 * e);
        }
      }
    }
  }
}

}  // namespace ModeBitmap
