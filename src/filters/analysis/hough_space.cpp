// The Hough line space of the white pixels, drawn over the image as a ramp between two
// colours.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/pixel_math.h"
#include "image/ops/operation_frame.h"
#include "image/ops/row_bands.h"
#include "image/ops/thread_pool.h"
#include "image/utility_color.h"
#include "platform/memory_status.h"
#include "platform/message_box.h"

namespace {

struct HoughSize {
  int32_t Cx, Cy, RMax, Distances, Angles;
};

HoughSize SizeOf(int32_t w, int32_t h) {
  HoughSize z;
  z.Cx = RoundHalfEven(w / 2.0);
  z.Cy = RoundHalfEven(h / 2.0);
  z.RMax = RoundHalfEven(std::sqrt(double(z.Cx) * z.Cx + double(z.Cy) * z.Cy));
  z.Distances = 2 * z.RMax;
  z.Angles = 180 * RoundHalfEven(h / 180.0 + 0.49999999);
  return z;
}

// Nearest integer, halves to even, for |v| below 2^51: adding 1.5 x 2^52 leaves no
// fraction bits, so the addition itself rounds as the arithmetic does.
inline int64_t RoundFast(double v) {
  constexpr double kShift = 6755399441055744.0;
  return int64_t((v + kShift) - kShift);
}

bool IsWhite(const uint8_t* p, int32_t bytes) {
  return bytes == 1 ? p[0] == 255 : (p[0] == 255 && p[1] == 255 && p[2] == 255);
}

}  // namespace

bool CImage::HoughLineTransformation(int32_t BackColor, int32_t ForeColor) {
  const char* const caption = "哈夫空间";
  const int32_t W = Width(), H = Height();
  const HoughSize z = SizeOf(W, H);
  // The accumulator is the one large block: refuse before anything changes when the
  // system cannot give it.
  const int64_t accumulatorBytes = 4 * int64_t(z.Distances) * z.Angles;
  const int64_t available = platform::AvailableMemoryBytes();
  if (available > 0 && accumulatorBytes > available) {
    MessageBox::ShowMessageBox(std::string("不能完成\"\"") + caption + "\"\"命令,因为内存不足.", 0, "", 5, 0, "");
    return false;
  }
  OperationScope scope(*this, caption, ChangeKind::Pixels);
  int32_t bytes = 0;
  if (PixelFormat() == PixelFormat24bppRGB) bytes = 3;
  if (PixelFormat() == PixelFormat32bppARGB) bytes = 4;
  if (PixelFormat() == PixelFormat8bppGray) bytes = 1;
  // A single pixel has no distance cell.
  if (!bytes || z.Distances <= 0) return true;
  int32_t back[3], fore[3];
  Utility::SplitRgb(COLORREF(BackColor), back[2], back[1], back[0]);
  Utility::SplitRgb(COLORREF(ForeColor), fore[2], fore[1], fore[0]);
  if (BackColor < 0) back[0] = back[1] = back[2] = 0;
  if (ForeColor < 0) fore[0] = fore[1] = fore[2] = 0;

  const double step = 3.1415926 / z.Angles;
  std::vector<double> sines(size_t(z.Angles)), cosines(size_t(z.Angles));
  for (int32_t k = 0; k < z.Angles; ++k) {
    sines[size_t(k)] = std::sin(k * step);
    cosines[size_t(k)] = std::cos(k * step);
  }
  struct Point { int32_t X, Y; };
  std::vector<Point> points;
  for (int32_t row = 0; row < H; ++row) {
    const uint8_t* p = Pointer() + int64_t(row) * Stride();
    for (int32_t col = 0; col < W; ++col)
      if (IsWhite(p + int64_t(col) * bytes, bytes)) points.push_back({col - z.Cx, row - z.Cy});
  }
  // Each angle row of the accumulator counts on its own, so bands of angles share out
  // the votes with the same counts.
  std::vector<int32_t> cells(size_t(z.Distances) * size_t(z.Angles), 0);
  ForEachRowBand(z.Angles, int64_t(points.size()) * 8 + z.Distances * 4, [&](int32_t k0, int32_t k1) {
    for (int32_t k = k0; k < k1; ++k) {
      int32_t* row = cells.data() + int64_t(k) * z.Distances;
      const double c = cosines[size_t(k)], s = sines[size_t(k)];
      for (const Point& pt : points) {
        const int64_t rho = RoundFast(pt.X * c - pt.Y * s + z.RMax);
        if (rho >= 0 && rho < z.Distances) ++row[rho];
      }
    }
  });
  const int32_t most = std::max(1, *std::max_element(cells.begin(), cells.end()));

  ForEachRowBand(H, Stride(), [&](int32_t r0, int32_t r1) {
    for (int32_t r = r0; r < r1; ++r) {
      uint8_t* p = Pointer() + int64_t(r) * Stride();
      const int64_t angleRow = int64_t(r) * z.Angles / H;
      for (int32_t c = 0; c < W; ++c) {
        const int64_t index = RoundHalfEven64(double(c) / W * z.Distances + double(angleRow) * z.Distances);
        const double v = std::sqrt(double(cells[size_t(index)]) / most);
        for (int32_t ch = 0; ch < std::min(bytes, 3); ++ch)
          p[int64_t(c) * bytes + ch] = ClampToByte((fore[ch] - back[ch]) * v + back[ch]);
      }
    }
  });
  return true;
}
