#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "image/cimage.h"
#include "image/geometry/geometry_pixels.h"
#include "image/ops/operation_frame.h"
#include "image/ops/row_bands.h"
#include "platform/pixel_access.h"

namespace {

using GeometryPixels::BytesPerPixel;

struct Block {
  const uint8_t* bits;
  int32_t stride, width, height;
};

// Turns src by a quarter into dst (width and height exchanged). Clockwise: new
// (x', y') = old (y', H - 1 - x'); counter-clockwise: new (x', y') = old (W - 1 - y', x').
// A tile of old rows is first copied into a small block, so that both the reads and
// the writes run along rows and each row's page is visited once per tile. Each column
// of tiles fills new rows of its own, so the columns go to the pool's threads; the
// bytes past each new row's pixels are cleared with it.
template <int Bpp>
void TurnTiles(const Block& src, uint8_t* dst, int32_t dstStride, bool clockwise) {
  constexpr int32_t kTile = 64;
  const uint8_t* const bits = src.bits;
  const int64_t stride = src.stride;
  const int32_t w = src.width, h = src.height;
  const size_t used = size_t(h) * Bpp, pad = size_t(dstStride) - used;
  const int32_t tileColumns = (w + kTile - 1) / kTile;
  ForEachRowBand(tileColumns, int64_t(h) * kTile * Bpp, [&](int32_t first, int32_t end) {
    uint8_t tile[kTile][kTile * Bpp];
    for (int32_t ox0 = first * kTile; ox0 < std::min(w, end * kTile); ox0 += kTile) {
      const int32_t cols = std::min(kTile, w - ox0);
      if (pad)
        for (int32_t c = 0; c < cols; ++c)
          std::memset(dst + int64_t(clockwise ? ox0 + c : w - 1 - ox0 - c) * dstStride + used, 0, pad);
      for (int32_t oy0 = 0; oy0 < h; oy0 += kTile) {
        const int32_t rows = std::min(kTile, h - oy0);
        for (int32_t r = 0; r < rows; ++r)
          std::memcpy(tile[r], bits + int64_t(oy0 + r) * stride + int64_t(ox0) * Bpp, size_t(cols) * Bpp);
        for (int32_t c = 0; c < cols; ++c) {
          const int32_t ox = ox0 + c;
          if (clockwise) {
            // New row ox, columns h - oy0 - rows .. h - oy0 - 1 from old rows bottom-up.
            uint8_t* out = dst + int64_t(ox) * dstStride + int64_t(h - oy0 - rows) * Bpp;
            for (int32_t r = rows - 1; r >= 0; --r, out += Bpp) std::memcpy(out, &tile[r][c * Bpp], Bpp);
          } else {
            uint8_t* out = dst + int64_t(w - 1 - ox) * dstStride + int64_t(oy0) * Bpp;
            for (int32_t r = 0; r < rows; ++r, out += Bpp) std::memcpy(out, &tile[r][c * Bpp], Bpp);
          }
        }
      }
    }
  });
}

void TurnIndices(const Block& src, uint8_t* dst, int32_t dstStride, int bits, bool clockwise) {
  const int32_t newW = src.height, newH = src.width;
  for (int32_t y = 0; y < newH; ++y) {
    uint8_t* out = dst + int64_t(y) * dstStride;
    for (int32_t x = 0; x < newW; ++x) {
      const int32_t ox = clockwise ? y : src.width - 1 - y;
      const int32_t oy = clockwise ? src.height - 1 - x : x;
      platform::WriteIndex(out, x, bits, platform::ReadIndex(src.bits + int64_t(oy) * src.stride, ox, bits));
    }
  }
}

void Turn(const Block& src, uint8_t* dst, int32_t dstStride, int bits, bool clockwise) {
  switch (BytesPerPixel(bits)) {
    case 1: TurnTiles<1>(src, dst, dstStride, clockwise); break;
    case 2: TurnTiles<2>(src, dst, dstStride, clockwise); break;
    case 3: TurnTiles<3>(src, dst, dstStride, clockwise); break;
    case 4: TurnTiles<4>(src, dst, dstStride, clockwise); break;
    default: TurnIndices(src, dst, dstStride, bits, clockwise); break;
  }
}

// Half turn in place: pixel (x, y) and (W - 1 - x, H - 1 - y) change places.
template <int Bpp>
void HalfTurn(uint8_t* bits, int32_t stride, int32_t w, int32_t h, int32_t r0, int32_t r1) {
  for (int32_t r = r0; r < r1; ++r) {
    uint8_t* a = bits + int64_t(r) * stride;
    uint8_t* b = bits + int64_t(h - 1 - r) * stride + int64_t(w - 1) * Bpp;
    for (int32_t x = 0; x < w; ++x, a += Bpp, b -= Bpp) {
      uint8_t t[Bpp];
      std::memcpy(t, a, Bpp);
      std::memcpy(a, b, Bpp);
      std::memcpy(b, t, Bpp);
    }
  }
}

}  // namespace

