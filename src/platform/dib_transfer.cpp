#include "platform/dib_transfer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace DibTransfer {

int32_t MaskToShift(uint32_t mask) { return mask == 0 ? 0 : std::countr_zero(mask); }

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const int64_t p = int64_t(a) * b;
  const int64_t half = (c < 0 ? -int64_t(c) : int64_t(c)) / 2;
  const bool negative = (p < 0) != (c < 0);
  const int64_t magnitude = ((p < 0 ? -p : p) + half) / (c < 0 ? -int64_t(c) : int64_t(c));
  const int64_t r = negative ? -magnitude : magnitude;
  if (r > std::numeric_limits<int32_t>::max() || r < std::numeric_limits<int32_t>::min()) return -1;
  return int32_t(r);
}

FieldExpander::FieldExpander(uint32_t mask)
    : mask_(mask), shift_(MaskToShift(mask)), bits_(mask == 0 ? 0 : std::bit_width(mask >> MaskToShift(mask))) {}

uint8_t FieldExpander::operator()(uint32_t pixel) const {
  if (bits_ == 0) return 0;
  const uint32_t v = (pixel & mask_) >> shift_;
  if (bits_ >= 8) return uint8_t(v >> (bits_ - 8));
  uint32_t r = v << (8 - bits_);
  for (int32_t filled = bits_; filled < 8; filled *= 2) r |= r >> filled;
  return uint8_t(r);
}

namespace {
const uint8_t* SourceRow(const uint8_t* src, int64_t srcStride, bool bottomUp, int32_t height, int32_t y) {
  return src + (bottomUp ? int64_t(height - 1 - y) : int64_t(y)) * srcStride;
}
}  // namespace

void Convert16Bit(const uint8_t* src, int64_t srcStride, bool bottomUp, const BitFieldMasks& masks,
                  int dstBits, const Rows& dst) {
  // One table per channel over all 65536 pixel values.
  std::vector<uint8_t> table(3 * 65536);
  const FieldExpander red(masks.Red & 0xFFFF), green(masks.Green & 0xFFFF), blue(masks.Blue & 0xFFFF);
  for (uint32_t v = 0; v < 65536; ++v) {
    table[v] = blue(v);
    table[65536 + v] = green(v);
    table[131072 + v] = red(v);
  }
  const int bpp = dstBits == 32 ? 4 : 3;
  for (int32_t y = 0; y < dst.Height; ++y) {
    const uint8_t* s = SourceRow(src, srcStride, bottomUp, dst.Height, y);
    uint8_t* d = dst.Bits + int64_t(y) * dst.Stride;
    for (int32_t x = 0; x < dst.Width; ++x, s += 2, d += bpp) {
      const uint32_t v = uint32_t(s[0] | (s[1] << 8));
      d[0] = table[v];
      d[1] = table[65536 + v];
      d[2] = table[131072 + v];
      if (bpp == 4) d[3] = 0;
    }
  }
}

void Convert32Bit(const uint8_t* src, int64_t srcStride, bool bottomUp, const BitFieldMasks& masks,
                  const Rows& dst) {
  const bool plain = masks.Red == 0x00FF0000u && masks.Green == 0x0000FF00u && masks.Blue == 0x000000FFu &&
                     (masks.Alpha == 0xFF000000u || masks.Alpha == 0);
  const FieldExpander red(masks.Red), green(masks.Green), blue(masks.Blue), alpha(masks.Alpha);
  for (int32_t y = 0; y < dst.Height; ++y) {
    const uint8_t* s = SourceRow(src, srcStride, bottomUp, dst.Height, y);
    uint8_t* d = dst.Bits + int64_t(y) * dst.Stride;
    if (plain) {
      std::memcpy(d, s, size_t(dst.Width) * 4);
      if (masks.Alpha == 0)
        for (int32_t x = 0; x < dst.Width; ++x) d[x * 4 + 3] = 0;
      continue;
    }
    for (int32_t x = 0; x < dst.Width; ++x, s += 4, d += 4) {
      const uint32_t v = uint32_t(s[0]) | (uint32_t(s[1]) << 8) | (uint32_t(s[2]) << 16) | (uint32_t(s[3]) << 24);
      d[0] = blue(v);
      d[1] = green(v);
      d[2] = red(v);
      d[3] = alpha(v);
    }
  }
}

