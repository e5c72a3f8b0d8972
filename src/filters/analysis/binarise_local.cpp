// Binarisation by a threshold that follows each pixel's neighbourhood.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/pixel_math.h"
#include "filters/analysis/binarise_frame.h"
#include "filters/filter_captions.h"
#include "filters/window_stats.h"
#include "filters/analysis/byte_pixel_door.h"
#include "image/ops/operation_frame.h"

using binarise::BytePlane;
using binarise::WhiteForm;

namespace {

// A copy of the pixels taken before the first write, so no window reads a result.
struct PixelCopy {
  // Whole rows are copied, padding included, so the image's stride also serves the copy. Bytes has
  // to stay declared ahead of Plane: members are initialised in declaration order and Plane takes
  // Bytes.data().
  std::vector<uint8_t> Bytes;
  BytePlane Plane;
  explicit PixelCopy(const CImage& img)
      : Bytes(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height()),
        Plane{Bytes.data(), img.Stride(), img.Width(), img.Height()} {}
};

// Each selected rectangle clipped to the image.
std::vector<platform::Rect> WorkingRects(const CImage& img) {
  std::vector<platform::Rect> out;
  for (platform::Rect r : img.DealRects()) {
    // Right and Bottom are inclusive, so in an image 10 pixels wide Left is raised to at least 0
    // and Right lowered to at most 9.
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    r.Right = std::min(r.Right, img.Width() - 1);
    r.Bottom = std::min(r.Bottom, img.Height() - 1);
    // A rectangle wholly outside the image ends up with its edges crossed and is dropped, so
    // callers get at least one pixel in each rectangle.
    if (r.Left <= r.Right && r.Top <= r.Bottom) out.push_back(r);
  }
  return out;
}

// Writes row y of `rect` from the decisions white(i) for x = rect.Left + i, taking the
// pixel's current level as p.
template <class White>
void WriteRow(CImage& img, const MaskReader& mask, const platform::Rect& rect, int32_t y, WhiteForm form,
              White white) {
  uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
  const int32_t n = rect.Right - rect.Left + 1;
  // Without a mask the decision is written outright and `form` plays no part.
  if (mask.UseDefault) {
    for (int32_t i = 0; i < n; ++i) row[rect.Left + i] = white(i) ? 255 : 0;
    return;
  }
  std::vector<uint8_t> m(static_cast<size_t>(n));
  // m[i] belongs to pixel rect.Left + i, the same index that white(i) takes.
  mask.Row(y, rect.Left, rect.Right, m.data());
  for (int32_t i = 0; i < n; ++i) {
    uint8_t& p = row[rect.Left + i];
    // The new level is stored only after white(i) has returned, so a decision may read this very
    // pixel from the image.
    p = binarise::WriteBack(p, m[size_t(i)], white(i), form);
  }
}

// Returns the side of the square window, not its area; callers square it. Radius 3 gives 7 and so
// 49 pixels, and a negative radius counts as 0 and gives 1.
int32_t WindowCount(int32_t r) {
  const int64_t side = 2 * int64_t(std::clamp(r, 0, binarise::kMaxWindowRadius)) + 1;
  return int32_t(std::min<int64_t>(side, INT32_MAX));
}

// Rounded roots of 0 to 65025, which is 255 squared, so index 2 gives 1 and index 3 gives 2. The
// table is built on the first call and shared from then on.
const std::vector<int32_t>& SquareRoots() {
  static const std::vector<int32_t> table = [] {
    std::vector<int32_t> t(65026);
    for (size_t i = 0; i < t.size(); ++i) t[i] = RoundHalfEven(std::sqrt(double(i)));
    return t;
  }();
  return table;
}

}  // namespace

// Compares each pixel with the middle of the darkest and brightest level in its window, or with
// 128 where the two lie too close together to tell.
bool CImage::BinaryzationByBernsen(int32_t RadiusX, int32_t RadiusY, int32_t Threshold) {
  constexpr const char* kCaption = FilterCaption("BinaryzationByBernsen", CaptionAt::Operation);
  return binarise::RunOnBytePixels(*this, kCaption, ChangeKind::Pixels, [&](OperationScope&) {
    const PixelCopy copy(*this);
    const MaskReader mask = MaskReader::Of(*this);
    for (const platform::Rect& rect : WorkingRects(*this)) {
      binarise::ForEachWindowExtrema(copy.Plane, RadiusX, RadiusY, rect,
                                     [&](int32_t y, const uint8_t* lo, const uint8_t* hi) {
        // Shifted by rect.Left so that one index i serves src, lo and hi.
        const uint8_t* src = copy.Plane.Row(y) + rect.Left;
        WriteRow(*this, mask, rect, y, WhiteForm::Toward, [&](int32_t i) {
          // With Threshold 15, lo 40 and hi 201 differ by 161, so t is 241 / 2 = 120 and a pixel
          // of 121 turns white. In a flat window of 90 the difference is 0, t is 128 and the pixel
          // turns black.
          const int32_t t = hi[i] - lo[i] > Threshold ? (lo[i] + hi[i]) / 2 : 128;
          return src[i] > t;
        });
      });
    }
    return true;
  });
}

