// The transform's lane forms against its plain butterflies: the floats of a full block
// of lines at every length and start, and the frequency operations' bytes on pictures of
// every width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/simd.h"
#include "filters/analysis/fft_block_plane.h"
#include "filters/analysis/fft_forms.h"
#include "filters/analysis/fft_frame.h"
#include "filters/analysis/fft_kernel.h"
#include "filters/analysis/transform_view_display.h"
#include "filters/filter_lane_sweep.h"
#include "image/cimage.h"

namespace {

// Seeded floats as the transform meets them: bytes, sums of many, signed zeros, and
// values of either sign far from any byte.
std::vector<float> Samples(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> kind(0, 5), byte(0, 255);
  std::uniform_real_distribution<float> wide(-4.0e6f, 4.0e6f);
  std::vector<float> v(n);
  for (float& x : v) {
    switch (kind(rng)) {
      case 0: x = 0.0f; break;
      case 1: x = -0.0f; break;
      case 2: case 3: x = float(byte(rng)); break;
      default: x = wide(rng);
    }
  }
  return v;
}

TEST(FftLanes, FullBlocksGiveThePlainFloatsAtEveryLengthAndStart) {
  constexpr size_t kLanes = fft::kBlockLanes;
  for (int bits = 0; bits <= 13; ++bits)
    for (const bool inverse : {false, true}) {
      const int32_t n = int32_t(1) << bits;
      const fft::Twiddles tw(n, inverse);
      const size_t floats = size_t(n) * kLanes;
      // Starts every 4 bytes from a cache line: each place a float can begin.
      for (size_t start = 0; start < 16; ++start) {
        const uint32_t seed = uint32_t(bits * 64 + start * 2 + inverse);
        const std::vector<float> re = Samples(floats, seed), im = Samples(floats, seed ^ 0x9e3779b9u);
        std::vector<float> plainRe, plainIm;
        for (const Simd::Level level : Simd::kEveryLevel) {
          const Simd::ScopedCap cap(level);
          if (Simd::Active() != level) continue;
          lanesweep::Block blockRe(floats * sizeof(float), int32_t(start * sizeof(float)));
          lanesweep::Block blockIm(floats * sizeof(float), int32_t((15 - start) * sizeof(float)));
          float* r = reinterpret_cast<float*>(blockRe.data());
          float* i = reinterpret_cast<float*>(blockIm.data());
          std::memcpy(r, re.data(), floats * sizeof(float));
          std::memcpy(i, im.data(), floats * sizeof(float));
          fft::TransformLanes(tw, r, i, int32_t(kLanes), fft::ActiveForms());
          std::vector<float> gotRe(r, r + floats), gotIm(i, i + floats);
          if (level == Simd::kPlain) {
            plainRe = std::move(gotRe);
            plainIm = std::move(gotIm);
            continue;
          }
          const std::string where = "length " + std::to_string(n) + (inverse ? " inverse" : " forward") +
                                    ", start " + std::to_string(start * 4) + ", level " + std::to_string(level);
          ASSERT_EQ(std::memcmp(gotRe.data(), plainRe.data(), floats * sizeof(float)), 0) << where;
          ASSERT_EQ(std::memcmp(gotIm.data(), plainIm.data(), floats * sizeof(float)), 0) << where;
        }
      }
    }
}

// The two-dimensional frame's floats (gathering, butterflies, scattering of rows and
// columns, both ways) on pictures whose sides end in every part block of lines.
TEST(FftLanes, PlanePassesGiveThePlainFloats) {
  for (const int32_t w : {1, 15, 16, 17, 40, 255, 256, 300, 1100})
    for (const int32_t h : {1, 16, 33, 70}) {
      const CImagePtr img = golden::Fixture(golden::Rgb24, w, h);
      ASSERT_TRUE(img);
      lanesweep::FillRuns(img->Pointer(), size_t(img->Stride()) * size_t(h), uint32_t(w * 131 + h));
      const fft::ChannelLayout layout = fft::ChannelsOf(*img);
      std::vector<fft::Plane> plain;
      for (const Simd::Level level : Simd::kEveryLevel) {
        const Simd::ScopedCap cap(level);
        if (Simd::Active() != level) continue;
        const int32_t rows = fft::PadToPowerOfTwo(h).Size;
        std::vector<fft::Plane> planes = fft::MakePlanes(*img, layout, true, rows);
        fft::LoadChannels(*img, layout, planes, true);
        fft::ColumnPass(planes, w, false, fft::ActiveForms());
        fft::RowPass(planes, fft::AllRows(rows), false, fft::ActiveForms());
        fft::RowPass(planes, fft::AllRows(rows), true, fft::ActiveForms());
        fft::ColumnPass(planes, w, true, fft::ActiveForms());
        if (level == Simd::kPlain) {
          plain = std::move(planes);
          continue;
        }
        for (size_t c = 0; c < planes.size(); ++c) {
          const std::string where = std::to_string(w) + " x " + std::to_string(h) + ", channel " +
                                    std::to_string(c) + ", level " + std::to_string(level);
          ASSERT_EQ(std::memcmp(planes[c].Re.data(), plain[c].Re.data(), plain[c].Re.size() * sizeof(float)), 0)
              << where;
          ASSERT_EQ(std::memcmp(planes[c].Im.data(), plain[c].Im.data(), plain[c].Im.size() * sizeof(float)), 0)
              << where;
        }
      }
    }
}

// The column pass's loading straight from the pixels: columns [start, start + width) of
// a picture 64 columns wider, start walking through every residue modulo 64, in blocks
// of lines (the last one part of a block), every channel, the padding rows zero, with
// and without the imaginary part. Each level's floats must be the plain level's.
TEST(FftLanes, ImageColumnsGiveThePlainFloatsAtEveryWidth) {
  constexpr int32_t kHeight = 19, kLength = 32;
  const size_t floats = size_t(kLength) * fft::kBlockLanes;
  const std::vector<int32_t> order = fft::ReversalTable(5);
  for (const golden::Fmt format : {golden::Grey8, golden::Rgb24, golden::Argb32})
    for (int32_t w = 1; w <= lanesweep::kMaxWidth; ++w) {
      const int32_t start = (w * 7) % lanesweep::kLine;
      const CImagePtr img = golden::Fixture(format, w + lanesweep::kLine, kHeight);
      ASSERT_TRUE(img);
      lanesweep::FillRuns(img->Pointer(), size_t(img->Stride()) * kHeight, uint32_t(w) * 2654435761u);
      const fft::ChannelLayout layout = fft::ChannelsOf(*img);
      for (int32_t ch = 0; ch < layout.Channels; ++ch)
        for (int32_t first = start; first < start + w; first += fft::kLanes)
          for (const bool fillImag : {false, true}) {
            const int32_t n = std::min(fft::kLanes, start + w - first);
            std::vector<float> plain;
            for (const Simd::Level level : Simd::kEveryLevel) {
              const Simd::ScopedCap cap(level);
              if (Simd::Active() != level) continue;
              // Filled with NaN, so that an element left unwritten shows.
              std::vector<float> got(2 * floats, std::numeric_limits<float>::quiet_NaN());
              fft::GatherImageColumns(*img, layout, ch, first, n, order.data(), kLength, fillImag, got.data(),
                                      got.data() + floats, fft::ActiveForms());
              if (level == Simd::kPlain) {
                plain = std::move(got);
                continue;
              }
              ASSERT_EQ(std::memcmp(got.data(), plain.data(), plain.size() * sizeof(float)), 0)
                  << "format " << format << ", " << w << " wide from " << start << ", channel " << ch << ", lanes "
                  << n << ", level " << level;
            }
          }
    }
}

// The column pass's writing into a plane large enough to be written past the caches
// (2048 x 2048, 16 MB a part): every block of columns, a part block last, and blocks
// off the cache lines, at every level; each level's planes must be the plain level's.
// The same into a plane in column blocks (16 MB a part too), its rows a run that goes
// round the end of the lane buffers.
TEST(FftLanes, StoredColumnsGiveThePlainPlanes) {
  constexpr int32_t kSide = 2048;
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(kSide, kSide, 8, 0));
  const fft::ChannelLayout layout = fft::ChannelsOf(img);
  const size_t floats = size_t(kSide) * fft::kBlockLanes;
  // Each block's lane buffers start at its first column, so that blocks differ.
  const std::vector<float> re = Samples(floats + kSide, 7), im = Samples(floats + kSide, 8);
  std::vector<fft::Plane> plain;
  for (const Simd::Level level : Simd::kEveryLevel) {
    const Simd::ScopedCap cap(level);
    if (Simd::Active() != level) continue;
    std::vector<fft::Plane> planes = fft::MakePlanes(img, layout, true, kSide);
    fft::Plane& p = planes.front();
    for (int32_t first = 0; first + fft::kLanes <= kSide - 64; first += fft::kLanes)
      fft::StoreColumns(p, first, fft::kLanes, re.data() + first, im.data() + first, fft::ActiveForms());
    fft::StoreColumns(p, kSide - 64 + 4, fft::kLanes, re.data(), im.data(), fft::ActiveForms());
    fft::StoreColumns(p, kSide - 7, 7, re.data(), im.data(), fft::ActiveForms());
    if (level == Simd::kPlain) {
      plain = std::move(planes);
      continue;
    }
    ASSERT_EQ(std::memcmp(p.Re.data(), plain[0].Re.data(), p.Re.size() * sizeof(float)), 0) << "level " << level;
    ASSERT_EQ(std::memcmp(p.Im.data(), plain[0].Im.data(), p.Im.size() * sizeof(float)), 0) << "level " << level;
  }
  std::vector<float> plainBlocks;
  for (const Simd::Level level : Simd::kEveryLevel) {
    const Simd::ScopedCap cap(level);
    if (Simd::Active() != level) continue;
    const fft::Forms forms = fft::FormsAt(level);
    // 2047 columns: the last block holds 15; the rows from row 100 on, round the end.
    fft::BlockPlane blocks(kSide, kSide - 1);
    for (int32_t b = 0; b < blocks.Blocks(); ++b) {
      const int32_t lanes = std::min(fft::kLanes, blocks.Columns - b * fft::kLanes);
      fft::StoreColumnBlock(blocks, b, lanes, re.data() + b, im.data() + b, 100, kSide, forms);
    }
    std::vector<float> got(blocks.Re.begin(), blocks.Re.end());
    got.insert(got.end(), blocks.Im.begin(), blocks.Im.end());
    if (level == Simd::kPlain) {
      // Row j of column c is element (100 + j) % 2048 of its lane.
      EXPECT_EQ(got[blocks.At(1, 0) + 3], re[size_t(1) + size_t(100 * fft::kLanes + 3)]);
      EXPECT_EQ(got[blocks.At(2, 1999) + 5], re[size_t(2) + size_t(((100 + 1999) % kSide) * fft::kLanes + 5)]);
      plainBlocks = std::move(got);
      continue;
    }
    // The slots past the last column are never written, so only the columns compare.
    for (int32_t b = 0; b < blocks.Blocks(); ++b)
      for (int32_t k = 0; k < blocks.Rows; ++k)
        for (const size_t part : {size_t(0), blocks.Re.size()}) {
          const size_t at = part + blocks.At(b, k);
          const size_t lanes = size_t(std::min(fft::kLanes, blocks.Columns - b * fft::kLanes));
          ASSERT_EQ(std::memcmp(got.data() + at, plainBlocks.data() + at, lanes * sizeof(float)), 0)
              << "block " << b << ", row " << k << ", level " << level;
        }
  }
}

