// Illusion: every pixel is mixed with the pixel D away in a direction that turns with
// its angle around the centre (plus pi / Division); the mix grows from nothing at the
// centre to a full replacement R away, R being half the work box's diagonal.
//
// A row is done in runs of pixels: first the geometry of the run (where each pixel reads
// its source and how much of it it takes), then the mix of the run's bytes. Where the
// processor has the wide lanes both go eight pixels at a time in approximate arithmetic
// whose error is bounded, and whatever lies too near a rounding step for that bound is
// redone the plain way, so the bytes are the plain ones.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/byte_lanes.h"
#include "filters/artistic/illusion_steps.h"
#include "filters/blur_distort/distortion_resampler.h"
#include "filters/blur_distort/lane_math.h"
#include "filters/filter_frame.h"
#include "filters/wide_lanes.h"
#include "image/cimage.h"

namespace {

using IllusionSteps::kAnglePi;
using IllusionSteps::kSteps;
using IllusionSteps::kStepsPerRadian;
constexpr double kTurn = TurnSteps::kTurn;
constexpr double kHalfTurn = 3.14159265358979;
constexpr int32_t kRun = 64;  // pixels whose geometry is made before they are mixed
static_assert(kSteps == Distortion::TurnTable::kSteps);

// atan2(dy, dx) by cases, with the truncated pi.
double Angle(double dx, double dy) {
  if (dx > 0) return dy == 0 ? 0.0 : std::atan(dy / dx);
  if (dx == 0) return dy > 0 ? kAnglePi / 2 : (dy < 0 ? -kAnglePi / 2 : 0.0);
  if (dy == 0) return kAnglePi;
  return (dy > 0 ? 1.0 : -1.0) * (kAnglePi - std::atan(std::abs(dy) / std::abs(dx)));
}

// atan(q) for q >= 0 within 1e-11: the arc tangent of the nearest of eight points in
// [0, 1] plus a short series in the remainder (|z| <= 1/16), and pi / 2 - atan(1 / q)
// above 1. Used only where the turn it gives is far from a step of the table.
class QuickArcTangent {
 public:
  QuickArcTangent() {
    for (int32_t i = 0; i < 8; ++i) at_[i] = std::atan((i + 0.5) / 8);
  }
  double operator()(double q) const { return q <= 1 ? Unit(q) : 1.5707963267948966 - Unit(1 / q); }

 private:
  double Unit(double t) const {
    const int32_t i = std::min(int32_t(t * 8), 7);
    const double c = (i + 0.5) / 8, z = (t - c) / (1 + t * c), z2 = z * z;
    return at_[i] + z * (1 - z2 * (1.0 / 3 - z2 * (1.0 / 5 - z2 * (1.0 / 7))));
  }
  double at_[8];
};

// Angle() with the quick arc tangent.
double QuickAngle(const QuickArcTangent& arc, double dx, double dy) {
  if (dx > 0) return dy == 0 ? 0.0 : (dy > 0 ? arc(dy / dx) : -arc(-dy / dx));
  if (dx == 0) return dy > 0 ? kAnglePi / 2 : (dy < 0 ? -kAnglePi / 2 : 0.0);
  if (dy == 0) return kAnglePi;
  return (dy > 0 ? 1.0 : -1.0) * (kAnglePi - arc(std::abs(dy) / std::abs(dx)));
}

// How near a whole turn, and how near a rounding step of the table, an angle may lie
// before an angle within 1e-11 of it might fall on the other side.
constexpr double kTurnMargin = 1e-9, kStepMargin = 0.4999;

// The table step of a turn: theta wrapped into one turn, scaled to the table and rounded.
// `Sure` is false where theta lies within the margins.
struct TableStep {
  int32_t K;
  bool Sure;
};
TableStep StepOf(double theta) {
  const double turns = theta * TurnSteps::kTurnsPerRadian;
  double wrapped = theta - FloorSmall(turns) * kTurn;
  if (wrapped < 0) wrapped += kTurn;
  const double scaled = wrapped * kStepsPerRadian, rounded = RoundHalfEvenSmall(scaled);
  const bool sure = std::abs(turns - RoundHalfEvenSmall(turns)) > kTurnMargin && std::abs(scaled - rounded) < kStepMargin;
  return {std::clamp(int32_t(rounded), 0, kSteps), sure};
}

// Where the pixels of a run read and how much of the source they take.
struct RunGeometry {
  int64_t Offset[kRun];  // of the source pixel in the copy
  double Weight[kRun];   // 0 .. 256
};

#ifdef TL_HAVE_LANES
// The lanes' form of a run: source offsets in 32 bits (a picture's memory stays below
// 2^31 bytes) and the weights as whole multiples of 2^-14, within 1.01 such units of the
// exact weight (see the mix); the exact weight of the pixels after the last eight.
struct LaneRun {
  int32_t Offset[kRun];
  int32_t Weight[kRun];
  double Exact[kRun];
};

// The shift of a table step, D cos and D sin rounded, as two 16-bit halves (x low, y
// high); kTieShift where either product lies within kTieMargin of a half, so near that
// x - D cos, rounded in double, might round the other way. Away from a half the
// rounding of x - v is x less the rounding of v: the double difference lies within
// 2^-21 of the true one for any column below 2^31.
constexpr int32_t kTieShift = 0x8000;  // the low half reads -32768, beyond any shift
constexpr double kTieMargin = 1e-6;
constexpr int32_t kMostLaneShift = 16383;
#endif

struct IllusionMap {
  int32_t D = 0, Width = 0, Height = 0, Bpp = 0;
  int64_t Stride = 0;
  double Phi = 0;
  std::vector<double> Dx;  // (x - CenterX) / R for every column
  const Distortion::TurnTable* Turn = nullptr;
  QuickArcTangent Arc;
#ifdef TL_HAVE_LANES
  std::vector<float> Dxf, Dx2;  // dx and dx^2 of every column in single precision
  std::vector<int32_t> Shifts;  // of every table step
#endif

