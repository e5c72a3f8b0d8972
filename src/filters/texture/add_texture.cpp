// Texturize: the texture tiled at its own size over a plane that the zoom makes smaller or
// larger than the image, drawn onto a picture of the image's size with the high-quality
// bicubic filter of the image drawing (its kernel widened when shrinking, so every texel
// counts), turned into a relief along one of eight directions and multiplied into the
// selected pixels from the selection's top-left corner.
#include <algorithm>
#include <cstring>
#include <vector>

#include "filters/filter_captions.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"
#include "platform/gp_bitmap.h"
#include "platform/gp_draw_image.h"

namespace {

constexpr const char* kCaption = FilterCaption("AddTexture", CaptionAt::Operation);

// The two neighbours (P minus Q) of each direction, "下" to "右下".
struct Neighbours {
  int32_t Px, Py, Qx, Qy;
};
constexpr Neighbours kDirections[8] = {{0, 1, 0, -1},  {-1, 1, 1, -1}, {-1, 0, 1, 0}, {-1, -1, 1, 1},
                                       {0, -1, 0, 1},  {1, -1, -1, 1}, {1, 0, -1, 0}, {1, 1, -1, -1}};

// The texture drawn once at (0, 0) of the transparent canvas and its bytes repeated over
// the rest: every tile of the plain drawing lands on clear pixels, so each holds the same
// bytes as the first, and a tiny texture costs no more than a large one.
bool TileCanvas(const CImage& texture, CImage& canvas) {
  const int32_t tw = texture.Width(), th = texture.Height();
  if (!texture.Render(*canvas.Hdc(), 0, 0, tw, th, 0, 0, tw, th, platform::InterpolationMode::NearestNeighbor,
                      platform::PixelOffsetMode::Half, 255, 0, true))
    return false;
  const int32_t cw = canvas.Width(), ch = canvas.Height();
  const int32_t tileW = std::min(tw, cw), tileH = std::min(th, ch);
  uint8_t* bits = canvas.Pointer();
  const int64_t stride = canvas.Stride();
  for (int32_t y = 0; y < ch; ++y) {
    uint8_t* row = bits + y * stride;
    if (y >= tileH) std::memcpy(row, bits + (y % tileH) * stride, size_t(cw) * 4);
    else
      for (int32_t x = tileW; x < cw; x += tileW)
        std::memcpy(row + int64_t(x) * 4, row, size_t(std::min(tileW, cw - x)) * 4);
  }
  return true;
}

// The relief of the tiled picture multiplied into the selected pixels, anchored at
// (left, top): sample(X, Y) gives the blue-green-red bytes of the tiled picture at X, Y,
// each of which may lie one pixel off the picture (its border pixels repeat there).
template <class Sample>
void MultiplyRelief(CImage& img, int32_t left, int32_t top, const Neighbours& d, int32_t level, bool invert,
                    Sample&& sample) {
  const int32_t bpp = FilterBytesPerPixel(img);
  if (bpp == 0) return;
  ForEachSelectedPixel(img, bpp, [&](int32_t x, int32_t y, uint8_t* p, int32_t m) {
    const int32_t rx = x - left, ry = y - top;
    const uint8_t* a = sample(rx + d.Px, ry + d.Py);
    const uint8_t* b = sample(rx + d.Qx, ry + d.Qy);
    int32_t relief[3];
    for (int32_t c = 0; c < 3; ++c) {
      const int32_t v = int32_t(Clamp<int64_t>(int64_t(a[c] - b[c]) * level / 100 + 127, 0, 255));
      relief[c] = invert ? 255 - v : v;
    }
    auto apply = [](int32_t o, int32_t r) { return ClampToByte(o * r / 128 + r - 128); };
    if (bpp == 1) {
      p[0] = BlendByMask(p[0], apply(p[0], (relief[2] + 2 * relief[1] + relief[0]) / 4), m);
      return;
    }
    for (int32_t c = 0; c < 3; ++c) p[c] = BlendByMask(p[c], apply(p[c], relief[c]), m);
  });
}

// Positions -1 .. n of a line of n pixels, clamped onto it and taken modulo the tile's
// size, times the bytes of a step.
std::vector<int64_t> TiledPositions(int32_t n, int32_t tile, int64_t step) {
  std::vector<int64_t> at(size_t(n) + 2);
  for (int32_t i = -1; i <= n; ++i) at[size_t(i + 1)] = int64_t(Clamp(i, 0, n - 1) % tile) * step;
  return at;
}

}  // namespace

bool CImage::AddTexture(const CImage& texture, int32_t zoom, int32_t level, int32_t direction, bool invert) {
  // Without a texture picture, or pixels to print it on, there is nothing to do.
  if (texture.Width() <= 0 || texture.Height() <= 0 || !texture.Pointer() || !Pointer()) return false;
  const int32_t w = Width(), h = Height();
  const int32_t z = std::max(zoom, 1);
  const int64_t cw = RoundHalfEven64(double(int64_t(w) * 100) / z), ch = RoundHalfEven64(double(int64_t(h) * 100) / z);
  // At the image's own size both draws are 1:1 at pixel centres: the nearest tiling and
  // the bicubic draw copy the bytes of an opaque texture, so the relief reads the texture
  // itself and neither the canvas nor the work picture is needed.
  const bool oneToOne = cw == w && ch == h && texture.PixelFormat() == PixelFormat24bppRGB;
  // The canvas and the work picture are the large blocks: refuse before anything is
  // announced when they cannot be had. Both start clear: a new image is zero-filled.
  CImage work, canvas;
  const bool fits = cw > 0 && ch > 0 && cw <= INT32_MAX && ch <= INT32_MAX &&
                    (oneToOne || (work.CreateNewImage(w, h, 24, 0) &&
                                  canvas.CreateNewImage(int32_t(cw), int32_t(ch), 32, 0)));
  if (!fits) {
    ShowOutOfMemory(kCaption);
    return false;
  }
  // The bordered copy of the work picture is had before the relief writes a pixel.
  return RunInScope(*this, kCaption, ChangeKind::Pixels, [&](OperationScope&) {
    int32_t minLeft = 100000, minTop = 100000;
    for (const platform::Rect& r : DealRects()) {
      minLeft = std::min(minLeft, r.Left);
      minTop = std::min(minTop, r.Top);
    }
    const Neighbours d = kDirections[direction >= 0 && direction < 8 ? direction : 0];
    if (oneToOne) {
      const std::vector<int64_t> columns = TiledPositions(w, texture.Width(), 3);
      const std::vector<int64_t> rows = TiledPositions(h, texture.Height(), texture.Stride());
      const uint8_t* bits = texture.Pointer();
      MultiplyRelief(*this, minLeft, minTop, d, level, invert, [&](int32_t x, int32_t y) {
        return bits + rows[size_t(y + 1)] + columns[size_t(x + 1)];
      });
      return true;
    }
    if (TileCanvas(texture, canvas))
      canvas.Render(*work.Hdc(), 0, 0, w, h, 0, 0, int32_t(cw), int32_t(ch),
                    platform::InterpolationMode::HighQualityBicubic, platform::PixelOffsetMode::Half, 255, 0, true);
    canvas.DisposeResource();
    const SourceCopy bordered = SourceCopy::Replicated(work, 1);
    work.DisposeResource();
    MultiplyRelief(*this, minLeft, minTop, d, level, invert, [&](int32_t x, int32_t y) { return bordered.At(x, y); });
    return true;
  });
}
