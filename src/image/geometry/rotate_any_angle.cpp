#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "image/cimage.h"
#include "image/geometry/geometry_pixels.h"
#include "image/geometry/rotate_memory.h"
#include "image/geometry/turn_lanes.h"
#include "image/modes/mode_codes.h"
#include "image/ops/operation_frame.h"
#include "image/ops/row_bands.h"
#include "image/utility_color.h"
#include "image/utility_pixel.h"
#include "platform/dib_section.h"
#include "platform/pixel_access.h"

namespace {

// The turn uses this value of pi, so that its results stay those users know.
constexpr double kPi = 3.1415925;

struct TurnGeometry {
  double s = 0, c = 0;
  int64_t newW = 0, newH = 0;
};

TurnGeometry GeometryOf(int32_t angle, int32_t w, int32_t h) {
  TurnGeometry g;
  const double radians = double(angle) / 180.0 * kPi;
  g.s = std::sin(radians);
  g.c = std::cos(radians);
  g.newW = int64_t(std::floor(std::fabs(g.c) * w + std::fabs(g.s) * h + 0.5));
  g.newH = int64_t(std::floor(std::fabs(g.s) * w + std::fabs(g.c) * h + 0.5));
  return g;
}

// Nearest whole number of 0 <= v <= 1024, halves to even: adding 2^52 leaves no
// fraction bits, and the addition rounds to even like every other rounding here.
inline int32_t RoundFraction(double v) {
  constexpr double kShift = 4503599627370496.0;
  return int32_t((v + kShift) - kShift);
}

// The back colour as pixel bytes: grey, or blue, green, red and a transparent alpha.
void BackBytes(COLORREF backColor, int b, uint8_t* out) {
  int32_t r = 0, g = 0, bl = 0;
  Utility::SplitRgb(backColor, r, g, bl);
  if (b == 1) {
    out[0] = uint8_t((bl + 2 * g + r) / 4);
    return;
  }
  out[0] = uint8_t(bl);
  out[1] = uint8_t(g);
  out[2] = uint8_t(r);
  if (b == 4) out[3] = 0;
}

// The picture with a one-pixel frame of the back colour, so that samples up to a pixel
// outside blend towards the back colour without tests. The block is a pixel section,
// which reuses the memory of one let go before (fresh pages cost a fault each). A spare
// row below the frame lets the lanes read whole words at the last pixels.
struct Padded {
  std::unique_ptr<platform::DibSection> block;
  int64_t stride = 0;
  bool spare = false;
  bool Make(int32_t w, int32_t h, int b, const uint8_t* back) {
    spare = GeometryPixels::SizeFits(w + 2, int64_t(h) + 3, b * 8);
    block = platform::DibSection::CreateUninitialized(w + 2, h + (spare ? 3 : 2), b * 8);
    if (!block) return false;
    stride = block->Stride();
    // Only the frame is written here; the picture's rows fill the rest.
    auto frameRow = [&](int64_t row) {
      for (int64_t x = 0; x < w + 2; ++x) std::memcpy(Row(row) + x * b, back, size_t(b));
    };
    frameRow(0);
    frameRow(h + 1);
    if (spare) frameRow(h + 2);
    for (int64_t y = 1; y <= h; ++y) {
      std::memcpy(Row(y), back, size_t(b));
      std::memcpy(Row(y) + int64_t(w + 1) * b, back, size_t(b));
    }
    return true;
  }
  uint8_t* Row(int64_t y) const { return block->Bits() + y * stride; }
};

// The source position of the first pixel of every destination row: the start of row 0,
// then -s and +c per row, added one row after another as the turn defines it.
void RowStarts(int32_t w, int32_t h, double s, double c, int32_t newW, int32_t newH, std::vector<double>& xs,
               std::vector<double>& ys) {
  double x0 = -(double(newW) - 1.0) / 2.0 * c + (double(newH) - 1.0) / 2.0 * s + (double(w) - 1.0) / 2.0;
  double y0 = -(double(newW) - 1.0) / 2.0 * s - (double(newH) - 1.0) / 2.0 * c + (double(h) - 1.0) / 2.0;
  xs.resize(size_t(newH));
  ys.resize(size_t(newH));
  for (int32_t r = 0; r < newH; ++r) {
    xs[size_t(r)] = x0;
    ys[size_t(r)] = y0;
    x0 -= s;
    y0 += c;
  }
}

// Row padding is not part of the picture, but files written from it carry it.
void ClearRowPadding(uint8_t* dst, int64_t dstStride, int64_t used, int32_t first, int32_t end) {
  if (dstStride > used)
    for (int32_t r = first; r < end; ++r) std::memset(dst + int64_t(r) * dstStride + used, 0, size_t(dstStride - used));
}

// Destination rows first..end - 1: each pixel samples the source at a position that
// moves by (c, s) along its row, bilinear with 10-bit weights. Rows are walked in
// strips, a few rows at a time, so the source they read stays within a few hundred
// pages; each row's position still advances by the same additions in the same order
// as a plain walk along the row, so the results are those of that walk.
template <int B>
void TurnBand(const Padded& src, int32_t w, int32_t h, const uint8_t* back, double s, double c, const double* xs,
              const double* ys, uint8_t* dst, int64_t dstStride, int32_t newW, int32_t first, int32_t end) {
  // Locals, so that the byte stores below cannot make the compiler reload them.
  const int64_t ps = src.stride;
  const uint8_t* const base = src.block->Bits();
  const double right = double(w), bottom = double(h);
  uint8_t backPixel[B];
  std::memcpy(backPixel, back, B);
  constexpr int32_t kRows = 32, kStrip = 64;
  double px[kRows], py[kRows];
  for (int32_t band = first; band < end; band += kRows) {
    const int32_t rows = std::min(kRows, end - band);
    for (int32_t r = 0; r < rows; ++r) {
      px[r] = xs[band + r];
      py[r] = ys[band + r];
    }
    for (int32_t strip = 0; strip < newW; strip += kStrip) {
      const int32_t stop = std::min(newW, strip + kStrip);
      for (int32_t r = 0; r < rows; ++r) {
        double x = px[r], y = py[r];
        uint8_t* out = dst + int64_t(band + r) * dstStride + int64_t(strip) * B;
        for (int32_t col = strip; col < stop; ++col, out += B) {
          if (x >= -1.0 && x < right && y >= -1.0 && y < bottom) {
            int32_t ix = int32_t(x), iy = int32_t(y);
            if (x < ix) --ix;
            if (y < iy) --iy;
            const int32_t fx = RoundFraction((x - ix) * 1024.0), fy = RoundFraction((y - iy) * 1024.0);
            const uint8_t* p00 = base + int64_t(iy + 1) * ps + int64_t(ix + 1) * B;
            const uint8_t* p01 = p00 + ps;
            for (int k = 0; k < B; ++k) {
              const int32_t top = p00[k + B] * fx + p00[k] * (1024 - fx);
              const int32_t under = p01[k + B] * fx + p01[k] * (1024 - fx);
              out[k] = uint8_t((top * (1024 - fy) + under * fy) >> 20);
            }
          } else {
            std::memcpy(out, backPixel, B);
          }
          x += c;
          y += s;
        }
        px[r] = x;
        py[r] = y;
      }
    }
  }
  ClearRowPadding(dst, dstStride, int64_t(newW) * B, first, end);
}

// Asks for the source lines of both rows of every other sample at (xs[i] + dx, ys[i] + dy):
// the processor's own prefetch does not follow a walk across the rows.
void PrefetchAhead(const uint8_t* base, int64_t ps, int b, int32_t w, int32_t h, const double* xs, const double* ys,
                   int32_t n, double dx, double dy) {
  for (int32_t k = 0; k < n; k += 2) {
    const double x = xs[k] + dx, y = ys[k] + dy;
    if (x >= -1.0 && x < double(w) && y >= -1.0 && y < double(h)) {
      const uint8_t* p = base + (int64_t(y) + 1) * ps + (int64_t(x) + 1) * b;
      __builtin_prefetch(p);
      __builtin_prefetch(p + ps);
    }
  }
}

// The same walk with the samples taken in the lanes: the positions of a strip of four
// rows are worked out first, the four rows' additions side by side (each row's own
// additions stay in their order), then each row's strip is sampled from them.
void TurnBandInLanes(const TurnLanes::Forms& lanes, int b, const Padded& src, int32_t w, int32_t h,
                     const uint8_t* back, double s, double c, const double* xs, const double* ys, uint8_t* dst,
                     int64_t dstStride, int32_t newW, int32_t first, int32_t end) {
  const int64_t ps = src.stride;
  const uint8_t* const base = src.block->Bits();
  constexpr int32_t kRows = 32, kStrip = 64, kTogether = 4;
  double px[kRows], py[kRows];
  // Room for the walk's position after the strip and the rest of its group of eight.
  constexpr int32_t kWalk = kStrip + 8;
  alignas(64) double sx[kTogether][kWalk], sy[kTogether][kWalk];
  for (int32_t band = first; band < end; band += kRows) {
    const int32_t rows = std::min(kRows, end - band);
    for (int32_t r = 0; r < rows; ++r) {
      px[r] = xs[band + r];
      py[r] = ys[band + r];
    }
    for (int32_t strip = 0; strip < newW; strip += kStrip) {
      const int32_t n = std::min(kStrip, newW - strip);
      for (int32_t r0 = 0; r0 < rows; r0 += kTogether) {
        const int32_t together = std::min(kTogether, rows - r0);
        // Rows past the band repeat its last row and are neither sampled nor kept.
        double x[kTogether], y[kTogether];
        for (int32_t i = 0; i < kTogether; ++i) {
          x[i] = px[r0 + std::min(i, together - 1)];
          y[i] = py[r0 + std::min(i, together - 1)];
        }
        lanes.WalkFourRows(x, y, c, s, n, sx[0], sy[0], kWalk);
        // The source lines the next rows to be sampled will read, asked for while these
        // are sampled: from their distance in rows and columns to these.
        int32_t nextBand = band, nextStrip = strip, nextR0 = r0 + kTogether;
        if (nextR0 >= rows) {
          nextR0 = 0;
          nextStrip += kStrip;
          if (nextStrip >= newW) {
            nextStrip = 0;
            nextBand += kRows;
          }
        }
        if (nextBand < end) {
          const double down = double(nextBand + nextR0 - band - r0), across = double(nextStrip - strip);
          PrefetchAhead(base, ps, b, w, h, sx[1], sy[1], n, across * c - down * s, across * s + down * c);
        }
        for (int32_t i = 0; i < together; ++i) {
          px[r0 + i] = sx[i][n];
          py[r0 + i] = sy[i][n];
          uint8_t* out = dst + int64_t(band + r0 + i) * dstStride + int64_t(strip) * b;
          lanes.SampleRun(b, base, ps, double(w), double(h), back, sx[i], sy[i], n, out);
        }
      }
    }
  }
  ClearRowPadding(dst, dstStride, int64_t(newW) * b, first, end);
}

// The picture's rows into the frame.
void FillPadded(Padded& padded, const uint8_t* pixels, int64_t stride, int32_t w, int32_t h, int b) {
  ForEachRowBand(h, int64_t(w) * b, [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y)
      std::memcpy(padded.Row(y + 1) + b, pixels + int64_t(y) * stride, size_t(w) * size_t(b));
  });
}

