/*
 * Reads colours out of an image without changing it: the colour at or around a point, the ink
 * strength there, and the number of colours in use. ReadPixel turns a pixel of a supported format
 * into plain R, G, B and A numbers, GetPixelColor averages these over a small window, and GetGrayK
 * turns one such reading into a percentage. The colour count walks the raw rows itself and, for
 * true-colour images, shares them out among the pool's threads.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "image/cimage.h"
#include "base/pixel_math.h"
#include "image/ops/row_bands.h"

namespace {

struct PixelValue {
  int32_t R = 0, G = 0, B = 0, A = 0;
};

// Must be asked before ReadPixel, whose default branch would give zeros that look just like black.
bool HasReading(int32_t format) {
  switch (format) {
    case PixelFormat24bppRGB:
    case PixelFormat32bppARGB:
    case PixelFormat8bppGray:
    case PixelFormat8bppIndexed:
    case PixelFormat4bppIndexed:
    case PixelFormat1bppIndexed:
      return true;
    default:
      return false;
  }
}

// The formats whose A output carries something: alpha, or the palette index.
bool HasAOutput(int32_t format) {
  return format == PixelFormat32bppARGB || format == PixelFormat8bppIndexed || format == PixelFormat4bppIndexed;
}

// One pixel inside the image, of a format HasReading accepts.
PixelValue ReadPixel(const CImage& img, int32_t x, int32_t y) {
  const uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
  const ColorPalette& pal = img.Palette();
  PixelValue v;
  // A takes the index itself, so a caller can tell apart two entries of the same colour.
  auto fromPalette = [&](uint32_t index) {
    const uint32_t e = pal.Entries[index];
    v.R = int32_t((e >> 16) & 0xFF);
    v.G = int32_t((e >> 8) & 0xFF);
    v.B = int32_t(e & 0xFF);
    v.A = int32_t(index);
  };
  switch (img.PixelFormat()) {
    case PixelFormat24bppRGB: {
      const uint8_t* p = row + int64_t(x) * 3;
      v.B = p[0], v.G = p[1], v.R = p[2];
      break;
    }
    case PixelFormat32bppARGB: {
      const uint8_t* p = row + int64_t(x) * 4;
      v.B = p[0], v.G = p[1], v.R = p[2], v.A = p[3];
      break;
    }
    case PixelFormat8bppGray:
      v.R = v.G = v.B = row[x];
      break;
    case PixelFormat8bppIndexed:
      fromPalette(row[x]);
      break;
    case PixelFormat4bppIndexed: {
      const uint8_t byte = row[x / 2];
      // The left pixel of a pair is the high half: a byte of 0x3A gives index 3 at even x and 10
      // at odd x.
      fromPalette(x % 2 == 0 ? byte >> 4 : byte & 0x0F);
      break;
    }
    case PixelFormat1bppIndexed:
      // The leftmost pixel is the top bit: x = 10 reads bit 5 of row[1]. The palette is not
      // consulted; a set bit reads as white.
      v.R = v.G = v.B = (row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
      break;
    default:
      break;
  }
  return v;
}

}  // namespace

bool CImage::GetPixelColor(int32_t x, int32_t y, int32_t& r, int32_t& g, int32_t& b, int32_t& a,
                           int32_t mode) const {
  if (!Pointer() || x < 0 || x >= width_ || y < 0 || y >= height_) return false;
  if (!HasReading(pixelFormat_)) return false;
  if (mode < 0 || mode > 2) return true;

  const int32_t radius = mode;  // 0, 1 (3 x 3) or 2 (5 x 5)
  int32_t sumR = 0, sumG = 0, sumB = 0, sumA = 0, n = 0;
  // The window is cut at the image's edges and n counts what is left, so a corner read with radius
  // 1 averages 4 pixels, not 9. The centre was checked to be inside, so n is at least 1.
  for (int32_t yy = std::max(y - radius, 0); yy <= std::min(y + radius, height_ - 1); ++yy)
    for (int32_t xx = std::max(x - radius, 0); xx <= std::min(x + radius, width_ - 1); ++xx) {
      const PixelValue v = ReadPixel(*this, xx, yy);
      sumR += v.R, sumG += v.G, sumB += v.B, sumA += v.A;
      ++n;
    }
  r = sumR / n;
  g = sumG / n;
  b = sumB / n;
  // For the other formats a keeps whatever the caller put in it.
  if (HasAOutput(pixelFormat_)) a = sumA / n;
  return true;
}

int32_t CImage::GetGrayK(int32_t x, int32_t y, int32_t /*paraOne*/, int32_t /*paraTwo*/) const {
  int32_t r = 0, g = 0, b = 0, a = 0;
  // A pixel without a reading (16-bit) has no ink to tell either.
  if (!GetPixelColor(x, y, r, g, b, a, 0)) return 0;
  // The weights add up to 1, so a grey pixel comes back as its own value: 255 gives 0 percent ink,
  // 128 gives 50 and 0 gives 100.
  const double lum = std::pow(0.2973 * std::pow(double(r), 2.2) + 0.6274 * std::pow(double(g), 2.2) +
                                  0.0753 * std::pow(double(b), 2.2),
                              1.0 / 2.2);
  return RoundHalfEven((1.0 - lum / 255.0) * 100.0);
}

