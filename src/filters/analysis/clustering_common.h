#pragma once
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CImage;

// What hard and fuzzy c-means colour clustering share: the samples (every pixel, or
// every distinct colour weighted by its pixel count), the start centres, the distances,
// the stop test, the painting and the frame of one call.

namespace clustering {

enum Seeding : int32_t { RandomCentres = 0, RandomSamples = 1, MeanDeviation = 2, FromThumbnail = 3 };
enum Distance : int32_t { Euclidean = 0, CityBlock = 1, ChessBoard = 2, MagicWand = 3 };
enum DataSource : int32_t { EveryPixel = 0, DistinctColours = 1 };

// A centre per class: blue, green, red (grey images: [0] only).
using Centre = std::array<int32_t, 3>;
using Centres = std::vector<Centre>;

inline constexpr int32_t kMaxPasses = 100;

// The samples a pass visits, channel by channel (0 blue, 1 green, 2 red; grey: 0).
struct Samples {
  int32_t Channels = 3;
  size_t Count = 0;
  std::array<std::vector<uint8_t>, 3> C;
  std::vector<uint32_t> Weight;   // pixels per sample; empty: one each
  std::vector<uint32_t> EntryOf;  // pixel -> sample, only for distinct colours
  uint32_t WeightOf(size_t s) const { return Weight.empty() ? 1u : Weight[s]; }
};

// What one method decides on a prepared call.
struct Setup {
  int32_t K = 0;
  int32_t Distance = Euclidean;
  bool Grey = false;
  // Fuzzy runs cut the variance of a colour channel to a whole number before the root.
  bool WholeVariance = false;
};

// Distance between sample i and a centre: squared Euclidean, city block, chessboard
// or magic wand (the largest rise of a channel plus its largest fall). Grey images:
// the square or the size of the one difference.
template <int Channels, int Method>
inline int32_t DistanceTo(const Samples& s, size_t i, const Centre& c) {
  if constexpr (Channels == 1) {
    const int32_t d = s.C[0][i] - c[0];
    if constexpr (Method == Euclidean) return d * d;
    return d < 0 ? -d : d;
  } else {
    const int32_t db = s.C[0][i] - c[0], dg = s.C[1][i] - c[1], dr = s.C[2][i] - c[2];
    const int32_t ab = std::abs(db), ag = std::abs(dg), ar = std::abs(dr);
    if constexpr (Method == Euclidean) return db * db + dg * dg + dr * dr;
    if constexpr (Method == CityBlock) return ab + ag + ar;
    if constexpr (Method == ChessBoard) return std::max(ab, std::max(ag, ar));
    return std::max(0, std::max(db, std::max(dg, dr))) + std::max(0, -std::min(db, std::min(dg, dr)));
  }
}

// Calls fn.template operator()<Channels, Method>() for the image's kind and distance.
template <class Fn>
auto WithDistance(bool grey, int32_t method, Fn&& fn) {
  if (grey) return method == Euclidean ? fn.template operator()<1, Euclidean>() : fn.template operator()<1, CityBlock>();
  switch (method) {
    case CityBlock: return fn.template operator()<3, CityBlock>();
    case ChessBoard: return fn.template operator()<3, ChessBoard>();
    case MagicWand: return fn.template operator()<3, MagicWand>();
    default: return fn.template operator()<3, Euclidean>();
  }
}

// A random byte: a draw of the shared generator times 255, rounded.
int32_t RandomByte();
// A random centre: red, then green, then blue (grey: one byte).
Centre RandomCentre(bool grey);

// The stop limit of D: 4 for grey images, 12 for colour ones.
inline int64_t StopLimit(bool grey) { return grey ? 4 : 12; }
// Sum over the classes and channels of (old - new)^2.
int64_t CentreShift(const Centres& before, const Centres& after, int32_t channels);

// The passes and painting of a method: given the samples, the start centres and the
// image, runs the passes, paints and returns the iteration number; leaves the final
// centres in `centres`.
using PassRunner = std::function<int32_t(const Setup&, const Samples&, Centres& centres, CImage& img)>;

// One whole call: checks, events, composite over white, samples, start centres, the
// method's passes, the caller's arrays and the report.
bool RunClustering(CImage& img, const std::string& caption, int32_t cluster, std::vector<int32_t>& centerRed,
                   std::vector<int32_t>& centerGreen, std::vector<int32_t>& centerBlue, int32_t inicenter,
                   int32_t distanceMethod, int32_t dataFrom, bool wholeVariance, int64_t extraBytesPerSample,
                   const PassRunner& passes);

// Writes every pixel with the centre of its sample's class (alpha stays).
void PaintClasses(CImage& img, const Samples& s, const std::vector<uint8_t>& classOf, const Centres& centres);

// The report of the end event.
std::string IterationReport(int32_t n);

// Samples per band of the threaded passes: fixed, so the bytes never depend on the
// number of threads.
inline constexpr size_t kSampleBand = size_t(1) << 15;

}  // namespace clustering