  double Weight(int32_t x, double dy) const {
    const double dx = Dx[size_t(x)];
    return std::min(256.0, 256 * std::sqrt(dx * dx + dy * dy));
  }
  // The source offset and weight of pixel x of a row whose dy is given.
  void Pixel(int32_t x, int32_t y, double dy, int64_t& offset, double& weight) const {
    const double dx = Dx[size_t(x)];
    weight = Weight(x, dy);
    TableStep step = StepOf(QuickAngle(Arc, dx, dy) + Phi);
    if (!step.Sure) step = StepOf(Angle(dx, dy) + Phi);
    Source(x, y, step.K, offset);
  }
  // Every value rounded here stays small: no library call is needed to round it.
  void Source(int32_t x, int32_t y, int32_t k, int64_t& offset) const {
    const int32_t sx = std::clamp(int32_t(RoundHalfEvenSmall(x - D * Turn->Cos[size_t(k)])), 0, Width - 1);
    const int32_t sy = std::clamp(int32_t(RoundHalfEvenSmall(y - D * Turn->Sin[size_t(k)])), 0, Height - 1);
    offset = int64_t(sy) * Stride + int64_t(sx) * Bpp;
  }

  void Geometry(int32_t y, double dy, int32_t x0, int32_t n, RunGeometry& g) const {
    for (int32_t i = 0; i < n; ++i) Pixel(x0 + i, y, dy, g.Offset[i], g.Weight[i]);
  }

#ifdef TL_HAVE_LANES
  // Whether the lanes can take this picture: offsets and shifts fit their halves.
  bool TakesLanes(int64_t bytes) const { return bytes < (int64_t(1) << 31) && D <= kMostLaneShift; }

  void PrepareLanes() {
    Dxf.resize(Dx.size());
    Dx2.resize(Dx.size());
    for (size_t x = 0; x < Dx.size(); ++x) Dxf[x] = float(Dx[x]), Dx2[x] = float(Dx[x] * Dx[x]);
    Shifts.resize(size_t(kSteps) + 1);
    for (int32_t k = 0; k <= kSteps; ++k) {
      const double vx = D * Turn->Cos[size_t(k)], vy = D * Turn->Sin[size_t(k)];
      const double rx = RoundHalfEvenSmall(vx), ry = RoundHalfEvenSmall(vy);
      const bool tie = std::abs(vx - rx) > 0.5 - kTieMargin || std::abs(vy - ry) > 0.5 - kTieMargin;
      Shifts[size_t(k)] = tie ? kTieShift : int32_t(uint16_t(int16_t(rx)) | uint32_t(int32_t(ry)) << 16);
    }
  }

