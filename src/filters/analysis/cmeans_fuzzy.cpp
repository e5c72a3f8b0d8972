#include <algorithm>
#include <array>
#include <vector>

#include "base/pixel_math.h"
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

constexpr const char* kCaption = "模糊聚类";
enum AntiFuzzy : int32_t { Largest = 0, Mean = 1, Median = 2 };

// Samples whose weights one step of a pass holds at once.
constexpr size_t kChunk = size_t(1) << 15;
// Samples a thread takes within a chunk.
constexpr size_t kChunkBand = size_t(1) << 11;

// The degree of membership in class i from the sample's K distances: 1 on the centre,
// otherwise 1 / (1 + the terms of the other classes). The +1 keeps every division
// defined, so the degrees of one sample need not add up to 1.
template <bool SquaredDistances>
double Membership(const int32_t* d, int32_t k, int32_t i) {
  if (d[i] == 0) return 1.0;
  const double di = d[i];
  double sum = 1.0;
  for (int32_t j = 0; j < k; ++j) {
    if (j == i) continue;
    if constexpr (SquaredDistances) {
      sum += di * di / (double(d[j]) * d[j] + 1);
    } else {
      const double q = di / (double(d[j]) + 1);
      sum += q * q;
    }
  }
  return 1.0 / sum;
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
        std::vector<int32_t> d(static_cast<size_t>(k));
        const size_t end = std::min(count, size_t(b + 1) * kChunkBand);
        for (size_t p = size_t(b) * kChunkBand; p < end; ++p) {
          Distances<Channels, Method>(s, centres, first + p, d.data());
          const double weight = s.WeightOf(first + p);
          for (int32_t i = 0; i < k; ++i) {
            const double u = Membership<squared>(d.data(), k, i);
            weights[size_t(i) * count + p] = u * u * weight;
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
    std::vector<int32_t> d(static_cast<size_t>(k));
    std::vector<double> u(static_cast<size_t>(k));
    const size_t end = std::min(s.Count, size_t(b + 1) * kSampleBand);
    for (size_t p = size_t(b) * kSampleBand; p < end; ++p) {
      Distances<Channels, Method>(s, measured, p, d.data());
      for (int32_t i = 0; i < k; ++i) u[size_t(i)] = Membership<squared>(d.data(), k, i);
      classOf[p] = uint8_t(ChooseClass(u.data(), k, rule));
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
