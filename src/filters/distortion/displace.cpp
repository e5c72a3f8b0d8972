// Displace: every selected pixel takes a whole pixel from elsewhere, the offset read
// from a displacement map (a second picture stretched or repeated to the image's size):
// its red moves the sample across, its green down, 128 meaning no move, scaled by the
// percentages (H = round(Horization x 128 / 100), dx = (red - 128) x H \ 128). Samples
// past an edge repeat the edge pixel or wrap round the image, every format alike. The
// samples come from a plain copy and are blended in by the mask, alpha with the colour.
#include <array>
#include <cstring>

#include "filters/filter_captions.h"
#include "filters/map_picture.h"
#include "filters/result_rows.h"
#include "filters/filter_frame.h"
#include "filters/pixel_size.h"
#include "image/cimage.h"
#include "image/pixel_format.h"

namespace {

constexpr const char* kCaption = FilterCaption("DisPlace", CaptionAt::Operation);

// The offset of each map byte for a scale, (v - 128) x scale \ 128 truncated toward 0.
// In 64 bits, so that any stored percentage stays exact.
std::array<int64_t, 256> Offsets(int64_t scale) {
  std::array<int64_t, 256> d{};
  for (int32_t v = 0; v < 256; ++v) d[size_t(v)] = (int64_t(v) - 128) * scale / 128;
  return d;
}

// A sample position brought onto 0 .. n - 1: the edge repeated, or wrapped round.
int32_t OnImage(int64_t v, int32_t n, bool repeat) {
  if (v >= 0 && v < n) return int32_t(v);
  if (repeat) return v < 0 ? 0 : n - 1;
  const int64_t m = v % n;
  return int32_t(m < 0 ? m + n : m);
}

// The samples of one row: each pixel's bytes from where its map pixel sends it.
struct Move {
  const MapPicture& Map;
  const SourceCopy& Src;
  std::array<int64_t, 256> Dx, Dy;
  int32_t W, H;
  bool Repeat;

  template <int kBpp>
  void Row(int32_t y, int32_t x0, int32_t x1, uint8_t* out) const {
    const uint8_t* m = Map.Row(y);
    for (int32_t x = x0; x <= x1; ++x, out += kBpp) {
      const uint8_t* p = m + Map.Column(x);
      const int32_t sx = OnImage(x + Dx[p[2]], W, Repeat), sy = OnImage(y + Dy[p[1]], H, Repeat);
      std::memcpy(out, Src.At(sx, sy), kBpp);
    }
  }
};

int64_t Scale(int32_t percent) { return RoundHalfEven64(double(int64_t(percent) * 128) / 100.0); }

}  // namespace

bool CImage::Displace(const CImage& disImage, int32_t horization, int32_t vertical, bool stretch, bool repeat) {
  CImage& img = *this;
  return RunFilter(img, kCaption, [&] {
    // The callers hand over 24-bit RGB; any other picture is taken as they would make it.
    CImagePtr rgb;
    const CImage* picture = &disImage;
    if (disImage.PixelFormat() != PixelFormat24bppRGB && disImage.Pointer()) {
      rgb = disImage.GetRGB24Image(0xFFFFFF, false);
      if (rgb) picture = rgb.get();
    }
    const MapPicture map(*picture, img.Width(), img.Height(), 24, stretch);
    const int32_t bpp = FilterBytesPerPixel(img);
    if (bpp == 0) return true;
    const SourceCopy src = SourceCopy::Plain(img);
    const Move move{map, src, Offsets(Scale(horization)), Offsets(Scale(vertical)), img.Width(), img.Height(), repeat};
    ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() {
      ResultRows::Blend(img, kBpp, kBpp, ResultRows::Walk::Rectangles, [&](auto... a) { move.Row<kBpp>(a...); });
    });
    return true;
  });
}
