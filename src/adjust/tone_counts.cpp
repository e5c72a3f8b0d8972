/*
 * Counts how often each tone occurs in an area of an image. The area first becomes a list of row
 * spans; bands of those rows then count into histograms of their own, which are added to one total
 * under a lock. Colour pixels and palette colours share one counting routine, while grey bytes go
 * straight into luma. An image without bits, or in a format the switch does not handle, gives
 * zeros throughout.
 */
#include "adjust/tone_counts.h"

#include <mutex>
#include <vector>

#include "image/ops/operation_frame.h"
#include "image/ops/row_bands.h"

namespace {

void AddColour(ToneCounts& c, uint8_t r, uint8_t g, uint8_t b) {
  ++c.Red[r];
  ++c.Green[g];
  ++c.Blue[b];
  // The sum is at most 255 + 510 + 255 = 1020, so the index ends at 255. For (200, 100, 50) it is
  // 450 >> 2 = 112.
  ++c.Luma[(r + 2 * g + b) >> 2];
}

// Pixels x0..x1 of one row into c.
void CountRow(const CImage& img, const uint8_t* row, int32_t x0, int32_t x1, ToneCounts& c) {
  const int32_t format = img.PixelFormat();
  const uint32_t* pal = img.Palette().Entries;
  switch (format) {
    case PixelFormat8bppGray:
      for (int32_t x = x0; x <= x1; ++x) ++c.Luma[row[x]];
      break;
    case PixelFormat24bppRGB:
    case PixelFormat32bppARGB: {
      const int32_t bpp = format == PixelFormat24bppRGB ? 3 : 4;
      for (int32_t x = x0; x <= x1; ++x) {
        const uint8_t* p = row + int64_t(x) * bpp;
        AddColour(c, p[2], p[1], p[0]);
      }
      break;
    }
    case PixelFormat8bppIndexed:
    case PixelFormat4bppIndexed:
      // In a 4-bit row, x = 4 reads byte 2 shifted by 4, and x = 5 reads the same byte shifted by
      // 0.
      for (int32_t x = x0; x <= x1; ++x) {
        // The left pixel of a 4-bit pair is the high nibble.
        const uint8_t index = format == PixelFormat8bppIndexed ? row[x] : uint8_t((row[x >> 1] >> ((~x & 1) * 4)) & 15);
        const uint32_t e = pal[index];
        AddColour(c, uint8_t(e >> 16), uint8_t(e >> 8), uint8_t(e));
      }
      break;
    default:
      return;
  }
  // Both ends of the span count, hence the + 1. The default case returns before this, so Pixels
  // grows only with pixels that reached a histogram.
  c.Pixels += int64_t(x1) - x0 + 1;
}

void Merge(ToneCounts& into, const ToneCounts& part) {
  for (size_t i = 0; i < 256; ++i) {
    into.Red[i] += part.Red[i];
    into.Green[i] += part.Green[i];
    into.Blue[i] += part.Blue[i];
    into.Luma[i] += part.Luma[i];
  }
  into.Pixels += part.Pixels;
}

// Must list the same formats as the switch in CountRow.
bool Counts(int32_t format) {
  return format == PixelFormat8bppGray || format == PixelFormat24bppRGB || format == PixelFormat32bppARGB ||
         format == PixelFormat8bppIndexed || format == PixelFormat4bppIndexed;
}

}  // namespace

ToneCounts CountTones(const CImage& img, bool wholeImage) {
  ToneCounts total;
  const uint8_t* bits = img.Pointer();
  if (!bits || !Counts(img.PixelFormat())) return total;
  // A palette change reaches all pixels that use an entry, whatever the selection, so the counts
  // cover them all too.
  if (img.PixelFormat() == PixelFormat8bppIndexed || img.PixelFormat() == PixelFormat4bppIndexed) wholeImage = true;

  std::vector<SelectedRow> rows;
  if (wholeImage) {
    rows.reserve(size_t(img.Height()));
    for (int32_t y = 0; y < img.Height(); ++y) rows.push_back({y, 0, img.Width() - 1});
  } else {
    rows = SelectedRows(img);
  }
  // Each band counts on its own; sums of whole numbers do not depend on the order the
  // bands are merged in.
  std::mutex merging;
  ForEachRowBand(int32_t(rows.size()), img.Stride(), [&](int32_t first, int32_t end) {
    ToneCounts part;
    for (int32_t i = first; i < end; ++i) {
      const SelectedRow& r = rows[size_t(i)];
      CountRow(img, bits + int64_t(r.Y) * img.Stride(), r.X0, r.X1, part);
    }
    // Taken once a band, after its pixel loops; total is what the bands write in common.
    std::lock_guard<std::mutex> lock(merging);
    Merge(total, part);
  });
  return total;
}
