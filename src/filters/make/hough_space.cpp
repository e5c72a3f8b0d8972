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

// The votes of the white pixels (xs, ys), relative to the centre, for the angles k0..k1 - 1,
// each in its row of `cells`. A few angle rows at a time stay in the cache while the
// points stream past in chunks; the distances of a chunk are worked out together before
// they are counted.
void CountVotes(const std::vector<int32_t>& xs, const std::vector<int32_t>& ys, const std::vector<double>& sines,
                const std::vector<double>& cosines, int32_t rMax, int32_t distances, int32_t k0, int32_t k1,
                int32_t* cells) {
  constexpr int32_t kAngles = 4;
  constexpr size_t kChunk = 1024;
  // Adding 1.5 x 2^52 leaves no fraction bits, so the addition itself rounds to the
  // nearest integer, halves to even, as the arithmetic does (|v| far below 2^51).
  constexpr double kShift = 6755399441055744.0;
  const double centre = rMax;
  const uint32_t size = uint32_t(distances);
  double px[kChunk], py[kChunk];
  int32_t rho[kAngles][kChunk];
  for (int32_t a0 = k0; a0 < k1; a0 += kAngles) {
    const int32_t angles = std::min(k1 - a0, kAngles);
    int32_t* rows[kAngles];
    for (int32_t j = 0; j < angles; ++j) rows[j] = cells + int64_t(a0 + j) * distances;
    for (size_t first = 0; first < xs.size(); first += kChunk) {
      const size_t n = std::min(kChunk, xs.size() - first);
      for (size_t i = 0; i < n; ++i) px[i] = xs[first + i], py[i] = ys[first + i];
      for (int32_t j = 0; j < angles; ++j) {
        const double c = cosines[size_t(a0 + j)], s = sines[size_t(a0 + j)];
        int32_t* r = rho[j];
        for (size_t i = 0; i < n; ++i) r[i] = int32_t(((px[i] * c - py[i] * s + centre) + kShift) - kShift);
      }
      for (int32_t j = 0; j < angles; ++j) {
        int32_t* row = rows[j];
        const int32_t* r = rho[j];
        for (size_t i = 0; i < n; ++i)
          if (uint32_t(r[i]) < size) ++row[r[i]];
      }
    }
  }
}

bool IsWhite(const uint8_t* p, int32_t bytes) {
  return bytes == 1 ? p[0] == 255 : (p[0] == 255 && p[1] == 255 && p[2] == 255);
}

// Every block (the white pixels, the accumulator) is had before a pixel is written.
bool DrawHoughSpace(CImage& img, int32_t BackColor, int32_t ForeColor) {
  const int32_t W = img.Width(), H = img.Height();
  const HoughSize z = SizeOf(W, H);
  int32_t bytes = 0;
  if (img.PixelFormat() == PixelFormat24bppRGB) bytes = 3;
  if (img.PixelFormat() == PixelFormat32bppARGB) bytes = 4;
  if (img.PixelFormat() == PixelFormat8bppGray) bytes = 1;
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
  // The white pixels, relative to the centre.
  std::vector<int32_t> xs, ys;
  for (int32_t row = 0; row < H; ++row) {
    const uint8_t* p = img.Pointer() + int64_t(row) * img.Stride();
    for (int32_t col = 0; col < W; ++col)
      if (IsWhite(p + int64_t(col) * bytes, bytes)) {
        xs.push_back(col - z.Cx);
        ys.push_back(row - z.Cy);
      }
  }
  // Each angle row of the accumulator counts on its own, so bands of angles share out
  // the votes with the same counts.
  std::vector<int32_t> cells(size_t(z.Distances) * size_t(z.Angles), 0);
  ForEachRowBand(z.Angles, int64_t(xs.size()) * 8 + z.Distances * 4, [&](int32_t k0, int32_t k1) {
    CountVotes(xs, ys, sines, cosines, z.RMax, z.Distances, k0, k1, cells.data());
  });
  const int32_t most = std::max(1, *std::max_element(cells.begin(), cells.end()));

  ForEachRowBand(H, img.Stride(), [&](int32_t r0, int32_t r1) {
    for (int32_t r = r0; r < r1; ++r) {
      uint8_t* p = img.Pointer() + int64_t(r) * img.Stride();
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

}  // namespace

bool CImage::HoughLineTransformation(int32_t BackColor, int32_t ForeColor) {
  return RunInScope(*this, "哈夫空间", ChangeKind::Pixels,
                    [&](OperationScope&) { return DrawHoughSpace(*this, BackColor, ForeColor); });
}
