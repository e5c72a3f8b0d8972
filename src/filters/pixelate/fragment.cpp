// Fragment: each pixel becomes the mean of copies of the picture shifted around a circle,
// a multiple exposure. Copies whose sample falls off the picture are left out of the
// mean; on 32-bit pictures the colours are weighted by their alpha.
#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/filter_frame.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"

namespace {

struct CopyShift {
  int32_t Dx, Dy;
};

std::vector<CopyShift> FragmentShifts(int32_t fragments, int32_t distance, int32_t rotation) {
  std::vector<CopyShift> shifts;
  const double step = 6.2831852 / fragments, start = (rotation - 90) * 3.1415926 / 180;
  for (int32_t k = 0; k < fragments; ++k) {
    const double theta = k * step + start;
    shifts.push_back({RoundHalfEven(-distance * std::sin(theta)), RoundHalfEven(-distance * std::cos(theta))});
  }
  return shifts;
}

// Exact n / j for n <= 100 x 255 and 1 <= j <= 100 by a multiply and a shift.
struct SmallDivisors {
  uint64_t Factor[101] = {};
  SmallDivisors() {
    for (uint64_t j = 1; j <= 100; ++j) Factor[j] = (uint64_t(1) << 32) / j + 1;
  }
  int32_t Divide(uint32_t n, int32_t j) const { return int32_t((n * Factor[j]) >> 32); }
};

}  // namespace

bool CImage::Fragment(int32_t fragments, int32_t distance, int32_t rotation) {
  return RunPixelFilter(*this, FilterCaption("Fragment", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect&) {
    // The operation's own copies: the caller keeps what it passed.
    const std::vector<CopyShift> shifts =
        FragmentShifts(Clamp(fragments, 2, 100), Clamp(distance, 0, 100), Clamp(rotation, 0, 360));
    const SourceCopy src = SourceCopy::Plain(*this);
    const int32_t w = Width(), h = Height();
    const int64_t stride = Stride();
    static const SmallDivisors divisors;
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      // Sums of the row's samples, copy by copy: alpha-weighted colours and the alpha
      // on 32-bit rows, plain bytes otherwise (at most 100 x 255 each, laid out like the
      // row's bytes), and the number of samples of each pixel as running differences.
      const int32_t n = x1 - x0 + 1;
      std::vector<int32_t> sums(bpp == 4 ? size_t(n) * 4 : 0, 0), count(size_t(n) + 1, 0);
      std::vector<uint16_t> bytes(bpp == 4 ? 0 : size_t(n) * size_t(bpp), 0);
      for (const CopyShift& s : shifts) {
        const int32_t sy = y - s.Dy;
        if (sy < 0 || sy >= h) continue;
        // x - Dx must lie on the picture.
        const int32_t from = std::max(x0, s.Dx), to = std::min(x1, w - 1 + s.Dx);
        if (from > to) continue;
        ++count[size_t(from - x0)];
        --count[size_t(to - x0 + 1)];
        const uint8_t* c = src.At(from - s.Dx, sy);
        if (bpp == 4) {
          int32_t* sum = &sums[size_t(from - x0) * 4];
          for (int32_t x = from; x <= to; ++x, c += 4, sum += 4) {
            for (int32_t k = 0; k < 3; ++k) sum[k] += c[k] * c[3];
            sum[3] += c[3];
          }
        } else {
          uint16_t* sum = &bytes[size_t(from - x0) * size_t(bpp)];
          const int32_t length = (to - from + 1) * bpp;
          for (int32_t i = 0; i < length; ++i) sum[i] = uint16_t(sum[i] + c[i]);
        }
      }
      uint8_t* p = Pointer() + y * stride + int64_t(x0) * bpp;
      int32_t j = 0;
      for (int32_t i = 0; i < n; ++i, p += bpp) {
        j += count[size_t(i)];
        const int32_t m = mask ? mask[i] : 255;
        if (m == 0 || j == 0) continue;
        if (bpp == 4) {
          const int32_t* sum = &sums[size_t(i) * 4];
          const int32_t alpha = sum[3];
          if (alpha == 0) continue;  // only clear samples: nothing to tint with
          for (int32_t k = 0; k < 3; ++k) p[k] = BlendByMask(p[k], sum[k] / alpha, m);
          p[3] = BlendByMask(p[3], alpha / j, m);
        } else {
          const uint16_t* sum = &bytes[size_t(i) * size_t(bpp)];
          for (int32_t k = 0; k < bpp; ++k) p[k] = BlendByMask(p[k], divisors.Divide(sum[k], j), m);
        }
      }
    });
  });
}
