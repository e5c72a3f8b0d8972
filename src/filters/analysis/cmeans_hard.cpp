#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "filters/filter_captions.h"
#include "filters/analysis/clustering_common.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"

// Hard c-means: every sample joins its nearest centre, every centre moves to the
// truncated mean of its members, until the centres settle or the passes run out.

namespace {

using namespace clustering;

constexpr const char* kCaption = FilterCaption("HCM", CaptionAt::Operation);

// Per class sums of one band; 64 bits, so a class of any size is summed exactly.
struct BandSums {
  std::vector<std::array<int64_t, 3>> Sum;
  std::vector<int64_t> Count;
};

// Labels samples [first, end) and sums them per class. Grey images and the colour
// squared distance let a tie move to the later class; the other colour distances
// keep the earlier one.
template <int Channels, int Method>
void AssignBand(const Samples& s, const Centres& centres, size_t first, size_t end, std::vector<uint8_t>& label,
                BandSums& sums) {
  const int32_t k = int32_t(centres.size());
  constexpr bool laterWinsTies = Channels == 1 || Method == Euclidean;
  constexpr int32_t start = Channels == 3 ? 195075 : (Method == Euclidean ? 65025 : 255);
  for (size_t i = first; i < end; ++i) {
    int32_t best = start, bestClass = 0;
    for (int32_t j = 0; j < k; ++j) {
      const int32_t d = DistanceTo<Channels, Method>(s, i, centres[size_t(j)]);
      if (laterWinsTies ? d <= best : d < best) {
        best = d;
        bestClass = j;
      }
    }
    label[i] = uint8_t(bestClass);
    const int64_t weight = s.WeightOf(i);
    for (int32_t c = 0; c < Channels; ++c) sums.Sum[size_t(bestClass)][size_t(c)] += weight * s.C[size_t(c)][i];
    sums.Count[size_t(bestClass)] += weight;
  }
}

template <int Channels, int Method>
int32_t HardPasses(const Setup& setup, const Samples& s, Centres& centres, CImage& img) {
  const int32_t k = setup.K;
  std::vector<uint8_t> label(s.Count, 0);
  const size_t bands = (s.Count + kSampleBand - 1) / kSampleBand;
  std::vector<BandSums> perBand(bands);
  int32_t n = kMaxPasses;
  for (int32_t pass = 0; pass < kMaxPasses; ++pass) {
    ThreadPool::Run(int32_t(bands), [&](int32_t b) {
      BandSums& sums = perBand[size_t(b)];
      sums.Sum.assign(size_t(k), {0, 0, 0});
      sums.Count.assign(size_t(k), 0);
      const size_t first = size_t(b) * kSampleBand;
      AssignBand<Channels, Method>(s, centres, first, std::min(s.Count, first + kSampleBand), label, sums);
    });
    Centres next(size_t(k), Centre{0, 0, 0});
    for (int32_t j = 0; j < k; ++j) {
      std::array<int64_t, 3> sum{0, 0, 0};
      int64_t count = 0;
      for (const BandSums& band : perBand) {
        for (int c = 0; c < 3; ++c) sum[size_t(c)] += band.Sum[size_t(j)][size_t(c)];
        count += band.Count[size_t(j)];
      }
      if (count > 0) {
        for (int32_t c = 0; c < Channels; ++c) next[size_t(j)][size_t(c)] = int32_t(sum[size_t(c)] / count);
      } else {
        next[size_t(j)] = RandomCentre(Channels == 1);
      }
    }
    const int64_t d = CentreShift(centres, next, Channels);
    centres = next;
    if (d <= StopLimit(Channels == 1)) {
      n = pass;
      break;
    }
  }
  PaintClasses(img, s, label, centres);
  return n;
}

}  // namespace

bool CImage::Hcm(uint8_t cluster, std::vector<int32_t>& centerRed, std::vector<int32_t>& centerGreen,
                 std::vector<int32_t>& centerBlue, int32_t inicenter, int32_t distanceMethod, int32_t dataFrom) {
  return RunClustering(*this, kCaption, cluster, centerRed, centerGreen, centerBlue, inicenter, distanceMethod,
                       dataFrom, false, 1, [](const Setup& setup, const Samples& s, Centres& centres, CImage& img) {
                         return WithDistance(setup.Grey, setup.Distance, [&]<int Channels, int Method>() {
                           return HardPasses<Channels, Method>(setup, s, centres, img);
                         });
                       });
}