// Turns the framed picture into newW x newH pixels at `dst`, in bands of rows on the
// thread pool (every row starts from its own precomputed position).
void Turn(int b, const Padded& src, int32_t w, int32_t h, const uint8_t* back, const TurnGeometry& g, uint8_t* dst,
          int64_t dstStride) {
  const int32_t nw = int32_t(g.newW), nh = int32_t(g.newH);
  std::vector<double> xs, ys;
  RowStarts(w, h, g.s, g.c, nw, nh, xs, ys);
  const TurnLanes::Forms lanes = src.spare ? TurnLanes::FormsAt(Simd::Active()) : TurnLanes::Forms{};
  ForEachRowBand(nh, int64_t(nw) * b, [&](int32_t first, int32_t end) {
    if (lanes.SampleRun) {
      TurnBandInLanes(lanes, b, src, w, h, back, g.s, g.c, xs.data(), ys.data(), dst, dstStride, nw, first, end);
      return;
    }
    switch (b) {
      case 1: TurnBand<1>(src, w, h, back, g.s, g.c, xs.data(), ys.data(), dst, dstStride, nw, first, end); break;
      case 3: TurnBand<3>(src, w, h, back, g.s, g.c, xs.data(), ys.data(), dst, dstStride, nw, first, end); break;
      case 4: TurnBand<4>(src, w, h, back, g.s, g.c, xs.data(), ys.data(), dst, dstStride, nw, first, end); break;
      default: break;
    }
  });
}

