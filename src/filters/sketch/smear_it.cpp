// Smear: short strokes from random points, each the half-and-half mix of its start
// pixel's colour and the pixels it covers. Mixes are read from the unchanged picture
// and written into a working copy, so overlapping strokes do not build up: the last
// stroke over a pixel decides it. The copy then goes back by the mask.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "filters/filter_frame.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"
#include "platform/rnd.h"

namespace {

// Lines longer than this reach far past any picture; the bound keeps a stroke's walk
// short whatever Distance is.
constexpr int64_t kMaxHalfLength = int64_t(1) << 16;

enum Shape { kCross = 0, kDisc = 1, kSquare = 2 };

// Paints strokes over `work` from the unchanged image.
class Strokes {
 public:
  Strokes(const CImage& img, SourceCopy& work) : img_(img), work_(work), channels_(std::min(work.Bpp, 3)) {}

  void Start(int32_t x, int32_t y) {
    const uint8_t* p = Pixel(x, y);
    std::copy(p, p + channels_, colour_);
  }
  // Pixel (x, y) takes the mix, when it lies on the image.
  void Put(int64_t x, int64_t y) {
    if (x < 0 || y < 0 || x >= img_.Width() || y >= img_.Height()) return;
    const uint8_t* p = Pixel(int32_t(x), int32_t(y));
    uint8_t* w = const_cast<uint8_t*>(work_.At(int32_t(x), int32_t(y)));
    for (int32_t c = 0; c < channels_; ++c) w[c] = uint8_t((p[c] + colour_[c]) / 2);
  }
  // Offsets lo .. hi from `centre`, limited to [0, size): the shape's pixels off the
  // image would be skipped anyway.
  static int64_t From(int64_t centre, int64_t lo) { return std::max(centre + lo, int64_t(0)) - centre; }
  static int64_t To(int64_t centre, int64_t hi, int32_t size) { return std::min(centre + hi, int64_t(size) - 1) - centre; }

  int32_t Width() const { return img_.Width(); }
  int32_t Height() const { return img_.Height(); }

 private:
  const uint8_t* Pixel(int32_t x, int32_t y) const {
    return img_.Pointer() + int64_t(y) * img_.Stride() + int64_t(x) * work_.Bpp;
  }
  const CImage& img_;
  SourceCopy& work_;
  int32_t channels_;
  uint8_t colour_[3] = {0, 0, 0};
};

// Arms of 2L + 2 pixels, one further right and down than left and up.
void Cross(Strokes& s, int64_t x, int64_t y, int64_t len) {
  for (int64_t k = Strokes::From(x, -len); k <= Strokes::To(x, len + 1, s.Width()); ++k) s.Put(x + k, y);
  for (int64_t k = Strokes::From(y, -len); k <= Strokes::To(y, len + 1, s.Height()); ++k) s.Put(x, y + k);
}

// Offsets -f .. f + 1 both ways; the disc keeps those with i^2 + j^2 < f^2.
void Block(Strokes& s, int64_t x, int64_t y, int64_t f, bool disc) {
  for (int64_t j = Strokes::From(y, -f); j <= Strokes::To(y, f + 1, s.Height()); ++j)
    for (int64_t i = Strokes::From(x, -f); i <= Strokes::To(x, f + 1, s.Width()); ++i)
      if (!disc || i * i + j * j < f * f) s.Put(x + i, y + j);
}

// The digital straight line from (x0, y0) to (x1, y1), both ends included: a step at a
// time along the longer axis (y when they tie), the other axis stepping when the error
// is positive.
void Line(Strokes& s, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  const int64_t d[2] = {std::abs(x1 - x0), std::abs(y1 - y0)};
  const int64_t step[2] = {x1 >= x0 ? 1 : -1, y1 >= y0 ? 1 : -1};
  const int64_t end[2] = {x1, y1};
  const int major = d[0] > d[1] ? 0 : 1, minor = 1 - major;
  int64_t p[2] = {x0, y0};
  s.Put(p[0], p[1]);
  for (int64_t e = 2 * d[minor] - d[major]; p[major] != end[major];) {
    if (e > 0) {
      p[minor] += step[minor];
      e += 2 * (d[minor] - d[major]);
    } else {
      e += 2 * d[minor];
    }
    p[major] += step[major];
    s.Put(p[0], p[1]);
  }
}

// The random arm or half length, 1 to Distance + 1.
int64_t RandomLength(int32_t distance) {
  return Clamp<int64_t>(RoundHalfEven64(platform::Rnd::Next() * distance + 1), -kMaxHalfLength, kMaxHalfLength);
}

}  // namespace

bool CImage::SmearIt(int32_t& amount, int32_t& distance, int32_t& smear, int32_t& angle) {
  return RunPixelFilter(*this, FilterCaption("SmearIt", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect&) {
    SourceCopy work = SourceCopy::Plain(*this);
    platform::Rnd::SeedFromClock();
    // The line's direction with this value of pi, as the strokes were always drawn.
    const double theta = angle / 180.0 * 3.1415926, cosT = std::cos(theta), sinT = std::sin(theta);
    const int64_t size = int64_t(distance) + 1;
    Strokes strokes(*this, work);
    for (int32_t i = 0; i < amount; ++i) {
      const int32_t x = RoundHalfEven(platform::Rnd::Next() * (Width() - 1));
      const int32_t y = RoundHalfEven(platform::Rnd::Next() * (Height() - 1));
      strokes.Start(x, y);
      if (smear == kCross) {
        Cross(strokes, x, y, RandomLength(distance));
      } else if (smear == kDisc || smear == kSquare) {
        Block(strokes, x, y, size, smear == kDisc);
      } else {
        const int64_t len = RandomLength(distance);
        const int64_t dx = RoundHalfEven64(double(len) * cosT);
        const int64_t dy = RoundHalfEven64(double(len) * sinT);
        Line(strokes, x - dx, y - dy, x + dx, y + dy);
      }
    }
    const int32_t channels = std::min(bpp, 3);
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      BlendRowByMask(Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp, work.At(x0, y), mask, x1 - x0 + 1, bpp,
                     channels);
    });
  });
}