  // Eight pixels at a time, in single precision: the weight, and the step count (see
  // illusion_steps.h), whose nearest whole number, wrapped into one turn, is the step
  // unless it lies within the count's error of a half, or the step wraps to 0, where the
  // plain wrap may give either end of the table. The source is then found by the shift of
  // the step. A pixel whose step is in doubt, that lies on the centre's column (where the
  // angle is one of the cases' constants) or whose shift is a tie finds its source the
  // plain way; so do the pixels after the last eight. The row is not the centre's.
  TL_LANES256 void GeometryLanes(const IllusionSteps::RowSteps& row, int32_t y, double dy, int32_t x0, int32_t n,
                                 LaneRun& g) const {
    const __m256 dy2 = _mm256_set1_ps(float(dy * dy)), most = _mm256_set1_ps(256), unit = _mm256_set1_ps(16384);
    const __m256 sign = _mm256_set1_ps(-0.0f), sure = _mm256_set1_ps(0.5f - IllusionSteps::kSingleStepError);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), zero = _mm256_setzero_si256();
    const __m256i right = _mm256_set1_epi32(Width - 1), bottom = _mm256_set1_epi32(Height - 1);
    const __m256i ys = _mm256_set1_epi32(y), tie = _mm256_set1_epi32(-32768), turn = _mm256_set1_epi32(kSteps - 1);
    const __m256i stride = _mm256_set1_epi32(int32_t(Stride)), bpp = _mm256_set1_epi32(Bpp);
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
      const int32_t x = x0 + i;
      const __m256 far = _mm256_mul_ps(_mm256_sqrt_ps(_mm256_add_ps(_mm256_loadu_ps(&Dx2[size_t(x)]), dy2)), most);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(&g.Weight[i]),
                          _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_min_ps(far, most), unit)));
      const __m256 dx = _mm256_loadu_ps(&Dxf[size_t(x)]);
      const IllusionSteps::EightSteps count = IllusionSteps::StepsOfEight(row, dx);
      const __m256 rounded = _mm256_round_ps(count.Fraction, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
      const __m256 off = _mm256_andnot_ps(sign, _mm256_sub_ps(count.Fraction, rounded));
      const __m256i k = _mm256_and_si256(_mm256_add_epi32(count.Whole, _mm256_cvtps_epi32(rounded)), turn);
      int32_t doubt = _mm256_movemask_ps(_mm256_or_ps(
          _mm256_or_ps(_mm256_cmp_ps(off, sure, _CMP_GE_OQ), _mm256_cmp_ps(dx, _mm256_setzero_ps(), _CMP_EQ_OQ)),
          _mm256_castsi256_ps(_mm256_cmpeq_epi32(k, zero))));
      const __m256i shift = _mm256_i32gather_epi32(Shifts.data(), k, 4);
      const __m256i sx0 = _mm256_srai_epi32(_mm256_slli_epi32(shift, 16), 16), sy0 = _mm256_srai_epi32(shift, 16);
      doubt |= _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(sx0, tie)));
      const __m256i xs = _mm256_add_epi32(_mm256_set1_epi32(x), lanes);
      const __m256i sx = _mm256_min_epi32(_mm256_max_epi32(_mm256_sub_epi32(xs, sx0), zero), right);
      const __m256i sy = _mm256_min_epi32(_mm256_max_epi32(_mm256_sub_epi32(ys, sy0), zero), bottom);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(&g.Offset[i]),
                          _mm256_add_epi32(_mm256_mullo_epi32(sy, stride), _mm256_mullo_epi32(sx, bpp)));
      for (; doubt != 0; doubt &= doubt - 1) {
        const int32_t j = __builtin_ctz(uint32_t(doubt));
        int64_t offset;
        double weight;
        Pixel(x + j, y, dy, offset, weight);
        g.Offset[i + j] = int32_t(offset);
      }
    }
    for (; i < n; ++i) {
      int64_t offset;
      Pixel(x0 + i, y, dy, offset, g.Exact[i]);
      g.Offset[i] = int32_t(offset);
    }
  }
#endif
};