// The filters' factor step on a full block of lines at every length: each element times
// its factor, put back in bit-reversed order in place; the factors as the filters make
// them (between 0 and 1, zero, and far beyond), each level's floats the plain level's.
TEST(FftLanes, FactorStepGivesThePlainFloatsAtEveryLength) {
  constexpr size_t kLanes = fft::kBlockLanes;
  for (int bits = 0; bits <= 12; ++bits) {
    const int32_t n = int32_t(1) << bits;
    const size_t floats = size_t(n) * kLanes;
    const std::vector<float> re = Samples(floats, uint32_t(bits)), im = Samples(floats, uint32_t(bits) + 99);
    std::vector<double> f((size_t(n) / 2 + 1) * kLanes);
    std::mt19937 rng{uint32_t(bits)};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (size_t k = 0; k < f.size(); ++k) f[k] = k % 7 == 0 ? 0.0 : (k % 5 == 0 ? 1.0e9 * unit(rng) : unit(rng));
    const std::vector<int32_t> order = fft::ReversalTable(bits);
    std::vector<float> plain;
    for (const Simd::Level level : Simd::kEveryLevel) {
      const Simd::ScopedCap cap(level);
      if (Simd::Active() != level) continue;
      std::vector<float> got = re;
      got.insert(got.end(), im.begin(), im.end());
      fft::FormsAt(level).FactorToReversed(got.data(), got.data() + floats, f.data(), order.data(), n);
      if (level == Simd::kPlain) {
        // Element m of lane l lands at order[m], times the factor of min(m, n - m): the
        // last element of lane 1 goes to the start of the sequence's second half.
        const size_t last = size_t(n - 1) * kLanes + 1, factor = size_t(std::min(n - 1, 1)) * kLanes + 1;
        EXPECT_EQ(got[size_t(order[size_t(n - 1)]) * kLanes + 1], float(double(re[last]) * f[factor]));
        plain = std::move(got);
        continue;
      }
      ASSERT_EQ(std::memcmp(got.data(), plain.data(), plain.size() * sizeof(float)), 0)
          << "length " << n << ", level " << level;
    }
  }
}

