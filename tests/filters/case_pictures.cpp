/*
 * Builds repeatable pictures and runs filter cases on them, reducing most results to a checksum.
 * The builders use fixed seeds or position formulas, so equal arguments give equal pixels. The
 * short sum functions share one signature of case, format and selection, and differ in the picture
 * and in how the run is set up; CellChecksum also fixes the thread count, clock and random seed.
 * The last two functions compare runs at different thread counts with each other instead of with
 * stored values.
 */
#include "filters/case_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "filters/frame_checks.h"
#include "filters/map_filters_fixture.h"
#include "image/ops/thread_pool.h"
#include "platform/clock.h"
#include "platform/rnd.h"

namespace golden {

// Values stay within a byte, at most 2 * 90 + 59 = 239. At (5, 4), channel 0, the patch is (1 + 1)
// % 3 = 2, giving 180 + 87 % 60 = 207.
CImagePtr RadiusMap() {
  return maptest::MakeMap(37, 23, 24, [](int32_t x, int32_t y, int32_t ch) {
    return uint8_t(((x / 5 + y / 4) % 3) * 90 + (x * 7 + y * 13 + ch * 31) % 60);
  });
}

// A small texture of stripes and noise, so every relief direction sees differences.
const CImage& Tile() {
  static CImage tile;
  // The static picture has no pixels until the first call fills it; later calls return the same
  // object.
  if (!tile.Pointer()) {
    tile.CreateNewImage(37, 23, 24, 0);
    uint32_t s = 99;
    for (int32_t y = 0; y < 23; ++y)
      for (int32_t x = 0; x < 37; ++x)
        for (int32_t c = 0; c < 3; ++c) {
          s = s * 1664525u + 1013904223u;
          tile.Pointer()[y * tile.Stride() + x * 3 + c] =
              uint8_t((x % 9 == 0 || y % 7 == 0) ? 40 : 140 + int32_t((s >> 24) & 63));
        }
  }
  return tile;
}

void Kernel(CImage& img, const int32_t (&values)[25], int32_t offset, int32_t divider) {
  int32_t m[5][5];
  // Row by row: values[7] lands in m[1][2].
  for (int32_t i = 0; i < 25; ++i) m[i / 5][i % 5] = values[i];
  img.Convolute(m, offset, divider);
}

void Unsharp(CImage& img, int32_t amount, int32_t radius, int32_t threshold) {
  img.UnsharpMask(amount, radius, threshold);
}

void Weave(CImage& i, int32_t dx, int32_t dy, int32_t gx, int32_t gy, bool round, bool shade) {
  int32_t back = int32_t(kTeal);
  i.Weave(dx, dy, gx, gy, back, round, shade);
}

CImagePtr WalkPicture(Fmt format, int32_t height) {
  CImagePtr img = Fixture(format, 263, height);
  const int32_t bpp = format == Argb32 ? 4 : (format == Rgb24 ? 3 : 1);
  uint32_t s = 2463534242u;
  auto next = [&s] {
    s ^= s << 13, s ^= s >> 17, s ^= s << 5;
    return s;
  };
  for (int32_t y = 0; y < img->Height(); ++y) {
    uint8_t* p = img->Pointer() + int64_t(y) * img->Stride();
    // Each row makes four draws here in every format, though grey uses only the first level.
    int32_t level[4] = {int32_t(next() & 255), int32_t(next() & 255), int32_t(next() & 255), int32_t(next() & 255)};
    for (int32_t i = 0; i < img->Width() * bpp; ++i) {
      const uint32_t r = next();
      int32_t& v = level[i % bpp];
      // About one byte in 64 jumps to a fresh level; the rest move by -2 to +2 from the same
      // channel's previous value, held to 0..255, so 254 with a step of +2 becomes 255.
      v = (r & 63) == 0 ? int32_t(r >> 24) : std::clamp(v + int32_t((r >> 8) % 5) - 2, 0, 255);
      p[i] = uint8_t(v);
    }
  }
  return img;
}

CImagePtr PatchPicture(Fmt format) {
  return SeededPicture(format, 263, 71, 777, [](int32_t x, int32_t y, int32_t c, int32_t draw) {
    // Patches of 23 x 17 cycle through a noisy ramp, two-level checks (230 and 20 for c = 0) and
    // stripes. In a stripe patch, columns with even x / 5 fall through to the ramp.
    const int32_t patch = (x / 23 + y / 17) % 3;
    if (patch == 1) return ((x + y / 2) / 4 + c) % 2 ? 230 - 40 * c : 20 + 30 * c;
    if (patch == 2 && (x / 5) % 2) return 90 + 50 * c;
    return x * (3 + c) + y * (5 - c) + (draw & 31);
  });
}

uint32_t CellChecksum(const PinnedCase& c, Fmt format, Sel selection, int32_t threads, int32_t width,
                      int32_t height) {
  ThreadPool::SetThreadCount(threads);
  const uint32_t sum = ChecksumAfter(NoisyRamps(format, width, height), selection, [&c](CImage& i) {
    // Set right before the run, so an operation that reads the clock or random numbers gets the
    // same values whatever ran earlier.
    platform::Clock::FreezeTickCount(7);
    platform::Rnd::Seed(1234);
    c.run(i);
    platform::Clock::UnfreezeTickCount();
  });
  ThreadPool::SetThreadCount(0);
  return sum;
}

uint32_t WalkSum(const PinnedCase& c, Fmt f, Sel s) { return ChecksumAfter(WalkPicture(f), s, c.run); }
uint32_t TallWalkSum(const PinnedCase& c, Fmt f, Sel s) { return ChecksumAfter(WalkPicture(f, 420), s, c.run); }
uint32_t RampsSum(const PinnedCase& c, Fmt f, Sel s) { return ChecksumAfter(NoisyRamps(f), s, c.run); }
uint32_t SeededRampsSum(const PinnedCase& c, Fmt f, Sel s) { return SeededChecksumAfter(NoisyRamps(f), s, c.run); }
uint32_t TallSeededRampsSum(const PinnedCase& c, Fmt f, Sel s) {
  return SeededChecksumAfter(NoisyRamps(f, 301, 307), s, c.run);
}
uint32_t SeededPatchSum(const PinnedCase& c, Fmt f, Sel s) { return SeededChecksumAfter(PatchPicture(f), s, c.run); }
uint32_t CellSum(const PinnedCase& c, Fmt f, Sel s) { return CellChecksum(c, f, s, 1); }
PinnedChecksumOf WideBandsSum(int32_t threads) {
  // Captures threads by value because the returned function outlives this call.
  return [threads](const PinnedCase& c, Fmt f, Sel s) { return CellChecksum(c, f, s, threads, 3000, 240); };
}
// Sets no selection on the picture, so the Sel argument has no effect on the sum.
uint32_t UnselectedSum(const PinnedCase& c, Fmt format, Sel) {
  CImagePtr img = NoisyRamps(format, 263, 71, 777, 2, 7, 63);
  c.run(*img);
  return Checksum(img);
}

void ExpectSameBytesAtAnyThreadCount(const std::vector<CaseRow>& rows) {
  for (const CaseRow& c : rows)
    blurtest::ExpectSameBytesOnAnyThreadCount(c.name, [&](CImage& i) {
      c.run(i);
      return true;
    }, false);
}

void ExpectCellsOnOneThreadAndOnFour(const std::vector<CaseRow>& rows) {
  for (const PinnedCase& c : CasesOf(rows))
    for (Fmt f : {Rgb24, Argb32})
      for (Sel s : {Whole, SoftEllipse})
        EXPECT_EQ(CellChecksum(c, f, s, 1, 400, 300), CellChecksum(c, f, s, 4, 400, 300))
            << c.name << " " << NameOf(f) << " " << NameOf(s);
}

}  // namespace golden
