// Splash: every pixel of the selected rectangles looks at a source pixel a small random
// offset away (held to the image, read from a plain copy) and takes its colour
// outright, only where that is darker or lighter (channel by channel), or halfway
// toward it rounding down; the result is blended in by the mask, alpha like a colour.
//
// Draws, after reseeding from the clock and before the first pixel: 10001, entry k =
// round(r BrushSize - BrushSize / 2) in floating point, halves to even (BrushSize 1 gives
// only 0, 5 gives -2 .. 2). The walk of all rectangles in order takes (dx, dy) = (entry
// p, entry p + 1) for p = 0, 2, .. 9998 and starts over, so the scatter repeats every
// 5000 pixels; entry 10000 is never read. A row's first pair follows from the pixels
// walked before it, so the rows run in bands with the bytes of one walk in order.
#include <algorithm>
#include <cstring>
#include <vector>

#include "filters/filter_captions.h"
#include "filters/result_rows.h"
#include "filters/filter_frame.h"
#include "filters/pixel_size.h"
#include "image/cimage.h"
#include "platform/rnd.h"

namespace {

constexpr const char* kCaption = FilterCaption("Splash", CaptionAt::Operation);
constexpr int32_t kTableSize = 10001;
constexpr int64_t kPairs = 5000;

enum class Mode { Normal, Darker, Lighter, Halfway };

template <Mode kMode>
inline uint8_t Target(uint8_t s, uint8_t o) {
  if constexpr (kMode == Mode::Normal) return s;
  else if constexpr (kMode == Mode::Darker) return std::min(s, o);
  else if constexpr (kMode == Mode::Lighter) return std::max(s, o);
  else return uint8_t((s + o) >> 1);
}

template <int kBpp, Mode kMode>
void Scatter(CImage& img, const SourceCopy& src, const std::vector<int32_t>& table) {
  const int64_t w = img.Width(), h = img.Height();
  ResultRows::BlendCounted(img, kBpp, [&](int32_t y, int32_t x0, int32_t x1, int64_t walked, uint8_t* out) {
    size_t p = size_t(walked % kPairs) * 2;
    for (int32_t x = x0; x <= x1; ++x, out += kBpp) {
      const int64_t sx = std::clamp<int64_t>(int64_t(x) + table[p], 0, w - 1);
      const int64_t sy = std::clamp<int64_t>(int64_t(y) + table[p + 1], 0, h - 1);
      p = p + 2 == size_t(2 * kPairs) ? 0 : p + 2;
      const uint8_t* s = src.At(int32_t(sx), int32_t(sy));
      for (int c = 0; c < kBpp; ++c) out[c] = Target<kMode>(s[c], out[c]);
    }
  });
}

template <int kBpp>
void ScatterIn(CImage& img, const SourceCopy& src, const std::vector<int32_t>& table, int32_t mode) {
  switch (mode) {
    case 0: Scatter<kBpp, Mode::Normal>(img, src, table); break;
    case 1: Scatter<kBpp, Mode::Darker>(img, src, table); break;
    case 2: Scatter<kBpp, Mode::Lighter>(img, src, table); break;
    default: Scatter<kBpp, Mode::Halfway>(img, src, table); break;
  }
}

}  // namespace

bool CImage::Splash(int32_t brushSize, int32_t mode) {
  return RunFilter(*this, kCaption, [&] {
    platform::Rnd::SeedFromClock();
    std::vector<int32_t> table(kTableSize);
    const double size = brushSize;
    for (int32_t& t : table) t = RoundHalfEven(platform::Rnd::Next() * size - size / 2);
    const int32_t bpp = FilterBytesPerPixel(*this);
    if (bpp == 0) return true;
    const SourceCopy src = SourceCopy::Plain(*this);
    ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() { ScatterIn<kBpp>(*this, src, table, mode); });
    return true;
  });
}