// The factors of a full block of rows laid out as its lanes, at every count up to the
// sweep's width, each row starting at every double's place from a cache line.
TEST(FftLanes, InterleavedFactorsGiveThePlainDoublesAtEveryCount) {
  constexpr size_t kLanes = fft::kBlockLanes;
  for (int32_t count = 1; count <= lanesweep::kMaxWidth; ++count) {
    // Row l starts l * (count + 3) + count % 8 doubles in, so that rows start everywhere.
    const size_t stride = size_t(count) + 3, offset = size_t(count % 8);
    std::vector<double> table(offset + kLanes * stride);
    for (size_t k = 0; k < table.size(); ++k) table[k] = double(k) * 0.5 - 7.0;
    const double* rows[kLanes];
    for (size_t l = 0; l < kLanes; ++l) rows[l] = table.data() + offset + l * stride;
    std::vector<double> plain;
    for (const Simd::Level level : Simd::kEveryLevel) {
      const Simd::ScopedCap cap(level);
      if (Simd::Active() != level) continue;
      std::vector<double> got(size_t(count) * kLanes, -1.0);
      fft::FormsAt(level).InterleaveFactors(rows, count, got.data());
      if (level == Simd::kPlain) {
        EXPECT_EQ(got[size_t(count - 1) * kLanes + 15], rows[15][count - 1]);
        plain = std::move(got);
        continue;
      }
      ASSERT_EQ(got, plain) << "count " << count << ", level " << level;
    }
  }
}

