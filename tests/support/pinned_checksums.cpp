/*
 * Makes repeatable noisy pictures, runs operations on them under a selection and compares
 * checksums, either with pinned rows or between the plain and the wide lanes. The operation works
 * in place on the picture it is given, so each run needs a fresh one. Pinned rows are matched by
 * position, which ties a table to the loop order of case, format, selection.
 */
#include "support/pinned_checksums.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "filters/lane_math.h"
#include "image/ops/thread_pool.h"
#include "platform/clock.h"
#include "platform/rnd.h"

namespace golden {

CImagePtr SeededPicture(Fmt format, int32_t width, int32_t height, uint32_t seed, const PictureByte& value) {
  CImagePtr img = Fixture(format, width, height);
  // Any format but Grey8 and Rgb24 counts as 4 bytes a pixel, so packed formats must not be
  // passed.
  const int32_t bpp = format == Grey8 ? 1 : (format == Rgb24 ? 3 : 4);
  uint32_t s = seed;
  for (int32_t y = 0; y < img->Height(); ++y)
    for (int32_t x = 0; x < img->Width(); ++x)
      for (int32_t c = 0; c < bpp; ++c) {
        s = s * 1664525u + 1013904223u;
        // The top byte is drawn because the low bits of such a generator repeat after short
        // periods.
        img->Pointer()[int64_t(y) * img->Stride() + x * bpp + c] = uint8_t(value(x, y, c, int32_t(s >> 24)));
      }
  return img;
}

CImagePtr NoisyRamps(Fmt format, int32_t width, int32_t height, uint32_t seed, int32_t xStep, int32_t yStep,
                     uint32_t noise) {
  // The sum wraps when stored as a byte: with steps 3 and 5, channel 1 of pixel (100, 2) is 100 *
  // 4 + 2 * 4 = 408, stored as 152 before noise.
  return SeededPicture(format, width, height, seed, [=](int32_t x, int32_t y, int32_t c, int32_t draw) {
    return x * (xStep + c) + y * (yStep - c) + int32_t(uint32_t(draw) & noise);
  });
}

uint32_t ChecksumAfter(const CImagePtr& img, Sel selection, const std::function<void(CImage&)>& run) {
  CSelection sel;
  Select(*img, sel, selection);
  run(*img);
  return Checksum(img);
}

uint32_t SeededChecksumAfter(const CImagePtr& img, Sel selection, const std::function<void(CImage&)>& run) {
  return ChecksumAfter(img, selection, [&run](CImage& i) {
    // Set inside the callback, right before the operation, so each run draws the same numbers from
    // the start.
    platform::Clock::FreezeSecondsSinceMidnight(5000.25f);
    platform::Rnd::Seed(1234);
    run(i);
    platform::Clock::UnfreezeSecondsSinceMidnight();
  });
}

void ExpectPinned(const std::vector<PinnedCase>& cases, const std::vector<PinnedRow>& rows,
                  const PinnedChecksumOf& checksumOf, const PinnedRuns& runs) {
  const bool print = std::getenv("TL_GOLDEN_PRINT") != nullptr;
  // The single -1 gives one pass that leaves the pool's thread count alone.
  const std::vector<int32_t> threads = runs.threadCounts.empty() ? std::vector<int32_t>{-1} : runs.threadCounts;
  size_t next = 0;
  for (const PinnedCase& c : cases)
    for (Fmt f : runs.formats)
      for (Sel s : runs.selections) {
        if (print) {
          // One thread count is enough for printing, as every count must give the same checksum.
          if (threads[0] >= 0) ThreadPool::SetThreadCount(threads[0]);
          std::printf("    {\"%s\", %s, %s, 0x%08Xu},\n", c.name, NameOf(f), NameOf(s), checksumOf(c, f, s));
          continue;
        }
        ASSERT_LT(next, rows.size()) << "no pinned row for " << c.name;
        const PinnedRow& e = rows[next++];
        // A missing or extra row shifts all later ones, so the name, format and selection checks
        // show where the table went out of step.
        EXPECT_EQ(std::string(e.name), c.name);
        EXPECT_EQ(e.format, f);
        EXPECT_EQ(e.selection, s);
        for (int32_t t : threads) {
          if (t >= 0) ThreadPool::SetThreadCount(t);
          EXPECT_EQ(e.checksum, checksumOf(c, f, s))
              << c.name << " " << NameOf(f) << " " << NameOf(s) << (t >= 0 ? " threads " + std::to_string(t) : "");
        }
      }
  if (!runs.threadCounts.empty()) ThreadPool::SetThreadCount(0);
  if (!print) {
    // Catches rows left over after the last case.
    EXPECT_EQ(next, rows.size());
  }
}

void ExpectLanesMatchPlain(const std::vector<PinnedCase>& cases, const std::function<CImagePtr(Fmt)>& picture,
                           const PinnedRuns& runs) {
  for (const PinnedCase& c : cases)
    for (Fmt f : runs.formats)
      for (Sel s : runs.selections) {
        uint32_t sums[2];
        for (int32_t lanes = 0; lanes < 2; ++lanes) {
          // The cap is only an upper limit: on a processor without wide lanes both passes run the
          // plain form and agree trivially.
          const Simd::ScopedCap cap(lanes == 1 ? Simd::kAvx512Vbmi : Simd::kPlain);
          sums[lanes] = ChecksumAfter(picture(f), s, c.run);
        }
        EXPECT_EQ(sums[0], sums[1]) << c.name << " " << NameOf(f) << " " << NameOf(s);
      }
}

}  // namespace golden
