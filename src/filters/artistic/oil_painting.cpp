// Oil painting: every pixel takes the mean colour of the pixels of its square window
// that lie on the window's most frequent brightness level. The window's level counts
// and per-level channel sums slide from pixel to pixel (serpentine along the rows), so
// a pixel costs about 2 BrushSize + 1 + Smoothness steps whatever the window's area.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "filters/filter_frame.h"
#include "filters/filter_captions.h"
#include "filters/pixel_size.h"
#include "image/cimage.h"

namespace {

// The brightness level of every pixel of the image, 0 .. smoothness (one byte holds it).
ByteBuffer LevelMap(const CImage& img, int32_t bpp, int32_t smoothness) {
  const int32_t w = img.Width(), h = img.Height();
  // Levels of s = B + 2G + R (colour) or of the grey byte, nearest of q * S / 255 with
  // q = s \ 4; halves cannot occur.
  std::vector<uint8_t> table(bpp == 1 ? 256 : 1021);
  for (size_t s = 0; s < table.size(); ++s) {
    const int32_t q = bpp == 1 ? int32_t(s) : int32_t(s) / 4;
    table[s] = uint8_t(RoundHalfEven(double(q) * smoothness / 255.0));
  }
  ByteBuffer levels(size_t(w) * size_t(h));
  ForEachRowBand(h, int64_t(w) * bpp, [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) {
      const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride();
      uint8_t* out = levels.data() + int64_t(y) * w;
      if (bpp == 1) {
        for (int32_t x = 0; x < w; ++x) out[x] = table[p[x]];
      } else {
        for (int32_t x = 0; x < w; ++x, p += bpp) out[x] = table[size_t(p[0] + 2 * p[1] + p[2])];
      }
    }
  });
  return levels;
}

// The histograms of one window centred on (Cx, Cy), clipped to the image: counts per
// level and, per level, kChannels channel sums side by side.
template <int kChannels>
class LevelWindow {
 public:
  LevelWindow(const SourceCopy& src, const uint8_t* levels, int32_t w, int32_t h, int32_t radius,
              int32_t smoothness)
      : src_(src), levels_(levels), w_(w), h_(h), r_(radius), top_(smoothness),
        count_(size_t(smoothness) + 1), sum_((size_t(smoothness) + 1) * kChannels) {}

  // Moves the window to (x, y): by single steps when that is cheaper than a fresh count.
  void MoveTo(int32_t x, int32_t y) {
    const int64_t steps = std::abs(int64_t(x) - cx_) + std::abs(int64_t(y) - cy_);
    if (!placed_ || steps > 2 * int64_t(r_) + 1) {
      Rebuild(x, y);
      return;
    }
    while (cy_ < y) StepRow(+1);
    while (cy_ > y) StepRow(-1);
    while (cx_ < x) StepColumn(+1);
    while (cx_ > x) StepColumn(-1);
  }

  // The channels of the winning level's mean (truncated); among equal counts the lowest
  // level wins. The window always holds its own centre, so the count is never 0.
  void Mean(uint8_t* out) const {
    const int32_t* c = count_.data();
    int32_t best = 0;
    for (int32_t l = 0; l <= top_; ++l) best = std::max(best, c[l]);
    int32_t l = 0;
    while (c[l] != best) ++l;
    for (int k = 0; k < kChannels; ++k) out[k] = uint8_t(sum_[size_t(l) * kChannels + k] / best);
  }