bool IsIndexed(int32_t format) {
  return format == PixelFormat1bppIndexed || format == PixelFormat4bppIndexed || format == PixelFormat8bppIndexed;
}

}  // namespace

bool CImage::Rotate(int32_t angle, COLORREF backColor) {
  if (angle == 0) return false;
  if (angle == 90) return Rotate90();
  if (angle == 180) return Rotate180();
  if (angle == 270) return Rotate270();
  if (!section_ || section_->BitCount() != Utility::GetPixelFormatBits(pixelFormat_)) return false;
  switch (pixelFormat_) {
    case PixelFormat8bppGray:
    case PixelFormat24bppRGB:
    case PixelFormat32bppARGB: return TurnTrueColour(angle, backColor);
    case PixelFormat16bppRGB555: return TurnSixteenBit(angle, backColor);
    default: return IsIndexed(pixelFormat_) ? TurnThroughTrueColour(angle, backColor) : false;
  }
}

bool RotateMakesNewPixels(const CImage& img, int32_t angle) {
  if (angle == 0 || angle == 180) return false;
  if (angle == 90 || angle == 270) return img.Width() != img.Height();
  // A turn onto a canvas of the same size (a tiny picture) writes in place.
  const TurnGeometry g = GeometryOf(angle, img.Width(), img.Height());
  return g.newW != img.Width() || g.newH != img.Height();
}

