#pragma once
// Result bytes pinned as checksums: a table of operations run on a noisy picture in each
// format and under each selection (and, where asked, at each thread count), compared row
// by row with the pinned checksums, so that a faster loop is held to the bytes of the one
// before it. TL_GOLDEN_PRINT=1 prints the rows instead of checking them.
#include <cstdint>
#include <functional>
#include <vector>

#include "support/golden_table.h"

namespace golden {

// A picture of the format (Grey8, Rgb24 or Argb32): byte c of pixel (x, y) is
// value(x, y, c, draw), `draw` 0 .. 255 taken in order from a generator seeded with `seed`.
using PictureByte = std::function<int32_t(int32_t x, int32_t y, int32_t c, int32_t draw)>;
CImagePtr SeededPicture(Fmt format, int32_t width, int32_t height, uint32_t seed, const PictureByte& value);

// Ramps that wrap round (sharp edges among smooth areas), byte c of pixel (x, y)
// x (xStep + c) + y (yStep - c), with noise of `noise` (a mask of low bits) in every byte,
// alpha included. 263 x 71 is wide enough for every row loop's full and partial strides.
CImagePtr NoisyRamps(Fmt format, int32_t width = 263, int32_t height = 71, uint32_t seed = 12345,
                     int32_t xStep = 3, int32_t yStep = 5, uint32_t noise = 31);

struct PinnedCase {
  const char* name;
  std::function<void(CImage&)> run;
};

struct PinnedRow {
  PinnedRow(const char* n, Fmt f, Sel s, uint32_t sum) : name(n), format(f), selection(s), checksum(sum) {}
  // A row of a table that runs on the whole picture alone.
  PinnedRow(const char* n, Fmt f, uint32_t sum) : PinnedRow(n, f, Whole, sum) {}
  const char* name;
  Fmt format;
  Sel selection;
  uint32_t checksum;
};

// The formats, selections and thread counts a table runs at, cases outermost. With no
// thread count the pool stays as it is; with several, each must give the pinned row.
struct PinnedRuns {
  std::vector<Fmt> formats = {Grey8, Rgb24, Argb32};
  std::vector<Sel> selections = {Whole, SoftEllipse};
  std::vector<int32_t> threadCounts = {};
};

using PinnedChecksumOf = std::function<uint32_t(const PinnedCase&, Fmt, Sel)>;

// The checksum of `run` on `img` under the selection.
uint32_t ChecksumAfter(const CImagePtr& img, Sel selection, const std::function<void(CImage&)>& run);
// The same with the generator seeded and the clock frozen, for operations that draw
// numbers or read the time.
uint32_t SeededChecksumAfter(const CImagePtr& img, Sel selection, const std::function<void(CImage&)>& run);

// Runs every case on every format, selection and thread count in that order (the checksum
// made by checksumOf) and expects the rows in the same order.
void ExpectPinned(const std::vector<PinnedCase>& cases, const std::vector<PinnedRow>& rows,
                  const PinnedChecksumOf& checksumOf, const PinnedRuns& runs = {});

// Runs every case on every format and selection of `runs` with the lanes off and on (the
// switch of filters/lane_math.h) on the picture picture(format), and expects
// the same checksum from both; the lanes are left on.
void ExpectLanesMatchPlain(const std::vector<PinnedCase>& cases, const std::function<CImagePtr(Fmt)>& picture,
                           const PinnedRuns& runs = {});

}  // namespace golden
