#include "filters/stylize/deriche.h"

#include <algorithm>
#include <cmath>

#include "base/simd.h"
#include "base/pixel_math.h"
#include "base/prefetch_rows.h"

double DericheSigma(int32_t radius) {
  const double r = double(radius) + 1.0;
  return std::sqrt(-(r * r) / (2.0 * std::log(1.0 / 255.0)));
}

DericheCoefficients GetDericheCoefficients(double sigma) {
  // Amplitudes, decay rates and frequencies of the two damped pairs.
  constexpr double a0 = 0.6472, a1 = 4.531, c0 = -0.6494, c1 = -0.9557;
  constexpr double b0 = 1.527, b1 = 1.516, w0 = 0.6719, w1 = 2.072;
  const double e0 = std::exp(-b0 / sigma), e1 = std::exp(-b1 / sigma);
  const double cos0 = std::cos(w0 / sigma), sin0 = std::sin(w0 / sigma);
  const double cos1 = std::cos(w1 / sigma), sin1 = std::sin(w1 / sigma);
  DericheCoefficients k{};
  k.N[0] = -0.0022;  // a0 + c0
  k.N[1] = e1 * (c1 * sin1 - 0.645 * cos1) + e0 * (a1 * sin0 + 0.6516 * cos0);
  k.N[2] = 2 * e0 * e1 * (-0.0022 * cos0 * cos1 - a1 * sin0 * cos1 - c1 * sin1 * cos0) + c0 * e0 * e0 + a0 * e1 * e1;
  k.N[3] = e1 * e0 * e0 * (c1 * sin1 - c0 * cos1) + e0 * e1 * e1 * (a1 * sin0 - a0 * cos0);
  k.N[4] = 0;
  k.D[0] = 0;
  k.D[1] = -2 * e1 * cos1 - 2 * e0 * cos0;
  k.D[2] = e0 * e0 + e1 * e1 + 4 * e0 * e1 * cos0 * cos1;
  k.D[3] = -2 * e0 * e1 * e1 * cos0 - 2 * e1 * e0 * e0 * cos1;
  k.D[4] = e0 * e0 * e1 * e1;
  // The anticausal half mirrors the causal one with the opposite sign.
  k.M[0] = 0;
  for (int i = 1; i < 5; ++i) k.M[i] = k.D[i] * k.N[0] - k.N[i];
  double sn = 0, sm = 0, sd = 0;
  for (int i = 0; i < 5; ++i) sn += k.N[i], sm += k.M[i], sd += k.D[i];
  for (int i = 0; i < 5; ++i) {
    k.BN[i] = k.D[i] * sn / (sd + 1);
    k.BM[i] = k.D[i] * sm / (sd + 1);
  }
  return k;
}