bool CImage::TurnTrueColour(int32_t angle, COLORREF backColor) {
  const int bits = section_->BitCount();
  const int b = bits / 8;
  const TurnGeometry g = GeometryOf(angle, width_, height_);
  if (!GeometryPixels::SizeFits(g.newW, g.newH, bits) || !GeometryPixels::SizeFits(width_ + 2, height_ + 2, bits))
    return false;
  OperationScope scope(*this, "旋转", ChangeKind::Size);
  uint8_t back[4];
  BackBytes(backColor, b, back);
  Padded padded;
  if (!padded.Make(width_, height_, b, back)) return scope.RefuseOutOfMemory();
  FillPadded(padded, Pointer(), stride_, width_, height_, b);

  if (g.newW == width_ && g.newH == height_) {
    Turn(b, padded, width_, height_, back, g, Pointer(), stride_);
    return true;
  }
  const GeometryPixels::KeptFormat kept(*this);
  CImagePtr turned = CImage::New();
  // Every pixel and the row padding are written by the turn: no need to clear first.
  if (!turned->MakePixels(int32_t(g.newW), int32_t(g.newH), bits, 0, false)) return scope.RefuseOutOfMemory();
  Turn(b, padded, width_, height_, back, g, turned->Pointer(), turned->Stride());
  AdoptPixelMemory(*turned, false);
  kept.Restore(*this);
  return true;
}

bool CImage::TurnSixteenBit(int32_t angle, COLORREF backColor) {
  // Turned in 24-bit colour and packed again; pixels that only move keep their value.
  const TurnGeometry g = GeometryOf(angle, width_, height_);
  if (!GeometryPixels::SizeFits(g.newW, g.newH, 24) || !GeometryPixels::SizeFits(width_ + 2, height_ + 2, 24))
    return false;
  OperationScope scope(*this, "旋转", ChangeKind::Size);
  uint8_t back[3];
  BackBytes(backColor, 3, back);
  Padded padded;
  if (!padded.Make(width_, height_, 3, back)) return scope.RefuseOutOfMemory();
  for (int32_t y = 0; y < height_; ++y) {
    const uint8_t* in = Pointer() + int64_t(y) * stride_;
    uint8_t* out = padded.Row(y + 1) + 3;
    for (int32_t x = 0; x < width_; ++x) {
      uint16_t v;
      std::memcpy(&v, in + x * 2, 2);
      int r, gg, bl;
      platform::UnpackRgb555(v, r, gg, bl);
      out[x * 3] = uint8_t(bl);
      out[x * 3 + 1] = uint8_t(gg);
      out[x * 3 + 2] = uint8_t(r);
    }
  }
  const int64_t rowBytes = g.newW * 3;
  std::unique_ptr<uint8_t[]> rgb(new (std::nothrow) uint8_t[size_t(rowBytes * g.newH)]);
  if (!rgb) return scope.RefuseOutOfMemory();
  Turn(3, padded, width_, height_, back, g, rgb.get(), rowBytes);
  const GeometryPixels::KeptFormat kept(*this);
  CImagePtr packed = CImage::New();
  if (!packed->CreateNewImage(int32_t(g.newW), int32_t(g.newH), 16, 0)) return scope.RefuseOutOfMemory();
  for (int64_t y = 0; y < g.newH; ++y) {
    const uint8_t* in = rgb.get() + y * rowBytes;
    uint8_t* out = packed->Pointer() + y * packed->Stride();
    for (int64_t x = 0; x < g.newW; ++x) {
      const uint16_t v = platform::PackRgb555(in[x * 3 + 2], in[x * 3 + 1], in[x * 3]);
      std::memcpy(out + x * 2, &v, 2);
    }
  }
  AdoptPixelMemory(*packed, false);
  kept.Restore(*this);
  return true;
}