namespace {
inline void PutIndex(const Rows& dst, int bits, bool bottomUp, int32_t x, int32_t y, uint32_t index) {
  uint8_t* row = dst.Bits + int64_t(bottomUp ? dst.Height - 1 - y : y) * dst.Stride;
  if (bits == 8) {
    row[x] = uint8_t(index);
  } else if (x & 1) {
    row[x >> 1] = uint8_t((row[x >> 1] & 0xF0u) | (index & 0x0Fu));
  } else {
    row[x >> 1] = uint8_t((row[x >> 1] & 0x0Fu) | ((index & 0x0Fu) << 4));
  }
}


// Walks a run-length stream as the decoder places it. run(x, y, count, value) for a
// repeated run and literal(x, y, count, bytes) for an absolute one, both starting at
// pixel x of row y (counted in stream order) and not yet cut at the row's end;
// skip(pixels, codeBytes) for a row end or a delta that moves past `pixels` pixels of the
// picture without giving them a value. The walk ends at the end of the bitmap, of the
// stream or past the last row.
template <class Run, class Literal, class Skip>
void WalkRle(const uint8_t* data, size_t size, int bits, int32_t width, int32_t height, Run&& run,
             Literal&& literal, Skip&& skip) {
  size_t p = 0;
  int64_t x = 0, y = 0;
  // Pixels of the picture from (x, y) to the start of row `toRow` plus `toX` pixels.
  auto passed = [&](int64_t toX, int64_t toRow) {
    const int64_t from = y * width + std::min<int64_t>(x, width);
    const int64_t to = std::min<int64_t>(toRow, height) * width + (toRow < height ? std::min<int64_t>(toX, width) : 0);
    return uint64_t(std::max<int64_t>(to - from, 0));
  };
  while (p + 2 <= size && y < height) {
    const uint32_t count = data[p], value = data[p + 1];
    p += 2;
    if (count > 0) {
      run(x, y, count, value);
      x = std::min<int64_t>(x + count, std::max<int64_t>(x, width));
      continue;
    }
    if (value == 0) {  // end of line
      skip(passed(0, y + 1), 2);
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // delta: move right and up, skipping pixels
      if (p + 2 > size) return;
      const int64_t dx = data[p], dy = data[p + 1];
      skip(passed(x + dx, y + dy), 4);
      x += dx;
      y += dy;
      p += 2;
    } else {  // absolute run of `value` pixels, padded to a whole word
      const size_t bytes = bits == 8 ? value : (value + 1) / 2;
      const size_t padded = (bytes + 1) & ~size_t(1);
      const size_t available = std::min(bytes, size - p);
      // Pixels whose bytes the stream still holds.
      const uint32_t held = bits == 8 ? uint32_t(available) : std::min<uint32_t>(value, uint32_t(available) * 2);
      literal(x, y, held, data + p);
      x += value;
      if (padded > size - p) return;
      p += padded;
    }
  }
}

}  // namespace

void DecodeRle(const uint8_t* data, size_t size, int bits, bool bottomUp, const Rows& dst) {
  if (bits != 4 && bits != 8) return;
  WalkRle(
      data, size, bits, dst.Width, dst.Height,
      [&](int64_t x, int64_t y, uint32_t count, uint32_t value) {
        for (uint32_t i = 0; i < count && x + i < dst.Width; ++i) {
          const uint32_t index = bits == 8 ? value : ((i & 1) ? (value & 0x0F) : (value >> 4));
          PutIndex(dst, bits, bottomUp, int32_t(x + i), int32_t(y), index);
        }
      },
      [&](int64_t x, int64_t y, uint32_t count, const uint8_t* in) {
        for (uint32_t i = 0; i < count && x + i < dst.Width; ++i) {
          const uint32_t v = in[bits == 8 ? i : i / 2];
          const uint32_t index = bits == 8 ? v : ((i & 1) ? (v & 0x0F) : (v >> 4));
          PutIndex(dst, bits, bottomUp, int32_t(x + i), int32_t(y), index);
        }
      },
      [](uint64_t, int) {});
}

