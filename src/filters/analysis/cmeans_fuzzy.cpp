#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "base/pixel_math.h"
#include "filters/filter_captions.h"
#include "filters/analysis/clustering_common.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"

// Fuzzy c-means: every sample belongs to every class by a degree that falls with its
// distance relative to the other centres; each centre moves to the mean of all samples
// weighted by the squared degree. At the end a rule picks one class per sample.
//
// The degrees of the last pass are not kept: painting recomputes them from the centres
// that pass measured against, with the same arithmetic. Each pass computes the K
// distances of a sample once; the weighted sums of a class run in sample order, one
// class per thread, so the bytes never depend on the number of threads.

namespace {

using namespace clustering;

constexpr const char* kCaption = FilterCaption("FCM", CaptionAt::Operation);
enum AntiFuzzy : int32_t { Largest = 0, Mean = 1, Median = 2 };

// Samples whose weights one step of a pass holds at once.
constexpr size_t kChunk = size_t(1) << 15;
// Samples a thread takes within a chunk.
constexpr size_t kChunkBand = size_t(1) << 11;

// Samples whose degrees are worked out side by side, in pairs.
constexpr int32_t kLanes = 8;
using Pair = double __attribute__((vector_size(16)));

// The degrees of membership of up to kLanes samples in every class from their K
// distances each (d[lane * K + class]; unused lanes hold zeros): 1 on a centre,
// otherwise 1 / (1 + the terms of the other classes). The +1 keeps every division
// defined, so the degrees of one sample need not add up to 1. Each sample adds its terms
// in class order; the lanes only run side by side. u is laid out as d; `scratch` holds
// 2 x K x kLanes values.
template <bool SquaredDistances>
void Memberships(const int32_t* d, int32_t k, double* scratch, double* u) {
  constexpr int32_t kPairs = kLanes / 2;
  double* top = scratch;
  double* bottom = scratch + size_t(k) * kLanes;
  for (int32_t i = 0; i < k; ++i)
    for (int32_t b = 0; b < kLanes; ++b) {
      const double di = d[b * k + i];
      top[i * kLanes + b] = SquaredDistances ? di * di : di;
      bottom[i * kLanes + b] = (SquaredDistances ? di * di : di) + 1;
    }
  for (int32_t i = 0; i < k; ++i) {
    Pair above[kPairs], acc[kPairs];
    std::memcpy(above, top + size_t(i) * kLanes, sizeof above);
    for (Pair& a : acc) a = Pair{1.0, 1.0};
    for (int32_t j = 0; j < k; ++j) {
      if (j == i) continue;
      Pair below[kPairs];
      std::memcpy(below, bottom + size_t(j) * kLanes, sizeof below);
      for (int32_t h = 0; h < kPairs; ++h) {
        const Pair q = above[h] / below[h];
        acc[h] += SquaredDistances ? q : q * q;
      }
    }
    double sums[kLanes];
    std::memcpy(sums, acc, sizeof sums);
    for (int32_t b = 0; b < kLanes; ++b) u[b * k + i] = d[b * k + i] == 0 ? 1.0 : 1.0 / sums[b];
  }
}

// Chessboard and magic-wand distances enter the terms squared.
template <int Channels, int Method>
constexpr bool kSquaredTerms = Channels == 3 && (Method == ChessBoard || Method == MagicWand);

template <int Channels, int Method>
void Distances(const Samples& s, const Centres& centres, size_t i, int32_t* d) {
  for (size_t j = 0; j < centres.size(); ++j) d[j] = DistanceTo<Channels, Method>(s, i, centres[j]);
}

int32_t ChooseClass(const double* u, int32_t k, int32_t rule) {
  if (rule == Mean) {
    double sum = 0;
    for (int32_t j = 0; j < k; ++j) sum += j * u[j];
    return Clamp(RoundHalfEven(sum), 0, k - 1);
  }
  if (rule == Median) {
    if (u[0] >= 0.5) return 0;
    double sum = u[0];
    for (int32_t j = 1; j <= k - 2; ++j) {
      sum += u[j];
      if (sum > 0.5) return j;
    }
    return k - 1;
  }
  int32_t best = 0;
  for (int32_t j = 1; j < k; ++j)
    if (u[j] > u[best]) best = j;
  return best;
}

template <int Channels, int Method>
int32_t FuzzyPasses(const Setup& setup, const Samples& s, Centres& centres, CImage& img, int32_t rule) {
  const int32_t k = setup.K;
  constexpr bool squared = kSquaredTerms<Channels, Method>;
  std::vector<double> weights(size_t(k) * std::min(kChunk, s.Count));
  Centres measured = centres;
  int32_t n = kMaxPasses;
  for (int32_t pass = 0; pass < kMaxPasses; ++pass) {
    std::vector<std::array<double, 3>> numerator(size_t(k), {0, 0, 0});
    std::vector<double> denominator(size_t(k), 0);
    for (size_t first = 0; first < s.Count; first += kChunk) {
      const size_t count = std::min(kChunk, s.Count - first);
      const int32_t bands = int32_t((count + kChunkBand - 1) / kChunkBand);
      ThreadPool::Run(bands, [&](int32_t b) {
        std::vector<int32_t> d(size_t(k) * kLanes);
        std::vector<double> u(size_t(k) * kLanes), scratch(2 * size_t(k) * kLanes);
        const size_t end = std::min(count, size_t(b + 1) * kChunkBand);
        for (size_t p0 = size_t(b) * kChunkBand; p0 < end; p0 += kLanes) {
          const size_t lanes = std::min(size_t(kLanes), end - p0);
          std::fill(d.begin(), d.end(), 0);
          for (size_t l = 0; l < lanes; ++l) Distances<Channels, Method>(s, centres, first + p0 + l, &d[l * size_t(k)]);
          Memberships<squared>(d.data(), k, scratch.data(), u.data());
          for (size_t l = 0; l < lanes; ++l) {
            const double weight = s.WeightOf(first + p0 + l);
            for (int32_t i = 0; i < k; ++i) {
              const double ui = u[l * size_t(k) + size_t(i)];
              weights[size_t(i) * count + p0 + l] = ui * ui * weight;
            }
          }
        }
      });
      ThreadPool::Run(k, [&](int32_t i) {
        const double* w = weights.data() + size_t(i) * count;
        std::array<double, 3> num = numerator[size_t(i)];
        double den = denominator[size_t(i)];
        for (size_t p = 0; p < count; ++p) {
          for (int32_t c = 0; c < Channels; ++c) num[size_t(c)] += w[p] * s.C[size_t(c)][first + p];
          den += w[p];
        }
        numerator[size_t(i)] = num;
        denominator[size_t(i)] = den;
      });
    }
    Centres next(size_t(k), Centre{0, 0, 0});
    for (int32_t i = 0; i < k; ++i) {
      if (denominator[size_t(i)] != 0) {
        for (int32_t c = 0; c < Channels; ++c)
          next[size_t(i)][size_t(c)] = RoundHalfEven(numerator[size_t(i)][size_t(c)] / denominator[size_t(i)]);
      } else {
        next[size_t(i)] = RandomCentre(Channels == 1);
      }
    }
    const int64_t shift = CentreShift(centres, next, Channels);
    measured = centres;
    centres = next;
    if (shift <= StopLimit(Channels == 1)) {
      n = pass;
      break;
    }
  }
  // One class per sample from the degrees of the last pass.
  std::vector<uint8_t> classOf(s.Count);
  const int32_t bands = int32_t((s.Count + kSampleBand - 1) / kSampleBand);
  ThreadPool::Run(bands, [&](int32_t b) {
    std::vector<int32_t> d(size_t(k) * kLanes);
    std::vector<double> u(size_t(k) * kLanes), scratch(2 * size_t(k) * kLanes);
    const size_t end = std::min(s.Count, size_t(b + 1) * kSampleBand);
    for (size_t p0 = size_t(b) * kSampleBand; p0 < end; p0 += kLanes) {
      const size_t lanes = std::min(size_t(kLanes), end - p0);
      std::fill(d.begin(), d.end(), 0);
      for (size_t l = 0; l < lanes; ++l) Distances<Channels, Method>(s, measured, p0 + l, &d[l * size_t(k)]);
      Memberships<squared>(d.data(), k, scratch.data(), u.data());
      for (size_t l = 0; l < lanes; ++l) classOf[p0 + l] = uint8_t(ChooseClass(&u[l * size_t(k)], k, rule));
    }
  });
  PaintClasses(img, s, classOf, centres);
  return n;
}

}  // namespace

bool CImage::Fcm(uint8_t cluster, std::vector<int32_t>& centerRed, std::vector<int32_t>& centerGreen,
                 std::vector<int32_t>& centerBlue, int32_t inicenter, int32_t distanceMethod, int32_t dataFrom,
                 int32_t antiFuzzy) {
  return RunClustering(*this, kCaption, cluster, centerRed, centerGreen, centerBlue, inicenter, distanceMethod,
                       dataFrom, true, 1, [&](const Setup& setup, const Samples& s, Centres& centres, CImage& img) {
                         return WithDistance(setup.Grey, setup.Distance, [&]<int Channels, int Method>() {
                           return FuzzyPasses<Channels, Method>(setup, s, centres, img, antiFuzzy);
                         });
                       });
}
