#pragma once
// Result bytes pinned as checksums: a table of operations run on a noisy picture in each
// format and under each selection, compared row by row with the pinned checksums, so
// that a faster loop is held to the bytes of the one before it. TL_GOLDEN_PRINT=1 prints
// the rows instead of checking them.
#include <cstdint>
#include <functional>
#include <vector>

#include "support/golden_table.h"

namespace golden {

// A picture of the format: ramps that wrap round (sharp edges among smooth areas), byte c
// of pixel (x, y) x (xStep + c) + y (yStep - c), with noise of `noise` (a mask of low
// bits) from a generator seeded with `seed` in every byte, alpha included.
CImagePtr NoisyRamps(Fmt format, int32_t width, int32_t height, uint32_t seed, int32_t xStep, int32_t yStep,
                     uint32_t noise);

struct PinnedCase {
  const char* name;
  std::function<void(CImage&)> run;
};

struct PinnedRow {
  const char* name;
  Fmt format;
  Sel selection;
  uint32_t checksum;
};

// Runs every case on every format and selection in that order (the checksum made by
// checksumOf) and expects the rows in the same order.
void ExpectPinned(const std::vector<PinnedCase>& cases, const std::vector<Fmt>& formats,
                  const std::vector<Sel>& selections,
                  const std::function<uint32_t(const PinnedCase&, Fmt, Sel)>& checksumOf,
                  const std::vector<PinnedRow>& rows);

}  // namespace golden
