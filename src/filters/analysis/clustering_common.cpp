/*
 * Prepares a picture for a clustering run and carries the result back: the pixels become samples,
 * K start centres are chosen, and a caller's pass function works on both. RunClustering is the
 * spine: it allocates first, then inside the operation scope composites, samples, seeds, picks
 * centres and calls the passes. Samples come in two shapes, one a pixel or one a distinct colour
 * with a weight; in the second, EntryOf leads from a pixel to its sample, and an empty EntryOf
 * marks the first. Channels and centres run blue, green, red, and a grey picture uses only channel
 * 0.
 */
#include "filters/analysis/clustering_common.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "base/pixel_math.h"
#include "filters/edge_frame.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"
#include "image/ops/row_bands.h"
#include "image/pixel_format.h"
#include "image/utility_pixel.h"
#include "platform/rnd.h"

namespace clustering {

namespace {

// Sized for the worst case, so no index needs a check: pair numbers stop at 65536, and the highest
// colour index is 255 * 65536 + 65535 = 2^24 - 1.
constexpr size_t kPairEntries = size_t(1) << 16;
constexpr size_t kColourEntries = size_t(1) << 24;

// 0 stands for a format that is not handled; RunClustering then takes no samples and runs no
// passes.
int32_t BytesPerPixel(int32_t format) {
  if (format != PixelFormat8bppGray && format != PixelFormat24bppRGB && format != PixelFormat32bppARGB) return 0;
  return Utility::GetPixelFormatBits(format) / 8;
}

// The colours as they look over white; alpha stays.
void CompositeOverWhite(CImage& img) {
  uint8_t* p = img.Pointer();
  const int32_t w = img.Width();
  ForEachRowBand(img.Height(), int64_t(w) * 4, [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) {
      uint8_t* row = p + ptrdiff_t(y) * img.Stride();
      for (int32_t x = 0; x < w; ++x, row += 4) {
        const int32_t a = row[3];
        // Alpha 0 gives white and alpha 255 leaves the colour alone. The division truncates the
        // part taken from white: 100 at alpha 128 is 255 - 155 * 128 / 255 = 255 - 77 = 178.
        for (int c = 0; c < 3; ++c) row[c] = uint8_t(255 - (255 - row[c]) * a / 255);
      }
    }
  });
}

// Every pixel in row-major order, channel by channel.
void PixelSamples(const CImage& img, int32_t bpp, int32_t channels, Samples& s) {
  // The channels must already have their full size (AllocateSamples). Bands can run at once
  // because each writes only the sample range of its own rows.
  const int32_t w = img.Width();
  ForEachRowBand(img.Height(), int64_t(w) * bpp, [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) {
      const uint8_t* row = img.Pointer() + ptrdiff_t(y) * img.Stride();
      // Samples are packed without the stride's padding, so pixel (x, y) is sample y * w + x.
      // PaintClasses relies on the same numbering.
      const size_t base = size_t(y) * size_t(w);
      for (int32_t x = 0; x < w; ++x)
        for (int32_t c = 0; c < channels; ++c) s.C[size_t(c)][base + size_t(x)] = row[x * bpp + c];
    }
  });
}

// The direct-address tables of the distinct colours, zero-filled. calloc leaves the
// zeroing to the system page by page as they are touched, so a small image pays for
// few of the 64 MiB.
struct DistinctTables {
  using Table = std::unique_ptr<int32_t[], decltype(&std::free)>;
  Table Pairs{nullptr, &std::free}, Colours{nullptr, &std::free};
  // Both tables or failure; if just one is had, its owner still frees it.
  bool Allocate() {
    Pairs.reset(static_cast<int32_t*>(std::calloc(kPairEntries, sizeof(int32_t))));
    Colours.reset(static_cast<int32_t*>(std::calloc(kColourEntries, sizeof(int32_t))));
    return Pairs && Colours;
  }
};