int32_t CImage::GetUsedColorAmount() const {
  if (!Pointer()) return 0;
  switch (pixelFormat_) {
    case PixelFormat24bppRGB:
    case PixelFormat32bppARGB: {
      const int32_t bpp = pixelFormat_ == PixelFormat24bppRGB ? 3 : 4;
      // One bit per RGB triple, 2 MB whatever the image holds: a set of them for each
      // thread's band of rows, joined at the end (the count is the same however cut).
      constexpr size_t kWords = size_t(1) << 18;
      // A band is asked for per 64 full rows at most, since each costs 2 MB to clear and join: 640
      // rows allow 10 bands, 100 rows just one.
      const EvenBands bands{height_, std::min(ThreadPool::ThreadCount(), std::max(height_ / 64, 1))};
      std::vector<std::vector<uint64_t>> seen(size_t(bands.Count));
      ThreadPool::Run(bands.Count, [&](int32_t band) {
        std::vector<uint64_t>& bits = seen[size_t(band)];
        // The outer vector keeps its size during the job and a band writes to its own element
        // alone, so no lock is needed.
        bits.assign(kWords, 0);
        for (int32_t y = bands.First(band); y < bands.End(band); ++y) {
          const uint8_t* p = Pointer() + int64_t(y) * stride_;
          const uint8_t* end = p + int64_t(width_) * bpp;
          for (; p < end; p += bpp) {
            // Alpha is left out: pixels that differ only in alpha count as one colour. The 24-bit
            // key splits into a word number and a bit, so key 65 is bit 1 of word 1.
            const uint32_t key = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
            bits[key >> 6] |= uint64_t(1) << (key & 63);
          }
        }
      });
      int32_t count = 0;
      for (size_t i = 0; i < kWords; ++i) {
        uint64_t w = 0;
        for (const std::vector<uint64_t>& bits : seen) w |= bits[i];
        count += std::popcount(w);
      }
      return count;
    }
    case PixelFormat8bppGray:
    case PixelFormat8bppIndexed: {
      // Counts the byte values in use, so two palette entries of the same colour count twice.
      bool seen[256] = {};
      for (int32_t y = 0; y < height_; ++y) {
        const uint8_t* row = Pointer() + int64_t(y) * stride_;
        for (int32_t x = 0; x < width_; ++x) seen[row[x]] = true;
      }
      int32_t count = 0;
      for (bool s : seen) count += s;
      return count;
    }
    case PixelFormat1bppIndexed:
      return 2;
    default:
      return 0;
  }
}