 private:
  void Rebuild(int32_t x, int32_t y) {
    std::fill(count_.begin(), count_.end(), 0);
    std::fill(sum_.begin(), sum_.end(), 0);
    cx_ = x;
    cy_ = y;
    placed_ = true;
    for (int32_t yy = RowFrom(); yy <= RowTo(); ++yy)
      for (int32_t xx = ColumnFrom(); xx <= ColumnTo(); ++xx) Count(xx, yy, +1);
  }
  // One row down (+1) or up (-1): the row that leaves goes out, the row that enters in.
  void StepRow(int32_t dir) {
    const int64_t leave = dir > 0 ? int64_t(cy_) - r_ : int64_t(cy_) + r_;
    const int64_t enter = dir > 0 ? int64_t(cy_) + r_ + 1 : int64_t(cy_) - r_ - 1;
    for (int32_t xx = ColumnFrom(); xx <= ColumnTo(); ++xx) {
      if (leave >= 0 && leave < h_) Count(xx, int32_t(leave), -1);
      if (enter >= 0 && enter < h_) Count(xx, int32_t(enter), +1);
    }
    cy_ += dir;
  }
  void StepColumn(int32_t dir) {
    const int64_t leave = dir > 0 ? int64_t(cx_) - r_ : int64_t(cx_) + r_;
    const int64_t enter = dir > 0 ? int64_t(cx_) + r_ + 1 : int64_t(cx_) - r_ - 1;
    for (int32_t yy = RowFrom(); yy <= RowTo(); ++yy) {
      if (leave >= 0 && leave < w_) Count(int32_t(leave), yy, -1);
      if (enter >= 0 && enter < w_) Count(int32_t(enter), yy, +1);
    }
    cx_ += dir;
  }
  void Count(int32_t x, int32_t y, int32_t sign) {
    const uint8_t l = levels_[int64_t(y) * w_ + x];
    const uint8_t* p = src_.At(x, y);
    count_[l] += sign;
    int32_t* s = sum_.data() + size_t(l) * kChannels;
    for (int k = 0; k < kChannels; ++k) s[k] += sign * p[k];
  }
  int32_t RowFrom() const { return int32_t(std::max<int64_t>(int64_t(cy_) - r_, 0)); }
  int32_t RowTo() const { return int32_t(std::min<int64_t>(int64_t(cy_) + r_, h_ - 1)); }
  int32_t ColumnFrom() const { return int32_t(std::max<int64_t>(int64_t(cx_) - r_, 0)); }
  int32_t ColumnTo() const { return int32_t(std::min<int64_t>(int64_t(cx_) + r_, w_ - 1)); }

  const SourceCopy& src_;
  const uint8_t* levels_;
  int32_t w_, h_, r_, top_;
  int32_t cx_ = 0, cy_ = 0;
  bool placed_ = false;
  std::vector<int32_t> count_, sum_;
};

// Each band of selected rows walks its rows serpentine with one sliding window: a row
// runs from the end nearer the window, so that the window steps down instead of being
// counted afresh.
template <int kChannels>
void Paint(CImage& img, int32_t bpp, int32_t radius, int32_t smoothness) {
  const SourceCopy src = SourceCopy::Plain(img);
  const ByteBuffer levels = LevelMap(img, bpp, smoothness);
  const int32_t w = img.Width(), h = img.Height();
  const std::vector<SelectedRow> rows = SelectedRows(img);
  if (rows.empty()) return;
  const MaskReader mask = MaskReader::Of(img);
  const int64_t rowBytes = SelectedRowBytes(img, rows) * (2 * int64_t(radius) + 1 + smoothness) / std::max(bpp, 1);
  ForEachRowBand(int32_t(rows.size()), rowBytes, [&](int32_t first, int32_t end) {
    LevelWindow<kChannels> window(src, levels.data(), w, h, radius, smoothness);
    int32_t at = 0;  // the window's column after the last row
    auto row = [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* m) {
      const bool leftward = std::abs(int64_t(x1) - at) < std::abs(int64_t(x0) - at);
      const int32_t step = leftward ? -1 : 1;
      uint8_t* line = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t x = leftward ? x1 : x0;; x += step) {
        window.MoveTo(x, y);
        const int32_t weight = m ? m[x - x0] : 255;
        if (weight != 0) {
          uint8_t mean[kChannels];
          window.Mean(mean);
          uint8_t* px = line + int64_t(x) * bpp;
          for (int k = 0; k < kChannels; ++k) px[k] = BlendByMask(px[k], mean[k], weight);
        }
        if (x == (leftward ? x0 : x1)) break;
      }
      at = leftward ? x0 : x1;
    };
    RunSelectedRows(mask, rows.data(), first, end, row);
  });
}

}  // namespace

bool CImage::OilPainting(int32_t& brushSize, int32_t& smoothness) {
  return RunPixelFilter(*this, FilterCaption("OilPainting", CaptionAt::Operation), [&] {
    ClampInPlace(brushSize, 1, 100);
    ClampInPlace(smoothness, 0, 255);
  }, [&](int32_t bpp, const platform::Rect&) {
    // The copy and the level map (about 4 bytes a pixel) are had before a pixel is
    // painted; a picture too large for them is refused by the frame.
    ForPixelSize<1, 3, 4>(bpp, [&]<int32_t kBpp>() { Paint<ColourChannels(kBpp)>(*this, bpp, brushSize, smoothness); });
  });
}
