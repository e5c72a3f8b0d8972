#include <algorithm>
#include <utility>

#include "image/cimage.h"
#include "image/cpalette.h"
#include "base/over_white.h"
#include "image/utility_pixel.h"

std::vector<uint32_t> CPalette::GetPopularityPalette(const CImage& img, int32_t count) {
  struct Bucket {
    int32_t Key;
    int32_t Count;
  };
  constexpr int32_t kBuckets = 4096;
  std::vector<Bucket> table(kBuckets);
  for (int32_t k = 0; k < kBuckets; ++k) table[size_t(k)] = {k, 0};

  const int32_t format = img.PixelFormat();
  if (img.Pointer() && (format == PixelFormat24bppRGB || format == PixelFormat32bppARGB)) {
    const int bpp = format == PixelFormat32bppARGB ? 4 : 3;
    for (int32_t y = 0; y < img.Height(); ++y) {
      const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t x = 0; x < img.Width(); ++x, p += bpp) {
        int32_t b = p[0], g = p[1], r = p[2];
        if (bpp == 4) {
          b = OverWhite(b, p[3]);
          g = OverWhite(g, p[3]);
          r = OverWhite(r, p[3]);
        }
        ++table[size_t((r / 16) * 256 + (g / 16) * 16 + b / 16)].Count;
      }
    }
  }

  // The used buckets move to the front in key order; the records behind them keep
  // their own keys and serve when fewer buckets are used than colours asked.
  int32_t used = 0;
  for (int32_t k = 0; k < kBuckets; ++k)
    if (table[size_t(k)].Count > 0) table[size_t(used++)] = table[size_t(k)];
  for (int32_t j = 0; j < used; ++j)
    for (int32_t k = j; k < used; ++k)
      if (table[size_t(k)].Count > table[size_t(j)].Count) std::swap(table[size_t(j)], table[size_t(k)]);

  std::vector<uint32_t> result(size_t(std::max(count, 0)), Utility::PackColor(255, 0, 0, 0));
  for (size_t i = 0; i < result.size() && i < table.size(); ++i) {
    const int32_t key = table[i].Key;
    // The middle of each 16-wide bucket.
    result[i] = Utility::PackColor(255, uint8_t((key / 256) * 16 + 7), uint8_t(((key / 16) % 16) * 16 + 7),
                                   uint8_t((key % 16) * 16 + 7));
  }
  return result;
}

bool CPalette::GetExactPalette(const CImage& img, int32_t& count, std::vector<uint32_t>& palette) {
  const int32_t format = img.PixelFormat();
  // Only direct colours are scanned; the palette formats have a palette already.
  if (!img.Pointer() || (format != PixelFormat24bppRGB && format != PixelFormat32bppARGB)) {
    palette.clear();
    return false;
  }
  palette.assign(256, 0);
  count = std::max(count, 0);
  if (count > 256) return false;

  // Direct-address presence tables: a row per (blue, red) pair met, handed out from 1
  // in order of first use, and a flag per (row, green). At most 257 rows are ever used.
  std::vector<int32_t> rowOf(65536, 0);
  std::vector<uint8_t> seen(size_t(258) * 256, 0);
  int32_t rows = 0;
  const int bpp = format == PixelFormat24bppRGB ? 3 : 4;
  for (int32_t y = 0; y < img.Height(); ++y) {
    const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride();
    for (int32_t x = 0; x < img.Width(); ++x, p += bpp) {
      const uint8_t b = p[0], g = p[1], r = p[2];
      int32_t& row = rowOf[size_t(b) * 256 + r];
      if (row == 0) row = ++rows;
      uint8_t& flag = seen[size_t(row) * 256 + g];
      if (flag) continue;
      flag = 1;
      if (++count > 256) return false;
      palette[size_t(count - 1)] = Utility::PackColor(255, r, g, b);
    }
  }
  palette.resize(size_t(count));
  return true;
}