// The mix of a source byte s into the pixel's byte c by the weight w, then the mask.
inline uint8_t Mixed(int32_t s, int32_t c, double w, int32_t m) {
  const int32_t v = int32_t(RoundHalfEvenSmall(s * w + (256 - w) * c)) / 256;
  return BlendByMask(c, v, m);
}

void MixRunPlain(const uint8_t* src, uint8_t* px, int32_t bpp, int32_t channels, const RunGeometry& g, int32_t n,
                 const uint8_t* mask) {
  for (int32_t i = 0; i < n; ++i, px += bpp) {
    const int32_t m = mask ? mask[i] : 255;
    if (m == 0) continue;
    const uint8_t* s = src + g.Offset[i];
    for (int32_t c = 0; c < channels; ++c) px[c] = Mixed(s[c], px[c], g.Weight[i], m);
  }
}

#ifdef TL_HAVE_LANES
// The mix in 32-bit lanes, eight bytes at a time. With d = s - c the exact sum is
// 256 c + d w, so the byte is c + floor((d w + 1/2) / 256) unless d w + 1/2 lies at a
// multiple of 256 (the plain sum lies within 3e-11 of the exact one). With the lanes'
// weight q, |q - w 2^14| <= 1.01, a = d q + 2^13 lies within 258 of (d w + 1/2) 2^14:
// the byte is c + (a >> 22) wherever a lies more than kMixMargin from a multiple of 2^22,
// and the few bytes nearer are mixed the plain way.
constexpr int32_t kMixMargin = 320;

// For each of the bpp groups of eight bytes of eight pixels: the pixel of every byte, its
// place in the pixel's word, and whether the weight applies (not to alpha, which mixes
// with weight 0 and so stays).
struct ByteLanePlaces {
  alignas(32) int32_t Pixel[4][8];
  alignas(32) int32_t Shift[4][8];
  alignas(32) int32_t Keep[4][8];
};
constexpr ByteLanePlaces MakeByteLanePlaces(int32_t bpp) {
  ByteLanePlaces t{};
  for (int32_t c = 0; c < bpp; ++c)
    for (int32_t l = 0; l < 8; ++l) {
      t.Pixel[c][l] = (8 * c + l) / bpp;
      t.Shift[c][l] = 8 * ((8 * c + l) % bpp);
      t.Keep[c][l] = (8 * c + l) % bpp < 3 ? -1 : 0;
    }
  return t;
}
inline constexpr ByteLanePlaces kByteLanePlaces[5] = {{}, MakeByteLanePlaces(1), {}, MakeByteLanePlaces(3),
                                                     MakeByteLanePlaces(4)};