namespace {

// The responses p + q of a row as bytes, rounded and clamped; NaN (a scale beyond what
// doubles resolve) counts as nothing. Branch-free, so that it runs on vectors.
inline void ResponseRow(const double* p, const double* q, int32_t lanes, uint8_t* out) {
  for (int32_t l = 0; l < lanes; ++l) {
    double v = p[l] + q[l];
    v = v > 0 ? v : 0.0;
    v = v < 255 ? v : 255.0;
    out[l] = uint8_t(int32_t(RoundHalfEvenSmall(v)));
  }
}

// Steps ahead that the recursions ask the cache for (base/prefetch_rows.h).
constexpr int32_t kAheadSteps = 8;

// The recursions, made once for the plain build and once for the wide lanes below: the
// same steps on the same doubles, so the same bytes.
__attribute__((always_inline)) inline void Lines(const DericheCoefficients& k, const uint8_t* src, int64_t step,
                                                 int32_t lanes, int32_t length, double* p, double* q, uint8_t* out) {
  const int32_t L = length;
  auto x = [&](int32_t t, int32_t l) { return double(src[int64_t(t) * step + l]); };
  auto back = [&](int32_t i) { return q + int64_t(i % kDericheBackRows) * lanes; };
  double* const xs = q + int64_t(kDericheBackRows) * lanes;  // the samples as doubles
  const double n0 = k.N[0], n1 = k.N[1], n2 = k.N[2], n3 = k.N[3], n4 = k.N[4];
  const double m1 = k.M[1], m2 = k.M[2], m3 = k.M[3], m4 = k.M[4];
  const double d1 = k.D[1], d2 = k.D[2], d3 = k.D[3], d4 = k.D[4];
  const int32_t startUp = std::min(L, 5);
  // Start-up: the terms before the line's first sample are those of the line continued
  // with that sample, the recursion settled on it.
  for (int32_t j = 0; j < startUp; ++j)
    for (int32_t l = 0; l < lanes; ++l) {
      double s = 0;
      for (int32_t t = 0; t <= j; ++t) s = s + k.N[t] * x(j - t, l) - k.D[t] * (t == 0 ? 0.0 : p[int64_t(j - t) * lanes + l]);
      for (int32_t t = j + 1; t < 5; ++t) s = s + (k.N[t] - k.BN[t]) * x(0, l);
      p[int64_t(j) * lanes + l] = s;
    }
  // Steady steps of the causal line, forward. Each sample is turned into a double once,
  // into a ring of the last rows that the steps read.
  auto converted = [&](int32_t t) { return xs + int64_t(t % kDericheBackRows) * lanes; };
  auto convert = [&](int32_t t) {
    const uint8_t* from = src + int64_t(t) * step;
    double* __restrict to = converted(t);
    for (int32_t l = 0; l < lanes; ++l) to[l] = double(from[l]);
  };
  if (L > 5)
    for (int32_t t = 1; t < 5; ++t) convert(t);
  for (int32_t j = 5; j < L; ++j) {
    if (j + kAheadSteps < L) PrefetchRow(src + int64_t(j + kAheadSteps) * step, lanes);
    convert(j);
    const double* x0 = converted(j);
    const double* x1 = converted(j - 1);
    const double* x2 = converted(j - 2);
    const double* x3 = converted(j - 3);
    const double* x4 = converted(j - 4);
    double* __restrict pj = p + int64_t(j) * lanes;
    const double* p1 = pj - lanes;
    const double* p2 = p1 - lanes;
    const double* p3 = p2 - lanes;
    const double* p4 = p3 - lanes;
    for (int32_t l = 0; l < lanes; ++l) {
      double s = n0 * x0[l];
      s = s + n1 * x1[l] - d1 * p1[l];
      s = s + n2 * x2[l] - d2 * p2[l];
      s = s + n3 * x3[l] - d3 * p3[l];
      s = s + n4 * x4[l] - d4 * p4[l];
      pj[l] = s;
    }
  }
  // The anticausal line backward, each sample's response made as its term comes: its
  // start-up is the same settled continuation past the last sample.
  for (int32_t c = 0; c < startUp; ++c) {
    const int32_t i = L - 1 - c;
    for (int32_t l = 0; l < lanes; ++l) {
      double u = 0;
      for (int32_t t = 0; t <= c; ++t) u = u + k.M[t] * x(i + t, l) - k.D[t] * (t == 0 ? 0.0 : back(i + t)[l]);
      for (int32_t t = c + 1; t < 5; ++t) u = u + (k.M[t] - k.BM[t]) * x(L - 1, l);
      back(i)[l] = u;
    }
    ResponseRow(p + int64_t(i) * lanes, back(i), lanes, out + int64_t(i) * lanes);
  }
  if (L > 5)
    for (int32_t t = L - 5; t < L - 1; ++t) convert(t);
  for (int32_t i = L - 6; i >= 0; --i) {
    if (i + 1 >= kAheadSteps) PrefetchRow(src + int64_t(i + 1 - kAheadSteps) * step, lanes);
    convert(i + 1);
    const double* x1 = converted(i + 1);
    const double* x2 = converted(i + 2);
    const double* x3 = converted(i + 3);
    const double* x4 = converted(i + 4);
    double* __restrict qi = back(i);
    const double* q1 = back(i + 1);
    const double* q2 = back(i + 2);
    const double* q3 = back(i + 3);
    const double* q4 = back(i + 4);
    for (int32_t l = 0; l < lanes; ++l) {
      double s = 0.0;  // m[0] is 0: the sample itself does not enter
      s = s + m1 * x1[l] - d1 * q1[l];
      s = s + m2 * x2[l] - d2 * q2[l];
      s = s + m3 * x3[l] - d3 * q3[l];
      s = s + m4 * x4[l] - d4 * q4[l];
      qi[l] = s;
    }
    ResponseRow(p + int64_t(i) * lanes, qi, lanes, out + int64_t(i) * lanes);
  }
}

void PlainLines(const DericheCoefficients& k, const uint8_t* src, int64_t step, int32_t lanes, int32_t length,
                double* p, double* q, uint8_t* out) {
  Lines(k, src, step, lanes, length, p, q, out);
}

#ifdef TL_HAVE_LANES
// Four doubles an instruction; no fused multiply-adds (the build keeps every product
// rounded apart).
TL_LANES256 void WideLines(const DericheCoefficients& k, const uint8_t* src, int64_t step,
                                               int32_t lanes, int32_t length, double* p, double* q, uint8_t* out) {
  Lines(k, src, step, lanes, length, p, q, out);
}
#endif

}  // namespace

void DericheLines(const DericheForms& forms, const DericheCoefficients& k, const uint8_t* src, int64_t step,
                  int32_t lanes, int32_t length, double* p, double* q, uint8_t* out) {
  if (length <= 0 || lanes <= 0) return;
  forms.Lines(k, src, step, lanes, length, p, q, out);
}

DericheForms DericheFormsAt([[maybe_unused]] Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {WideLines};
#endif
  return {PlainLines};
}