// The threshold is the window's mean plus Cof per cent of its standard deviation, both in whole
// levels; a negative Cof puts it below the mean.
bool CImage::BinaryzationByNiblack(int32_t Radius, int32_t Cof) {
  constexpr const char* kCaption = FilterCaption("BinaryzationByNiblack", CaptionAt::Operation);
  return binarise::RunOnBytePixels(*this, kCaption, ChangeKind::Pixels, [&](OperationScope&) {
    const PixelCopy copy(*this);
    const MaskReader mask = MaskReader::Of(*this);
    const int64_t side = WindowCount(Radius), n = side * side;
    const std::vector<int32_t>& roots = SquareRoots();
    for (const platform::Rect& rect : WorkingRects(*this)) {
      // The flag is true here, where the squares are read, and false in the calls that ignore
      // them.
      binarise::ForEachWindowSum(copy.Plane, Radius, rect, true,
                                 [&](int32_t y, const int64_t* sum, const int64_t* squares) {
        const uint8_t* src = copy.Plane.Row(y) + rect.Left;
        WriteRow(*this, mask, rect, y, WhiteForm::Toggle, [&](int32_t i) {
          const int64_t mu = sum[i] / n;
          // Squared deviations about the truncated mean.
          const int64_t d = squares[i] - 2 * mu * sum[i] + n * mu * mu;
          // Eight pixels of 10 and one of 100 give sum 180, mu 20 and squares 10800, so d is 10800
          // - 7200 + 3600 = 7200, d / n is 800 and sigma is 28. The clamp keeps the index inside
          // the table.
          const int64_t sigma = roots[size_t(std::clamp<int64_t>(d / n, 0, 65025))];
          // Multiplied before dividing, or small percentages would vanish: sigma 28 with Cof 20
          // adds 560 / 100 = 5. The division truncates towards zero for a negative Cof too.
          return src[i] > mu + sigma * Cof / 100;
        });
      });
    }
    return true;
  });
}

// A pixel turns white when points on both sides of it, at distance r, are darker than the mean
// around it by more than Threshold; otherwise it turns black.
bool CImage::BinaryzationByKamelZhao(int32_t Radius, int32_t Threshold) {
  constexpr const char* kCaption = FilterCaption("BinaryzationByKamelZhao", CaptionAt::Operation);
  return binarise::RunOnBytePixels(*this, kCaption, ChangeKind::Pixels, [&](OperationScope&) {
    const PixelCopy copy(*this);
    const MaskReader mask = MaskReader::Of(*this);
    const int32_t r = std::clamp(Radius, 0, binarise::kMaxWindowRadius);
    const int64_t side = WindowCount(r), n = side * side;
    // The diagonal points take this offset on both axes, which keeps them about r away: radius 10
    // gives 7.
    const int32_t d = RoundHalfEven(r * std::sin(std::numbers::pi / 4));
    const int32_t W = Width(), H = Height();
    // The eight points, counter-clockwise from the left; a stroke runs between two
    // neighbouring directions and the two opposite them.
    const int32_t dx[8] = {-r, -d, 0, d, r, d, 0, -d};
    const int32_t dy[8] = {0, -d, -r, -d, 0, d, r, d};
    for (const platform::Rect& rect : WorkingRects(*this)) {
      binarise::ForEachWindowSum(copy.Plane, r, rect, false, [&](int32_t y, const int64_t* sum, const int64_t*) {
        WriteRow(*this, mask, rect, y, WhiteForm::Toward, [&](int32_t i) {
          const int32_t x = rect.Left + i;
          // One mean, that of the window around the pixel itself, serves all eight comparisons.
          const int64_t mu = sum[i] / n;
          bool dark[8];
          for (int k = 0; k < 8; ++k) {
            // A point beyond the border takes the nearest edge pixel.
            const int32_t px = std::clamp(x + dx[k], 0, W - 1), py = std::clamp(y + dy[k], 0, H - 1);
            dark[k] = mu - copy.Plane.Row(py)[px] > Threshold;
          }
          // Only k = 3 needs the wrap: it tests points 3, 4, 7 and 0.
          for (int k = 0; k < 4; ++k)
            if (dark[k] && dark[k + 1] && dark[k + 4] && dark[(k + 5) % 8]) return true;
          return false;
        });
      });
    }
    return true;
  });
}