TL_LANES256 inline __m256i LoadLanes(const int32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// The plain mix of one byte, without the mask.
inline uint8_t MixedByte(int32_t s, int32_t c, double w) {
  return uint8_t(int32_t(RoundHalfEvenSmall(s * w + (256 - w) * c)) / 256);
}

// The bytes of the eight pixels from i on whose lanes' mix lies too near a step, mixed
// the plain way.
template <int kBpp>
TL_LANES256 void RedoDoubtfulBytes(const IllusionMap& map, const LaneRun& g, const uint8_t* src, double dy, int32_t x0,
                                   int32_t i, const uint8_t* cur, uint8_t* out) {
  for (int32_t j = i * kBpp; j < (i + 8) * kBpp; ++j) {
    const int32_t p = j / kBpp, c = j % kBpp;
    if (c == 3) continue;
    const int32_t s = src[g.Offset[p] + c], q = g.Weight[p] * (s - cur[j]) + (1 << 13);
    if (((q + kMixMargin) & ((1 << 22) - 1)) <= 2 * kMixMargin) out[j] = MixedByte(s, cur[j], map.Weight(x0 + p, dy));
  }
}

// The mix of a run in the lanes: eight pixels at a time their source words gathered
// (four bytes from each source; where one lies in the copy's last three bytes, the words
// of those eight are read one by one), the mix of their bytes and, under a mask, the
// mask blend. `cur` is the run's first pixel in the copy, `px` in the picture.
template <int kBpp>
TL_LANES256 void MixRunLanes(const IllusionMap& map, const LaneRun& g, const uint8_t* src, size_t srcSize, double dy,
                             int32_t x0, int32_t n, const uint8_t* cur, uint8_t* px, const uint8_t* mask) {
  alignas(32) uint8_t mixed[kRun * 4], weights[kRun * 4];
  uint8_t* out = mask ? mixed : px;
  const ByteLanePlaces& t = kByteLanePlaces[kBpp];
  const __m256i half = _mm256_set1_epi32(1 << 13), margin = _mm256_set1_epi32(kMixMargin);
  const __m256i cell = _mm256_set1_epi32((1 << 22) - 1), near = _mm256_set1_epi32(2 * kMixMargin + 1);
  const __m256i byte = _mm256_set1_epi32(255), lastWord = _mm256_set1_epi32(int32_t(srcSize) - 4);
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  const int32_t n8 = n & ~7;
  for (int32_t i = 0; i < n8; i += 8) {
    const __m256i offsets = LoadLanes(&g.Offset[i]);
    __m256i words;
    if (_mm256_testz_si256(_mm256_cmpgt_epi32(offsets, lastWord), _mm256_cmpgt_epi32(offsets, lastWord))) {
      words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(src), offsets, 1);
    } else {
      alignas(32) uint32_t w[8];
      for (int32_t j = 0; j < 8; ++j) {
        const uint8_t* s = src + g.Offset[i + j];
        w[j] = size_t(g.Offset[i + j]) + 4 <= srcSize ? LoadColourWord(s, true) : LoadColourWord(s, false);
      }
      words = _mm256_load_si256(reinterpret_cast<const __m256i*>(w));
    }
    const __m256i w8 = LoadLanes(&g.Weight[i]);
    __m256i v[kBpp], doubt = _mm256_setzero_si256();
#pragma GCC unroll 4
    for (int32_t c = 0; c < kBpp; ++c) {
      const __m256i pixel = _mm256_load_si256(reinterpret_cast<const __m256i*>(t.Pixel[c]));
      __m256i w = _mm256_permutevar8x32_epi32(w8, pixel);
      if (kBpp == 4) w = _mm256_and_si256(w, _mm256_load_si256(reinterpret_cast<const __m256i*>(t.Keep[c])));
      const __m256i sv = _mm256_and_si256(
          _mm256_srlv_epi32(_mm256_permutevar8x32_epi32(words, pixel),
                            _mm256_load_si256(reinterpret_cast<const __m256i*>(t.Shift[c]))),
          byte);
      const __m256i cv =
          _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cur + i * kBpp + 8 * c)));
      const __m256i a = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(sv, cv), w), half);
      v[c] = _mm256_add_epi32(cv, _mm256_srai_epi32(a, 22));
      doubt = _mm256_or_si256(doubt, _mm256_cmpgt_epi32(near, _mm256_and_si256(_mm256_add_epi32(a, margin), cell)));
    }
    // The bytes in their order: the words of the packed lanes taken alternately.
    uint8_t* o = out + i * kBpp;
    if (kBpp == 1) {
      const __m256i packed = _mm256_packus_epi16(_mm256_packus_epi32(v[0], v[0]), v[0]);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(packed, order)));
    } else {
      const __m256i low = _mm256_packus_epi32(v[0], v[1]), high = _mm256_packus_epi32(v[2], v[kBpp == 4 ? 3 : 2]);
      const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(low, high), order);
      if (kBpp == 4) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), bytes);
      } else {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(bytes));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o + 16), _mm256_extracti128_si256(bytes, 1));
      }
    }
    if (!_mm256_testz_si256(doubt, doubt)) RedoDoubtfulBytes<kBpp>(map, g, src, dy, x0, i, cur, out);
  }
  for (int32_t j = n8 * kBpp; j < n * kBpp; ++j) {
    const int32_t p = j / kBpp, c = j % kBpp;
    out[j] = c < 3 ? MixedByte(src[g.Offset[p] + c], cur[j], g.Exact[p]) : cur[j];
  }
  if (!mask) return;
  if (kBpp == 1) {
    ByteLanes::BlendBytes(px, mixed, mask, size_t(n));
    return;
  }
  if (kBpp == 3) ByteLanes::SpreadThree(mask, n, weights);
  else ByteLanes::SpreadFour(mask, n, 0x00010101u, weights);
  ByteLanes::BlendBytes(px, mixed, weights, size_t(n) * kBpp);
}