// The distinct colours in order of first appearance, each weighted by its pixels, and
// the entry of every pixel: a (blue, red) pair number and then the colour by green,
// both by direct address, so a pixel costs two lookups.
void DistinctSamples(const CImage& img, int32_t bpp, DistinctTables& tables, Samples& s) {
  // Runs as one plain loop, not in bands: the numbers handed out depend on the order in which
  // pixels are met.
  int32_t* pairs = tables.Pairs.get();
  int32_t* colours = tables.Colours.get();
  int32_t nextPair = 0;
  const int32_t w = img.Width(), h = img.Height();
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = img.Pointer() + ptrdiff_t(y) * img.Stride();
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* px = row + x * bpp;
      // Numbers are stored from 1, because 0 in the zero-filled tables means not seen yet. If the
      // first pixel has blue 10, green 5, red 20, slot 10 * 256 + 20 = 2580 gets pair 1, and its
      // colour slot is 5 * 65536 + 0.
      int32_t& pair = pairs[size_t(px[0]) * 256 + px[2]];
      if (pair == 0) pair = ++nextPair;
      int32_t& entry = colours[size_t(px[1]) * 65536 + size_t(pair - 1)];
      if (entry == 0) {
        for (int c = 0; c < 3; ++c) s.C[size_t(c)].push_back(px[c]);
        s.Weight.push_back(0);
        // The size after the push is the new entry's index plus 1, hence the - 1 wherever the
        // entry is used.
        entry = int32_t(s.Weight.size());
      }
      ++s.Weight[size_t(entry - 1)];
      s.EntryOf[size_t(y) * size_t(w) + size_t(x)] = uint32_t(entry - 1);
    }
  }
  s.Count = s.Weight.size();
}

// Mean and spread: class k starts at round(m - s + 2s(k + 1)/K) in every channel.
Centres MeanDeviationCentres(const Samples& s, int32_t k, bool wholeVariance) {
  Centres centres(size_t(k), Centre{0, 0, 0});
  for (int32_t c = 0; c < s.Channels; ++c) {
    const std::vector<uint8_t>& v = s.C[size_t(c)];
    int64_t n = 0, sum = 0;
    for (size_t i = 0; i < s.Count; ++i) {
      n += s.WeightOf(i);
      sum += int64_t(s.WeightOf(i)) * v[i];
    }
    // The mean is cut to a whole number, and the squares below are taken about that value. n is
    // not 0, since RunClustering lets in no picture with fewer pixels than classes.
    const int64_t m = sum / n;
    int64_t squares = 0;
    for (size_t i = 0; i < s.Count; ++i) squares += int64_t(s.WeightOf(i)) * (v[i] - m) * (v[i] - m);
    // With wholeVariance the variance is cut to a whole number and its root rounded: squares 790
    // over n 100 give 7, then 2.65, then 3, against 2.81 the other way.
    const double dev = wholeVariance ? double(RoundHalfEven(std::sqrt(double(squares / n))))
                                     : std::sqrt(double(squares) / double(n));
    // For m = 100, s = 20 and K = 4 the centres are 90, 100, 110 and 120: the last lies at m + s,
    // none at m - s.
    for (int32_t j = 0; j < k; ++j)
      centres[size_t(j)][size_t(c)] = RoundHalfEven(double(m) - dev + 2 * dev * (j + 1) / k);
  }
  return centres;
}

Centre SampleCentre(const Samples& s, size_t i) {
  Centre c{0, 0, 0};
  for (int32_t ch = 0; ch < s.Channels; ++ch) c[size_t(ch)] = s.C[size_t(ch)][i];
  return c;
}

// The start centres of hard runs on a quarter-size copy drawn by the image's own
// renderer.
bool ThumbnailCentres(const CImage& img, int32_t k, bool grey, Centres& centres) {
  CImage thumb;
  const int32_t tw = img.Width() / 4, th = img.Height() / 4;
  if (!thumb.CreateNewImage(tw, th, Utility::GetPixelFormatBits(img.PixelFormat()), 0)) return false;
  img.Render(*thumb.Hdc(), 0, 0, tw, th, 0, 0, img.Width(), img.Height(), 3, 4, 255, 0, false);
  std::vector<int32_t> r, g, b;
  // The copy is asked for MeanDeviation, not FromThumbnail, so it does not call for a thumbnail in
  // turn.
  thumb.Hcm(uint8_t(k), r, g, b, MeanDeviation, Euclidean, EveryPixel);
  thumb.DisposeResource();
  // Any other number of centres is refused before `centres` is touched, and StartCentres goes on
  // to random ones.
  if (b.size() != size_t(k)) return false;
  for (int32_t j = 0; j < k; ++j)
    centres[size_t(j)] = grey ? Centre{b[size_t(j)], 0, 0} : Centre{b[size_t(j)], g[size_t(j)], r[size_t(j)]};
  return true;
}