// A result of the row pass from two input bytes, as the spectrum's bytes meet them:
// halves (the rounding ties), negatives, magnitudes past the clamps and either side of
// them, of the inverse's byte edges too, NaN and infinity.
float ShownSample(uint8_t hi, uint8_t lo) {
  const int32_t low13 = (hi & 31) * 256 + lo;
  switch (hi >> 5) {
    case 0: return float(lo) / 2;
    case 1: return -float(lo) / 2;
    case 2: return float(low13);
    case 3: return float(low13) * 16;
    case 4: return float(lo) / 254.0f;
    case 5: return lo == 0 ? std::numeric_limits<float>::quiet_NaN() : float(lo) + 0.5f;
    case 6: return 65025.0f - 8 + float(low13) / 32;
    default: return lo == 255 ? std::numeric_limits<float>::infinity() : -float(low13) * 1.0e5f;
  }
}

// The spectrum's bytes of a full block of rows, forward and inverse, in one and in three
// bytes a pixel: lane l, element n from pixel n of input row l; the pixels shown in an
// order that swaps the halves of the row, as the centred window does.
TEST(FftLanes, ShownRowsGiveThePlainBytesAtEveryWidth) {
  for (const int32_t bpp : {1, 3})
    for (const bool inverse : {false, true})
      lanesweep::Sweep({4, bpp, int32_t(fft::kBlockLanes), {16, 17, 32}},
                       [&](const uint8_t* in, uint8_t* out, const lanesweep::Rows& r) {
                         const size_t L = fft::kBlockLanes, n = size_t(r.width);
                         std::vector<float> re(n * L), im(n * L);
                         std::vector<int32_t> map(n);
                         for (size_t x = 0; x < n; ++x) {
                           map[x] = int32_t((x + n / 2) % n);
                           for (size_t l = 0; l < L; ++l) {
                             const uint8_t* p = in + int64_t(l) * r.inStride + int64_t(x) * 4;
                             re[x * L + l] = ShownSample(p[0], p[1]);
                             im[x * L + l] = ShownSample(p[2], p[3]);
                           }
                         }
                         const fft::ShownRows shown{out, r.outStride, bpp, r.width, map.data(), inverse,
                                                    uint32_t(in[0])};
                         fft::WriteShownRows(shown, int32_t(L), re.data(), im.data(), fft::ActiveForms());
                         return std::vector<int64_t>{};
                       });
}