bool CImage::TurnThroughTrueColour(int32_t angle, COLORREF backColor) {
  const int bits = section_->BitCount();
  const TurnGeometry g = GeometryOf(angle, width_, height_);
  if (!GeometryPixels::SizeFits(g.newW, g.newH, 32) || !GeometryPixels::SizeFits(width_ + 2, height_ + 2, 32))
    return false;
  OperationScope scope(*this, "旋转", ChangeKind::Size);
  // The conversions and the true-colour turn are steps of this one; the flag is put
  // back as it was, so an operation that called this one keeps its own.
  InnerCallScope inner(*this);
  const GeometryPixels::KeptFormat kept(*this);
  CImagePtr original = CloneImage();
  if (!original) return scope.RefuseOutOfMemory();
  // Every step that fails here fails for memory: the picture is put back as it was.
  auto giveUp = [&]() {
    AdoptPixelMemory(*original, true);
    kept.Restore(*this);
    return scope.RefuseOutOfMemory();
  };
  try {
    const int count = int(std::min<uint32_t>(kept.Palette.Count, 1u << bits));
    int transparent = -1;
    for (int i = 0; i < count && transparent < 0; ++i)
      if ((kept.Palette.Entries[i] >> 24) == 0) transparent = i;
    const bool useOpacity = transparent >= 0;
    if (useOpacity) ChangeToRGBA32Mode();
    else ChangeToRGB24Mode(backColor, false);
    const int tb = useOpacity ? 4 : 3;
    if (pixelFormat_ != (useOpacity ? PixelFormat32bppARGB : PixelFormat24bppRGB)) return giveUp();
    if (!Rotate(angle, backColor)) return giveUp();
    CImagePtr trueColour = CloneImage();
    if (!trueColour || !trueColour->Section()) return giveUp();

    // The indexed conversion takes the last entry for the transparent one, so the
    // palette's own transparent entry is moved there for it and moved back after.
    std::vector<uint32_t> order;
    for (int i = 0; i < count; ++i)
      if (i != transparent) order.push_back(kept.Palette.Entries[i]);
    if (useOpacity) order.push_back(kept.Palette.Entries[transparent]);
    auto fromOrder = [&](uint32_t v) -> uint32_t {
      if (!useOpacity) return v;
      if (v == uint32_t(count - 1)) return uint32_t(transparent);
      return v >= uint32_t(transparent) ? v + 1 : v;
    };
    const int32_t w = width_, h = height_;
    if (!ChangeToIndexMode(order, IndexDitherMethod::None, true, useOpacity, 50) ||
        pixelFormat_ != PixelFormat8bppIndexed) {
      // A palette the conversion cannot search (a single transparent entry): every
      // pixel gets its first entry.
      if (!CreateNewImage(w, h, 8, 0)) return giveUp();
    }

    // Colours the palette holds exactly keep their entry; the level look-up of the
    // conversion may otherwise give a neighbouring one.
    std::unordered_map<uint32_t, uint8_t> exact;
    for (int i = count - 1; i >= 0; --i) {
      const uint32_t e = kept.Palette.Entries[i];
      if ((e >> 24) != 0 || !useOpacity) exact[e & 0xFFFFFFu] = uint8_t(i);
    }
    CImagePtr packed;
    uint8_t* target = Pointer();
    int32_t targetStride = stride_;
    if (bits < 8) {
      packed = CImage::New();
      if (!packed->CreateNewImage(w, h, bits, 0)) return giveUp();
      target = packed->Pointer();
      targetStride = packed->Stride();
    }
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* tc = trueColour->Pointer() + int64_t(y) * trueColour->Stride();
      const uint8_t* mapped = Pointer() + int64_t(y) * stride_;
      uint8_t* out = target + int64_t(y) * targetStride;
      for (int32_t x = 0; x < w; ++x, tc += tb) {
        uint32_t index;
        if (useOpacity && tc[3] < 127) {
          index = uint32_t(transparent);
        } else {
          const auto hit = exact.find(uint32_t(tc[0]) | (uint32_t(tc[1]) << 8) | (uint32_t(tc[2]) << 16));
          index = hit != exact.end() ? hit->second : fromOrder(mapped[x]);
        }
        platform::WriteIndex(out, x, bits, index);
      }
    }
    if (packed) AdoptPixelMemory(*packed, false);
    kept.Restore(*this);
    return true;
  } catch (const std::bad_alloc&) {
    return giveUp();
  }
}