// Each branch fills K centres, but nothing keeps them apart: two classes may start from the same
// colour.
Centres StartCentres(const CImage& img, const Samples& s, const Setup& setup, int32_t inicenter) {
  const int32_t k = setup.K;
  Centres centres(size_t(k), Centre{0, 0, 0});
  switch (inicenter) {
    case RandomSamples:
      for (int32_t j = 0; j < k; ++j) {
        size_t i;
        if (s.EntryOf.empty()) {
          const double u1 = platform::Rnd::Next(), u2 = platform::Rnd::Next();
          const int32_t x = std::min(int32_t(u1 * img.Width()), img.Width() - 1);
          // The min keeps a product that reaches the full width or height inside the picture.
          const int32_t y = std::min(int32_t(u2 * img.Height()), img.Height() - 1);
          i = size_t(y) * size_t(img.Width()) + size_t(x);
        } else {
          // Draws among distinct colours without regard to weight, so a colour of one pixel is as
          // likely as one that fills the picture.
          i = std::min(size_t(platform::Rnd::Next() * double(s.Count)), s.Count - 1);
        }
        centres[size_t(j)] = SampleCentre(s, i);
      }
      return centres;
    case MeanDeviation:
      return MeanDeviationCentres(s, k, setup.WholeVariance && !setup.Grey);
    case FromThumbnail:
      // Both sides must exceed 200; a smaller picture, or a failed thumbnail, takes the random
      // centres below.
      if (img.Width() > 200 && img.Height() > 200 && ThumbnailCentres(img, k, setup.Grey, centres)) return centres;
      [[fallthrough]];
    default:
      for (Centre& c : centres) c = RandomCentre(setup.Grey);
      return centres;
  }
}

// Whether the passes can have their `bytes` of working memory now: tried, then let go,
// so that the passes find it again. The system's figure of free memory knows nothing of
// the limits the process runs under.
bool PassMemoryFits(int64_t bytes) {
  if (bytes <= 0) return true;
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size_t(bytes)]) != nullptr;
}

// In the distinct form room is reserved for every pixel having its own colour, so the later
// push_back calls never reallocate. Count stays for DistinctSamples to set. In the plain form
// EntryOf and Weight stay empty.
bool AllocateSamples(Samples& s, int64_t pixels, bool distinct) {
  try {
    if (distinct) {
      s.EntryOf.resize(size_t(pixels));
      for (int32_t c = 0; c < 3; ++c) s.C[size_t(c)].reserve(size_t(pixels));
      s.Weight.reserve(size_t(pixels));
    } else {
      for (int32_t c = 0; c < s.Channels; ++c) s.C[size_t(c)].resize(size_t(pixels));
      s.Count = size_t(pixels);
    }
    return true;
  } catch (const std::bad_alloc&) {
    // Lets go of whatever was had before the failure.
    s = Samples();
    return false;
  }
}

}  // namespace

int32_t RandomByte() { return RoundHalfEven(platform::Rnd::Next() * 255); }

// The draws are made red, green, blue although the centre is stored blue first; reordering them
// changes which colours a given random sequence yields.
Centre RandomCentre(bool grey) {
  if (grey) return Centre{RandomByte(), 0, 0};
  const int32_t r = RandomByte(), g = RandomByte(), b = RandomByte();
  return Centre{b, g, r};
}

// The sum of squared channel differences, 0 when no centre moved: (10, 20, 30) to (12, 20, 27)
// gives 4 + 0 + 9 = 13. `after` needs at least as many centres as `before`.
int64_t CentreShift(const Centres& before, const Centres& after, int32_t channels) {
  int64_t d = 0;
  for (size_t j = 0; j < before.size(); ++j)
    for (int32_t c = 0; c < channels; ++c) {
      const int64_t diff = int64_t(before[j][size_t(c)]) - after[j][size_t(c)];
      d += diff * diff;
    }
  return d;
}