// A filtered strip back into its pixels, as the filters' last column pass writes it: the
// columns in blocks of lines (the last one part of a block), one channel of 1, 3 or 4
// bytes a pixel, the others left as they are; the results are the spectrum's samples
// (ties, both clamps and either side of them, NaN, infinities), unscaled and scaled as
// an inverse of 8 points scales them.
TEST(FftLanes, ResultColumnsGiveThePlainBytesAtEveryWidth) {
  for (const int32_t bpp : {1, 3, 4})
    for (const float scale : {1.0f, fft::InverseScale(fft::Twiddles(8, true))})
      lanesweep::Sweep({2, bpp, 5, {16, 17, 32}}, [&](const uint8_t* in, uint8_t* out, const lanesweep::Rows& r) {
        std::vector<float> re(size_t(r.height) * fft::kBlockLanes);
        for (int32_t c0 = 0; c0 < r.width; c0 += fft::kLanes) {
          const int32_t n = std::min(fft::kLanes, r.width - c0);
          for (int32_t y = 0; y < r.height; ++y)
            for (int32_t l = 0; l < n; ++l) {
              const uint8_t* p = in + int64_t(y) * r.inStride + int64_t(c0 + l) * 2;
              re[size_t(y) * size_t(n) + size_t(l)] = ShownSample(p[0], p[1]);
            }
          fft::WriteResultColumns(re.data(), scale, n, r.height, out + int64_t(c0) * bpp + (bpp - 1), r.outStride,
                                  bpp, fft::ActiveForms());
        }
        return std::vector<int64_t>{};
      });
}

// Pictures of every width up to the sweep's, 17 rows (a full block of lines and one
// more): the columns end in every part block, the rows pad to 32.
TEST(FftLanes, OperationsGiveThePlainBytesAtEveryWidth) {
  const lanesweep::Shape shape{.inUnit = 3, .outUnit = 3, .height = 17, .thresholds = {16, 256, 257}};
  // The widest forms are 512-bit ones: the level above would run them again.
  const Simd::ScopedCap cap(Simd::kAvx512);
  lanesweep::SweepImage({golden::Rgb24, golden::Grey8}, shape, [](CImage& img) {
    img.FourierTransform(true, false, 0x00102030, 0);
  }, false);
  lanesweep::SweepImage({golden::Grey8}, shape, [](CImage& img) { img.FourierTransform(false, true, 0, 0); }, false);
  lanesweep::SweepImage({golden::Rgb24}, shape, [](CImage& img) {
    img.FFTButterworthHighOrLowPass(40, false);
  }, false);
}

}  // namespace
