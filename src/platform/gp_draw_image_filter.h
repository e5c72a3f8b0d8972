#pragma once
#include <cstdint>
#include <vector>

#include "base/simd.h"
#include "platform/blit_support.h"

// The separable resampling filters of the image drawing: per-axis weights in 14-bit
// fixed point and the two passes over rows of 8-bit or premultiplied 16-bit samples.
namespace platform::gpfilter {

constexpr int kWeightBits = 14;
constexpr int32_t kWeightOne = 1 << kWeightBits;

enum class Kernel { Bilinear, Bicubic };

// Weights of one axis: destination pixel n reads Taps samples from source pixel
// Start[n] on, weighted by Coef[n * Taps ...]. Every window lies in Lo..Hi - 1.
struct AxisWeights {
  std::vector<int64_t> Start;
  std::vector<int16_t> Coef;
  int32_t Taps = 0;
  int64_t Lo = 0, Hi = 0;
  // Every pixel reads the two samples after the previous pixel's two, weighed half and
  // half: an exact halving, which the passes take as the mean of each pair.
  bool Halves = false;
};

// Weights for the destination pixels first..last - 1 of the axis. `valid` receives,
// per pixel, whether its centre lies on the source bitmap of `limit` pixels.
// `halfOffset` selects the pixel-centre sampling, `widen` the kernels widened when
// shrinking.
void MakeWeights(const blit::Axis& axis, int64_t first, int64_t last, int32_t limit, Kernel kernel,
                 bool widen, bool halfOffset, AxisWeights& out, std::vector<uint8_t>& valid);

struct PairLanes;

// The wide forms of the passes, filled once where a drawing starts; null where the level
// offers none. Each of the first three does the front of a blue-green-red row and
// returns the pixels it did (gp_draw_image_filter_lanes.h, gp_wide_tap_lanes.h); the two
// two-tap forms take a whole row (gp_pair_lanes.h).
struct FilterForms {
  int64_t (*HalveBgr)(const uint8_t* in, int64_t n, uint8_t* out) = nullptr;
  size_t (*FilterBgr)(const uint8_t* in, int64_t inBytes, const int64_t* starts, const int16_t* coefs, size_t n,
                      int64_t lo, int32_t taps, uint8_t* out) = nullptr;
  size_t (*FilterBgrManyTaps)(const uint8_t* in, int64_t inPixels, const int64_t* starts, const int16_t* coefs,
                              size_t n, int64_t lo, int32_t taps, uint8_t* out) = nullptr;
  void (*PairRow)(const uint8_t* in, const PairLanes& lanes, uint8_t* out) = nullptr;
  void (*PairColumn)(const uint8_t* a, const uint8_t* b, int16_t weight, int64_t count, uint8_t* out) = nullptr;
};
FilterForms FilterFormsAt(Simd::Level level);

// One horizontal pass: `in` holds pixels Lo.. of the weights, C channels each; `out`
// receives one pixel per destination column. Max is the largest sample value.
template <int C, class T, int32_t Max>
void FilterRow(const FilterForms& forms, const T* in, const AxisWeights& w, T* out);

// The vertical pass over `taps` rows of `count` samples.
template <class T, int32_t Max>
void FilterColumn(const FilterForms& forms, const T* const* rows, const int16_t* coef, int32_t taps, int64_t count,
                  int32_t* acc, T* out);

// Whether the passes take the pair means for half-and-half weights (on by default);
// off, they run the general weighted sums, which give the same samples. For tests.
void SetHalvingShortcut(bool on);

}  // namespace platform::gpfilter