// Works in passes that build on each other: a background level from the histogram, a stretch of
// the pixels against it, the local mid-range and contrast of the result, and last the decision
// against the mean mid-range.
bool CImage::BinaryzationByLEVBB(int32_t Radius) {
  constexpr const char* kCaption = FilterCaption("BinaryzationByLEVBB", CaptionAt::Operation);
  return binarise::RunOnBytePixels(*this, kCaption, ChangeKind::Pixels, [&](OperationScope&) {
    const std::vector<platform::Rect> rects = WorkingRects(*this);
    const binarise::GreyHistogram hist = binarise::HistogramOfWorkingArea(*this);
    const int32_t lo = hist.Min;
    int32_t background = 0;
    int64_t atOrAbove = 0;
    for (int32_t g = 255; g >= 0; --g) {
      atOrAbove += hist.Count[size_t(g)];
      // Stops at the brightest level with at least a tenth of the counted pixels at or above it.
      // Of 1000 pixels, 60 at 250 and 50 at 240 give background 240.
      if (10 * atOrAbove >= hist.N) {
        background = g;
        break;
      }
    }
    const MaskReader mask = MaskReader::Of(*this);
    // Stretch against the background, in place, one rectangle after the other: a later
    // rectangle on the same rows sees the stretched pixels of an earlier one.
    const int32_t W = Width();
    for (const platform::Rect& rect : rects) {
      ForEachRowBand(rect.Bottom - rect.Top + 1, int64_t(W) * 2, [&](int32_t first, int32_t end) {
        // Holds the row as it was, with its end pixels repeated, because the loop below overwrites
        // row[x] while the next pixel still needs it as a neighbour.
        std::vector<int32_t> q(size_t(W) + 2);
        for (int32_t y = rect.Top + first; y < rect.Top + end; ++y) {
          uint8_t* row = Pointer() + int64_t(y) * Stride();
          for (int32_t x = 0; x < W; ++x) q[size_t(x) + 1] = row[x];
          q[0] = row[0];
          q[size_t(W) + 1] = row[W - 1];
          for (int32_t x = rect.Left; x <= rect.Right; ++x) {
            if (row[x] >= background) {
              row[x] = 255;
              continue;
            }
            const int32_t t = (q[size_t(x)] + q[size_t(x) + 1] + q[size_t(x) + 2]) / 3;
            // With lo 20 and background 220, a mean t of 120 becomes 100 * 255 / 200 = 127. Bright
            // neighbours can lift t above the background: 240 would give 280, hence the clamp.
            row[x] = uint8_t(std::clamp((t - lo) * 255 / (background - lo), 0, 255));
          }
        }
      });
    }
    // Local mid-range and contrast of the stretched image, 0 outside the rectangles.
    const PixelCopy stretched(*this);
    std::vector<uint8_t> mid(stretched.Bytes.size(), 0), contrast(stretched.Bytes.size(), 0);
    const int64_t stride = Stride();
    for (const platform::Rect& rect : rects) {
      binarise::ForEachWindowExtrema(stretched.Plane, Radius, Radius, rect,
                                     [&](int32_t y, const uint8_t* l, const uint8_t* h) {
        for (int32_t i = 0; i <= rect.Right - rect.Left; ++i) {
          mid[size_t(y * stride + rect.Left + i)] = uint8_t((l[i] + h[i]) / 2);
          contrast[size_t(y * stride + rect.Left + i)] = uint8_t(h[i] - l[i]);
        }
      });
    }
    const BytePlane midPlane{mid.data(), stride, Width(), Height()};
    const int64_t side = WindowCount(Radius), n = side * side;
    // A loop of its own, since a window may reach into another rectangle, whose mid-ranges must
    // already be filled in.
    for (const platform::Rect& rect : rects) {
      binarise::ForEachWindowSum(midPlane, Radius, rect, false, [&](int32_t y, const int64_t* sum, const int64_t*) {
        const uint8_t* ps = stretched.Plane.Row(y) + rect.Left;
        const uint8_t* c = contrast.data() + y * stride + rect.Left;
        WriteRow(*this, mask, rect, y, WhiteForm::Toward, [&](int32_t i) {
          // The second test asks for a local contrast above a third of the range from lo to
          // background: for a range of 200, 67 passes and 66 does not.
          return ps[i] > sum[i] / n && 3 * c[i] > background - lo;
        });
      });
    }
    return true;
  });
}