uint64_t RleCoverage(const uint8_t* data, size_t size, int bits, int32_t width, int32_t height) {
  if ((bits != 4 && bits != 8) || width <= 0 || height <= 0) return 0;
  // Two bytes of a stream give at most one run of 255 pixels: a row end or a delta
  // stands for no more pixels than its bytes could have given as runs.
  constexpr uint64_t kPixelsPerCodePair = 255;
  uint64_t covered = 0;
  auto onRow = [&](int64_t x, uint32_t count) {
    if (x < width) covered += std::min<uint64_t>(count, uint64_t(width - x));
  };
  WalkRle(
      data, size, bits, width, height, [&](int64_t x, int64_t, uint32_t count, uint32_t) { onRow(x, count); },
      [&](int64_t x, int64_t, uint32_t count, const uint8_t*) { onRow(x, count); },
      [&](uint64_t pixels, int codeBytes) {
        covered += std::min<uint64_t>(pixels, kPixelsPerCodePair * uint64_t(codeBytes / 2));
      });
  return covered;
}

namespace {
void EncodeRow(const uint8_t* v, int32_t w, int bits, std::vector<uint8_t>& out) {
  auto runAt = [&](int32_t i) {
    int32_t r = 1;
    while (i + r < w && r < 255 && v[i + r] == v[i]) ++r;
    return r;
  };
  auto repeat = [&](int32_t n, uint8_t value) {
    out.push_back(uint8_t(n));
    out.push_back(bits == 8 ? value : uint8_t((value << 4) | value));
  };
  int32_t i = 0;
  while (i < w) {
    const int32_t r = runAt(i);
    if (r >= 3) {
      repeat(r, v[i]);
      i += r;
      continue;
    }
    // Literal pixels up to the next run worth repeating.
    int32_t j = i;
    while (j < w && j - i < 255 && runAt(j) < 3) ++j;
    const int32_t n = j - i;
    if (n < 3) {
      // Absolute runs need 3 pixels or more (0, 1 and 0, 2 are escapes).
      for (int32_t k = i; k < j;) {
        int32_t m = 1;
        while (k + m < j && v[k + m] == v[k]) ++m;
        repeat(m, v[k]);
        k += m;
      }
    } else {
      out.push_back(0);
      out.push_back(uint8_t(n));
      size_t bytes = 0;
      if (bits == 8) {
        out.insert(out.end(), v + i, v + j);
        bytes = size_t(n);
      } else {
        for (int32_t k = i; k < j; k += 2) {
          const uint8_t hi = v[k], lo = k + 1 < j ? v[k + 1] : 0;
          out.push_back(uint8_t((hi << 4) | lo));
          ++bytes;
        }
      }
      if (bytes & 1) out.push_back(0);
    }
    i = j;
  }
}
}  // namespace

std::vector<uint8_t> EncodeRle(const Rows& src, int bits) {
  std::vector<uint8_t> out;
  if (bits != 4 && bits != 8) return out;
  std::vector<uint8_t> indices(size_t(std::max(src.Width, 0)));
  for (int32_t y = src.Height - 1; y >= 0; --y) {
    const uint8_t* row = src.Bits + int64_t(y) * src.Stride;
    for (int32_t x = 0; x < src.Width; ++x)
      indices[size_t(x)] = bits == 8 ? row[x] : ((x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4));
    EncodeRow(indices.data(), src.Width, bits, out);
    out.push_back(0);
    out.push_back(0);
  }
  out.push_back(0);
  out.push_back(1);
  return out;
}

}  // namespace DibTransfer
