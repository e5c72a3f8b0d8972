#pragma once
// The fourth-order recursive filter of the first derivative of a Gaussian: a causal and
// an anticausal recursion of five feed-forward and five feedback terms each, so a
// sample costs the same at any scale. The impulse response is the sampled sum of two
// damped cosine-sine pairs that approximates (x / sigma) exp(-x^2 / 2 sigma^2): a
// value falling along the line gives a positive response.
#include <cstdint>

#include "base/simd.h"

struct DericheCoefficients {
  double N[5];   // causal feed-forward
  double M[5];   // anticausal feed-forward
  double D[5];   // feedback, both directions
  double BN[5];  // causal boundary terms: feedback of a line settled on its first sample
  double BM[5];  // anticausal boundary terms: the same for its last sample
};

// The scale at which the Gaussian falls to 1/255 at the distance radius + 1.
double DericheSigma(int32_t radius);

DericheCoefficients GetDericheCoefficients(double sigma);

// Filters `lanes` interleaved lines of `length` samples at once: sample t of lane l is
// the byte src[t * step + l]. out[t * lanes + l] gets the response rounded (halves to
// even) and clamped to 0 .. 255. Work space: p holds length x lanes doubles, q
// kDericheWorkRows x lanes (the recursions keep their last rows and samples only). The
// lines run in the form of `forms`.
inline constexpr int32_t kDericheBackRows = 8, kDericheWorkRows = 2 * kDericheBackRows;
struct DericheForms;
void DericheLines(const DericheForms& forms, const DericheCoefficients& k, const uint8_t* src, int64_t step,
                  int32_t lanes, int32_t length, double* p, double* q, uint8_t* out);

// The form of the lines that runs at one level, picked once when an operation starts, by
// DericheFormsAt(Simd::Active()).
struct DericheForms {
  void (*Lines)(const DericheCoefficients& k, const uint8_t* src, int64_t step, int32_t lanes, int32_t length,
                double* p, double* q, uint8_t* out);
};
DericheForms DericheFormsAt(Simd::Level level);
