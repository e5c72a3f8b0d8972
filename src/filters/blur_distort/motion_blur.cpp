// Motion blur: every pixel becomes the mean of itself and the next points of a line
// leaving it. The pixels are produced in walks along the line: a walk starts at a pixel
// no walk has reached, sums its window once and then slides it one line point at a time,
// producing each pixel it crosses, so a pixel costs the same at any distance. The walks
// keep to the work box and to the order of the scan (upstream of the line first), which
// decides which walk reaches a pixel first: they run on one thread.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/pixel_math.h"
#include "filters/blur_distort/window_sums.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"

namespace {

constexpr const char* kCaption = "运动模糊";

// Longer lines behave as this one: it outruns any image many times over, and the path
// it needs stays a few megabytes.
constexpr int32_t kMaxDistance = 1 << 20;

template <int kBpp, bool kAlpha>
class Walks {
 public:
  Walks(CImage& img, const SourceCopy& src, const platform::Rect& box, const std::vector<int32_t>& x,
        const std::vector<int32_t>& y, int32_t n)
      : img_(img), src_(src), mask_(MaskReader::Of(img)), box_(box), X(x), Y(y), n_(n), last_(int32_t(x.size()) - 1),
        byN_(int64_t(n) + 1),
        visited_(size_t(box.Right - box.Left + 1) * size_t(box.Bottom - box.Top + 1), 0) {}

  void Run() {
    const bool leftward = X[size_t(last_)] < X[0], upward = Y[size_t(last_)] < Y[0];
    const int32_t w = box_.Right - box_.Left + 1, h = box_.Bottom - box_.Top + 1;
    for (int32_t j = 0; j < h; ++j) {
      const int32_t y = upward ? box_.Bottom - j : box_.Top + j;
      for (int32_t i = 0; i < w; ++i) {
        const int32_t x = leftward ? box_.Right - i : box_.Left + i;
        if (!Visited(x, y)) Walk(x, y);
      }
    }
  }

 private:
  uint8_t& Visited(int32_t x, int32_t y) {
    return visited_[size_t(y - box_.Top) * size_t(box_.Right - box_.Left + 1) + size_t(x - box_.Left)];
  }
  bool InBox(int64_t x, int64_t y) const { return x >= box_.Left && x <= box_.Right && y >= box_.Top && y <= box_.Bottom; }

  // The copy's pixel at line point k of the walk from (x, y), clamped into the image.
  const uint8_t* Point(int32_t x, int32_t y, int32_t k) const {
    const int64_t px = Clamp<int64_t>(int64_t(x) + X[size_t(k)], 0, img_.Width() - 1);
    const int64_t py = Clamp<int64_t>(int64_t(y) + Y[size_t(k)], 0, img_.Height() - 1);
    return src_.At(int32_t(px), int32_t(py));
  }
  void Add(const uint8_t* p, int64_t times) {
    const int64_t a = kAlpha ? p[3] : 1;
    for (int c = 0; c < (kAlpha ? 3 : kBpp); ++c) sum_[c] += times * a * p[c];
    if (kAlpha) sum_[3] += times * a;
  }

  void Walk(int32_t x, int32_t y) {
    std::fill(std::begin(sum_), std::end(sum_), int64_t(0));
    const int32_t sx = X[size_t(last_)] != 0, sy = Y[size_t(last_)] != 0;
    for (int32_t k = 0; k <= n_; ++k) {
      const uint8_t* p = Point(x, y, k);
      // Once the line has left the image on every axis it moves along, the rest of the
      // window repeats one edge pixel.
      const int64_t px = int64_t(x) + X[size_t(k)], py = int64_t(y) + Y[size_t(k)];
      if ((!sx || px < 0 || px >= img_.Width()) && (!sy || py < 0 || py >= img_.Height())) {
        Add(p, int64_t(n_) - k + 1);
        break;
      }
      Add(p, 1);
    }
    Visited(x, y) = 1;
    Emit(x, y);
    // The window slides along the walk but stays anchored at its first pixel.
    for (int32_t k = 1; k + n_ <= last_; ++k) {
      const int64_t px = int64_t(x) + X[size_t(k)], py = int64_t(y) + Y[size_t(k)];
      if (!InBox(px, py)) break;
      Visited(int32_t(px), int32_t(py)) = 1;
      Add(Point(x, y, k + n_), 1);
      Add(Point(x, y, k - 1), -1);
      Emit(int32_t(px), int32_t(py));
    }
  }

  // Blends the window's mean into pixel (x, y) by its mask byte, against the pixel as it
  // was before the operation: a later walk that crosses a pixel again writes it anew.
  void Emit(int32_t x, int32_t y) {
    const int32_t m = mask_.At(x, y);
    if (m == 0) return;
    uint8_t q[kBpp];
    if constexpr (kAlpha) {
      if (sum_[3] <= 0) return;  // all clear: nothing to bleed in
      for (int c = 0; c < 3; ++c) q[c] = uint8_t(sum_[c] / sum_[3]);
      q[3] = uint8_t(byN_(sum_[3]));
    } else {
      for (int c = 0; c < kBpp; ++c) q[c] = uint8_t(byN_(sum_[c]));
    }
    const uint8_t* old = src_.At(x, y);
    uint8_t* dst = img_.Pointer() + int64_t(y) * img_.Stride() + int64_t(x) * kBpp;
    for (int c = 0; c < kBpp; ++c) dst[c] = m == 255 ? q[c] : BlendByMask(old[c], q[c], m);
  }

  CImage& img_;
  const SourceCopy& src_;
  const MaskReader mask_;
  const platform::Rect box_;
  const std::vector<int32_t>& X;
  const std::vector<int32_t>& Y;
  const int32_t n_, last_;
  const WindowSums::FloorDivider byN_;
  std::vector<uint8_t> visited_;
  int64_t sum_[kBpp] = {};
};

}  // namespace

bool CImage::MotionBlur(int32_t angle, int32_t distance) {
  return RunFilter(*this, kCaption, [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    const platform::Rect box = WorkBoxOf(*this);
    // A negative distance would make the walks' path shorter than the window.
    const int32_t length = Clamp(distance, 0, kMaxDistance);
    if (bpp == 0 || box.Left > box.Right || length == 0) return true;  // distance 0: the pixel alone
    std::vector<int32_t> x, y;
    GetMotionLineEnd(angle, length, x, y);
    const int32_t n = int32_t(x.size()) - 1;
    // The walks' path: long enough that a window starting inside the image never runs
    // past its end. The squares in 64 bits: they pass 2^31 from about 46341 pixels on.
    const double diagonal = std::sqrt(double(int64_t(Width()) * Width() + int64_t(Height()) * Height()));
    GetMotionLineEnd(angle, int32_t(std::min<int64_t>(RoundHalfEven64(diagonal + length), INT32_MAX)), x, y);
    const SourceCopy src = SourceCopy::Plain(*this);
    if (bpp == 3) Walks<3, false>(*this, src, box, x, y, n).Run();
    else if (bpp == 4) Walks<4, true>(*this, src, box, x, y, n).Run();
    else Walks<1, false>(*this, src, box, x, y, n).Run();
    return true;
  });
}