// `classOf` is indexed by sample, not by pixel. The alpha byte of a 32-bit pixel is not written.
void PaintClasses(CImage& img, const Samples& s, const std::vector<uint8_t>& classOf, const Centres& centres) {
  const int32_t bpp = BytesPerPixel(img.PixelFormat());
  const int32_t w = img.Width();
  ForEachRowBand(img.Height(), int64_t(w) * bpp, [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) {
      uint8_t* row = img.Pointer() + ptrdiff_t(y) * img.Stride();
      const size_t base = size_t(y) * size_t(w);
      for (int32_t x = 0; x < w; ++x) {
        const size_t p = base + size_t(x);
        const Centre& c = centres[classOf[s.EntryOf.empty() ? p : s.EntryOf[p]]];
        if (s.Channels == 1) {
          row[x] = uint8_t(c[0] & 0xFF);
        } else {
          for (int ch = 0; ch < 3; ++ch) row[x * bpp + ch] = uint8_t(c[size_t(ch)]);
        }
      }
    }
  });
}

std::string IterationReport(int32_t n) { return " /迭代" + std::to_string(n) + "次"; }

bool RunClustering(CImage& img, const std::string& caption, int32_t cluster, std::vector<int32_t>& centerRed,
                   std::vector<int32_t>& centerGreen, std::vector<int32_t>& centerBlue, int32_t inicenter,
                   int32_t distanceMethod, int32_t dataFrom, bool wholeVariance, int64_t extraBytesPerSample,
                   const PassRunner& passes) {
  const int32_t k = cluster;
  const int64_t pixels = int64_t(img.Width()) * img.Height();
  const int32_t bpp = img.Pointer() ? BytesPerPixel(img.PixelFormat()) : 0;
  const bool grey = bpp == 1;
  const bool distinct = !grey && dataFrom == DistinctColours;
  Samples s;
  s.Channels = grey ? 1 : 3;
  DistinctTables tables;
  // Everything large is had (or refused) before the operation starts.
  const bool runs = k >= 1 && pixels >= k && bpp != 0;
  // The tests run left to right, so the passes' memory is tried while the samples and tables are
  // held. It is reckoned by pixels, the most samples there can be, as the distinct colours are not
  // counted yet.
  if (runs && (!AllocateSamples(s, pixels, distinct) || (distinct && !tables.Allocate()) ||
               !PassMemoryFits(pixels * extraBytesPerSample))) {
    ShowOutOfMemory(caption);
    return false;
  }
  // What the passes take besides is had before they paint the classes; a failure there
  // refuses the operation with the picture as it was.
  return RunInScope(img, caption, ChangeKind::Pixels, [&](OperationScope& scope) {
    scope.SetInfo(IterationReport(0));
    // Leaves the caller's vectors untouched, whereas an unhandled format, stopped by the later
    // `runs` test, leaves them as k zeros.
    if (k < 1 || pixels < k) return false;
    centerRed.assign(size_t(k), 0);
    centerGreen.assign(size_t(k), 0);
    centerBlue.assign(size_t(k), 0);
    platform::Rnd::SeedFromClock();
    if (!runs) return false;
    // Must come before sampling, which reads the colour bytes as they stand; it changes the
    // picture itself.
    if (img.PixelFormat() == PixelFormat32bppARGB) CompositeOverWhite(img);
    if (distinct) {
      DistinctSamples(img, bpp, tables, s);
      // Frees the tables before the passes run, as EntryOf now holds all that is needed of them.
      tables = DistinctTables();
    } else {
      PixelSamples(img, bpp, s.Channels, s);
    }
    if (!grey) platform::Rnd::SeedFromClock();
    Setup setup;
    setup.K = k;
    setup.Grey = grey;
    setup.Distance = distanceMethod >= Euclidean && distanceMethod <= MagicWand ? distanceMethod : Euclidean;
    setup.WholeVariance = wholeVariance;
    Centres centres = StartCentres(img, s, setup, inicenter);
    const int32_t n = passes(setup, s, centres, img);
    for (int32_t j = 0; j < k; ++j) {
      centerBlue[size_t(j)] = centres[size_t(j)][0];
      // For grey, red and green keep the zeros assigned above and only blue carries the centre,
      // which is where ThumbnailCentres looks for it.
      if (!grey) {
        centerGreen[size_t(j)] = centres[size_t(j)][1];
        centerRed[size_t(j)] = centres[size_t(j)][2];
      }
    }
    scope.SetInfo(IterationReport(n));
    return false;
  });
}

}  // namespace clustering