bool CImage::Rotate180() {
  if (!section_) return false;
  const int bits = section_->BitCount();
  OperationScope scope(*this, "旋转180度", ChangeKind::Pixels);
  uint8_t* p = Pointer();
  // Each row of the top half changes places with its own row of the bottom half.
  ForEachRowBand(height_ / 2, 2 * int64_t(stride_), [&](int32_t r0, int32_t r1) {
    switch (BytesPerPixel(bits)) {
      case 1: HalfTurn<1>(p, stride_, width_, height_, r0, r1); break;
      case 2: HalfTurn<2>(p, stride_, width_, height_, r0, r1); break;
      case 3: HalfTurn<3>(p, stride_, width_, height_, r0, r1); break;
      case 4: HalfTurn<4>(p, stride_, width_, height_, r0, r1); break;
      default:
        for (int32_t r = r0; r < r1; ++r) {
          uint8_t* a = p + int64_t(r) * stride_;
          uint8_t* b = p + int64_t(height_ - 1 - r) * stride_;
          for (int32_t x = 0; x < width_; ++x) {
            const uint32_t va = platform::ReadIndex(a, x, bits);
            platform::WriteIndex(a, x, bits, platform::ReadIndex(b, width_ - 1 - x, bits));
            platform::WriteIndex(b, width_ - 1 - x, bits, va);
          }
        }
        break;
    }
  });
  // The middle row of an odd height turns about its own centre.
  if (height_ % 2 == 1) GeometryPixels::ReverseRow(p + int64_t(height_ / 2) * stride_, width_, bits);
  return true;
}

bool CImage::Rotate270() { return TurnQuarter(true); }

bool CImage::Rotate90() { return TurnQuarter(false); }

bool CImage::TurnQuarter(bool clockwise) {
  if (!section_) return false;
  const int bits = section_->BitCount();
  OperationScope scope(*this, clockwise ? "顺时针旋转90度" : "逆时针旋转90度", ChangeKind::Size);
  const GeometryPixels::KeptFormat kept(*this);
  if (width_ != height_) {
    // Straight from the old pixels into the new memory, which then takes their place.
    CImagePtr turned = CImage::New();
    // Whole-byte pixels write every byte of the new rows; packed indices are merged
    // into bytes that must start clear.
    if (!turned->MakePixels(height_, width_, bits, 0, BytesPerPixel(bits) == 0)) return scope.RefuseOutOfMemory();
    Turn({Pointer(), stride_, width_, height_}, turned->Pointer(), turned->Stride(), bits, clockwise);
    AdoptPixelMemory(*turned, false);
    kept.Restore(*this);
    return true;
  }
  // A square keeps its memory and is rewritten from a copy.
  const size_t bytes = size_t(section_->ByteSize());
  std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[bytes]);
  if (!copy) return scope.RefuseOutOfMemory();
  std::memcpy(copy.get(), Pointer(), bytes);
  Turn({copy.get(), stride_, width_, height_}, Pointer(), stride_, bits, clockwise);
  return true;
}
