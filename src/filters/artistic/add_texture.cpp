// Texturize: the texture tiled at its own size over a plane that the zoom makes smaller or
// larger than the image, drawn onto a picture of the image's size with the high-quality
// bicubic filter of the image drawing (its kernel widened when shrinking, so every texel
// counts), turned into a relief along one of eight directions and multiplied into the
// selected pixels from the selection's top-left corner.
#include <algorithm>
#include <cstring>

#include "filters/filter_frame.h"
#include "image/cimage.h"
#include "platform/gp_bitmap.h"
#include "platform/gp_draw_image.h"
#include "platform/memory_status.h"
#include "platform/message_box.h"

namespace {

constexpr const char* kCaption = "纹理化";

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

}  // namespace

bool CImage::AddTexture(const CImage& texture, int32_t zoom, int32_t level, int32_t direction, bool invert) {
  // Without a texture picture, or pixels to print it on, there is nothing to do.
  if (texture.Width() <= 0 || texture.Height() <= 0 || !texture.Pointer() || !Pointer()) return false;
  const int32_t w = Width(), h = Height();
  const int32_t z = std::max(zoom, 1);
  const int64_t cw = RoundHalfEven64(double(int64_t(w) * 100) / z), ch = RoundHalfEven64(double(int64_t(h) * 100) / z);
  // The canvas and the work picture are the large blocks: refuse before anything is
  // announced when they cannot be had.
  const int64_t need = cw * ch * 4 + 2 * int64_t(w) * h * 3;
  const int64_t available = platform::AvailableMemoryBytes();
  // Both start clear: a new image is zero-filled.
  CImage work, canvas;
  const bool fits = cw > 0 && ch > 0 && cw <= INT32_MAX && ch <= INT32_MAX &&
                    (available <= 0 || need <= available) &&
                    work.CreateNewImage(w, h, 24, 0) && canvas.CreateNewImage(int32_t(cw), int32_t(ch), 32, 0);
  if (!fits) {
    MessageBox::ShowMessageBox(std::string("不能完成\"\"") + kCaption + "\"\"命令,因为内存不足.", 0, "", 5, 0, "");
    return false;
  }
  OperationScope scope(*this, kCaption, ChangeKind::Pixels);
  if (TileCanvas(texture, canvas))
    canvas.Render(*work.Hdc(), 0, 0, w, h, 0, 0, int32_t(cw), int32_t(ch),
                  platform::InterpolationMode::HighQualityBicubic, platform::PixelOffsetMode::Half, 255, 0, true);
  canvas.DisposeResource();

  const SourceCopy bordered = SourceCopy::Replicated(work, 1);
  int32_t minLeft = 100000, minTop = 100000;
  for (const platform::Rect& r : DealRects()) {
    minLeft = std::min(minLeft, r.Left);
    minTop = std::min(minTop, r.Top);
  }
  const Neighbours d = kDirections[direction >= 0 && direction < 8 ? direction : 0];
  ForEachRowBand(h, int64_t(w) * 6, [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) {
      uint8_t* out = work.Pointer() + int64_t(y) * work.Stride();
      for (int32_t x = 0; x < w; ++x) {
        const uint8_t* p = bordered.At(x + d.Px, y + d.Py);
        const uint8_t* q = bordered.At(x + d.Qx, y + d.Qy);
        for (int32_t c = 0; c < 3; ++c) {
          const int32_t relief = int32_t(Clamp<int64_t>(int64_t(p[c] - q[c]) * level / 100 + 127, 0, 255));
          out[x * 3 + c] = uint8_t(invert ? 255 - relief : relief);
        }
      }
    }
  });

  const int32_t bpp = FilterBytesPerPixel(*this);
  if (bpp != 0)
    ForEachSelectedPixel(*this, bpp, [&](int32_t x, int32_t y, uint8_t* p, int32_t m) {
      const uint8_t* a = work.Pointer() + int64_t(y - minTop) * work.Stride() + int64_t(x - minLeft) * 3;
      auto apply = [](int32_t o, int32_t relief) { return ClampToByte(o * relief / 128 + relief - 128); };
      if (bpp == 1) {
        p[0] = BlendByMask(p[0], apply(p[0], (a[2] + 2 * a[1] + a[0]) / 4), m);
        return;
      }
      for (int32_t c = 0; c < 3; ++c) p[c] = BlendByMask(p[c], apply(p[c], a[c]), m);
    });
  work.DisposeResource();
  return true;
}