// A run's geometry, and its sources asked for: they lie on other rows, a different one
// every few pixels, and are read while the next run's geometry is made.
TL_LANES256 inline void MakeRunLanes(const IllusionMap& map, const IllusionSteps::RowSteps& row, const uint8_t* src,
                                     int32_t y, double dy, int32_t x0, int32_t n, LaneRun& g) {
  map.GeometryLanes(row, y, dy, x0, n, g);
  for (int32_t i = 0; i < n; ++i) _mm_prefetch(reinterpret_cast<const char*>(src + g.Offset[i]), _MM_HINT_T0);
}

// The pixels x0 .. x1 of row y in runs, each run's geometry made one run ahead of its mix.
template <int kBpp>
TL_LANES256 void RowLanes(const IllusionMap& map, const uint8_t* src, size_t srcSize, int32_t y, double dy, int32_t x0,
                          int32_t x1, const uint8_t* cur, uint8_t* px, const uint8_t* mask) {
  const IllusionSteps::RowSteps row = IllusionSteps::MakeRowSteps(dy, map.Phi);
  LaneRun runs[2];
  MakeRunLanes(map, row, src, y, dy, x0, std::min(kRun, x1 - x0 + 1), runs[0]);
  for (int32_t x = x0, j = 0; x <= x1; x += kRun, ++j) {
    if (x1 - x >= kRun) MakeRunLanes(map, row, src, y, dy, x + kRun, std::min(kRun, x1 - x - kRun + 1), runs[(j + 1) & 1]);
    const int64_t at = int64_t(x - x0) * kBpp;
    MixRunLanes<kBpp>(map, runs[j & 1], src, srcSize, dy, x, std::min(kRun, x1 - x + 1), cur + at, px + at,
                      mask ? mask + (x - x0) : nullptr);
  }
}
#endif

}  // namespace

bool CImage::Illusion(int32_t& division, int32_t& centerX, int32_t& centerY) {
  return RunPixelFilter(*this, "幻象", [] {}, [&](int32_t bpp, const platform::Rect& box) {
    const double dw = double(box.Right) - box.Left, dh = double(box.Bottom) - box.Top;
    const int32_t r = RoundHalfEven(std::sqrt(dw * dw + dh * dh) / 2);
    // No turn without a division, and no distance to normalise by under a box of one or
    // two pixels: the picture stays as it is.
    if (division == 0 || r == 0) return;
    IllusionMap map;
    map.D = r / 2;
    map.Phi = kHalfTurn / division;
    map.Width = Width(), map.Height = Height(), map.Bpp = bpp, map.Stride = Stride();
    map.Turn = &Distortion::TurnTable::Get();
    map.Dx.resize(size_t(Width()));
    for (int32_t x = 0; x < Width(); ++x) map.Dx[size_t(x)] = (double(x) - centerX) / r;
    const SourceCopy src = SourceCopy::Plain(*this);
    const uint8_t* from = src.At(0, 0);
    const int32_t channels = std::min(bpp, 3);
#ifdef TL_HAVE_LANES
    const size_t fromSize = src.Bytes.size();
    const bool lanes = Simd::At(Simd::kAvx2) && map.TakesLanes(int64_t(Stride()) * Height());
    if (lanes) map.PrepareLanes();
#endif
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const double dy = (double(y) - centerY) / r;
      const int64_t first = int64_t(y) * Stride() + int64_t(x0) * bpp;
      uint8_t* px = Pointer() + first;
#ifdef TL_HAVE_LANES
      // On the centre's row the angle is one of the cases' constants.
      if (lanes && dy != 0) {
        const uint8_t* cur = from + first;
        if (bpp == 3) RowLanes<3>(map, from, fromSize, y, dy, x0, x1, cur, px, mask);
        else if (bpp == 4) RowLanes<4>(map, from, fromSize, y, dy, x0, x1, cur, px, mask);
        else RowLanes<1>(map, from, fromSize, y, dy, x0, x1, cur, px, mask);
        return;
      }
#endif
      RunGeometry g;
      for (int32_t x = x0; x <= x1; x += kRun, px += int64_t(kRun) * bpp) {
        const int32_t n = std::min(kRun, x1 - x + 1);
        const uint8_t* m = mask ? mask + (x - x0) : nullptr;
        map.Geometry(y, dy, x, n, g);
        MixRunPlain(from, px, bpp, channels, g, n, m);
      }
    });
  });
}