namespace {

// Wellner's rule over windows clipped to the image, from an integral image with a zero
// row and column in front. Sum is uint32_t when no window can reach 2^32:
// the entries then wrap, and the differences of wrapped entries are still exact.
template <class Sum>
void WellnerRects(CImage& img, int64_t R, int64_t keep) {
  const int32_t W = img.Width(), H = img.Height();
  const int64_t is = int64_t(W) + 1;
  // Summed over the whole image before the first write, so results never enter a window's sum.
  std::vector<Sum> integral(size_t(is) * size_t(H + 1), 0);
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
    const Sum* above = integral.data() + int64_t(y) * is;
    Sum* out = integral.data() + int64_t(y + 1) * is;
    Sum run = 0;
    for (int32_t x = 0; x < W; ++x) {
      // `run` totals the current row up to x; adding the entry above gives the sum of the whole
      // block up to this pixel.
      run += row[x];
      out[x + 1] = Sum(above[x + 1] + run);
    }
  }
  const MaskReader mask = MaskReader::Of(img);
  for (const platform::Rect& rect : WorkingRects(img)) {
    ForEachRowBand(rect.Bottom - rect.Top + 1, int64_t(rect.Right - rect.Left + 1) * 8,
                   [&](int32_t first, int32_t end) {
      for (int32_t y = rect.Top + first; y < rect.Top + end; ++y) {
        const int64_t y1 = std::max<int64_t>(0, y - R), y2 = std::min<int64_t>(H - 1, y + R);
        // I(x, y) is entry (x + 1, y + 1) of the table.
        const Sum* top = integral.data() + (y1 + 1) * is;
        const Sum* bottom = integral.data() + (y2 + 1) * is;
        const uint8_t* src = img.Pointer() + int64_t(y) * img.Stride() + rect.Left;
        // Each decision reads the pixel before it is written.
        WriteRow(img, mask, rect, y, WhiteForm::Toggle, [&](int32_t i) {
          const int64_t x = rect.Left + i;
          // Away from the borders, x = 10 with R = 2 gives x1 = 8 and x2 = 12, so four columns are
          // summed, 9 to 12.
          const int64_t x1 = std::max<int64_t>(0, x - R), x2 = std::min<int64_t>(W - 1, x + R);
          // The window leaves out its first column and row: columns x1 + 1 .. x2, rows
          // y1 + 1 .. y2. An image one pixel wide or high gives count 0, and so white.
          const int64_t count = (x2 - x1) * (y2 - y1);
          // The true sum fits Sum, so casting back to Sum before widening removes any wrap left by
          // the subtractions.
          const int64_t sum = int64_t(Sum(bottom[x2 + 1] - bottom[x1 + 1] - top[x2 + 1] + top[x1 + 1]));
          // Tests pixel < mean * keep / 100 without dividing. With keep 85, count 16 and sum 3200,
          // a pixel of 170 gives 272000 on both sides and stays white, while 169 turns black.
          return !(int64_t(src[i]) * count * 100 < sum * keep);
        });
      }
    });
  }
}

}  // namespace

bool CImage::BinaryzationByWellneradaptiveThreshold(int32_t Radius, int32_t Threshold) {
  constexpr const char* kCaption = FilterCaption("BinaryzationByWellner", CaptionAt::Operation);
  return binarise::RunOnBytePixels(*this, kCaption, ChangeKind::Pixels, [&](OperationScope&) {
    // Beyond the image a window is clipped, so larger radii change nothing.
    const int64_t R = std::clamp<int64_t>(Radius, 0, int64_t(std::max(Width(), Height())));
    // The share of the mean, in per cent, that a pixel must reach to be white. A Threshold of 100
    // or more makes it zero or negative, and every selected pixel is then judged white.
    const int64_t keep = 100 - int64_t(Threshold);
    // An upper bound on any window's sum, which picks the narrower table where it suffices. R =
    // 100 in a large image gives 201 * 201 * 255, about 10 million, and so 32 bits.
    const int64_t most = std::min<int64_t>(2 * R + 1, Width()) * std::min<int64_t>(2 * R + 1, Height()) * 255;
    if (most < (int64_t(1) << 32))
      WellnerRects<uint32_t>(*this, R, keep);
    else
      WellnerRects<uint64_t>(*this, R, keep);
    return true;
  });
}
