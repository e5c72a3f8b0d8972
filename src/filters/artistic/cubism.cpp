// Cubism: turned rectangular tiles in the colour under their centres, laid on a coarse
// grid in random order into a copy of the picture, each anti-aliased by a quarter-pixel
// span rasteriser and shaded by an opacity ramp across its width; the copy then goes
// back over the selection by the mask. The random draws come in a fixed order (the cell
// order first, then five a tile), so the tiles are painted on one thread.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "filters/filter_frame.h"
#include "image/cimage.h"
#include "platform/rnd.h"

namespace {

int64_t Nearest(double v) { return RoundHalfEven64(v); }

// One single-precision draw in [0, 1): a double close to 1 must not round up to 1.
double SingleDraw() {
  const float r = float(platform::Rnd::Next());
  return r < 1.0f ? double(r) : double(std::nextafter(1.0f, 0.0f));
}

struct Box {
  int64_t MinLeft, MinTop, MaxRight, MaxBottom;  // inclusive
};

struct Corner {
  double X, Y;
};

class TilePainter {
 public:
  TilePainter(SourceCopy& copy, const CImage& img, const Box& box, int32_t bpp)
      : copy_(copy), img_(img), box_(box), bpp_(bpp), channels_(bpp == 1 ? 1 : 3) {}

  void Paint(int64_t cx, int64_t cy, int64_t hw, int64_t hh, double angle) {
    const double co = std::cos(angle), si = std::sin(angle);
    const Corner c[4] = {{cx - co * hw + si * hh, cy - si * hw - co * hh},
                         {cx + co * hw + si * hh, cy + si * hw - co * hh},
                         {cx + co * hw - si * hh, cy + si * hw + co * hh},
                         {cx - co * hw - si * hh, cy - si * hw + co * hh}};
    // The colour under the centre, held to the box.
    const int64_t colourX = std::clamp(cx, box_.MinLeft, box_.MaxRight);
    const int64_t colourY = std::clamp(cy, box_.MinTop, box_.MaxBottom);
    const uint8_t* colour = img_.Pointer() + colourY * img_.Stride() + colourX * bpp_;
    for (int32_t k = 0; k < channels_; ++k) tile_[k] = colour[k];

    const double len = std::hypot(c[1].X - c[0].X, c[1].Y - c[0].Y);
    shaded_ = len > 0;
    gx_ = shaded_ ? (c[1].X - c[0].X) / (len * len) : 0;
    gy_ = shaded_ ? (c[1].Y - c[0].Y) / (len * len) : 0;
    x0_ = c[0].X, y0_ = c[0].Y;

    minX_ = maxX_ = Nearest(c[0].X);
    minY_ = maxY_ = Nearest(c[0].Y);
    for (int i = 1; i < 4; ++i) {
      if (c[i].X < double(minX_)) minX_ = Nearest(c[i].X);
      else if (c[i].X > double(maxX_)) maxX_ = Nearest(c[i].X);
      if (c[i].Y < double(minY_)) minY_ = Nearest(c[i].Y);
      else if (c[i].Y > double(maxY_)) maxY_ = Nearest(c[i].Y);
    }
    // The tile covers pixel rows minY .. maxY - 1 and columns minX .. maxX - 1; only the
    // part on the box is rasterised, which gives the same pixels with bounded memory.
    rowLo_ = std::max(minY_, box_.MinTop), rowHi_ = std::min(maxY_ - 1, box_.MaxBottom);
    colLo_ = std::max(minX_, box_.MinLeft), colHi_ = std::min(maxX_ - 1, box_.MaxRight);
    if (rowLo_ > rowHi_ || colLo_ > colHi_) return;
    const size_t quarterRows = size_t(rowHi_ - rowLo_ + 1) * 4;
    spanLeft_.assign(quarterRows, maxX_ * 4);
    spanRight_.assign(quarterRows, minX_ * 4);
    const int order[4][2] = {{3, 0}, {0, 1}, {1, 2}, {2, 3}};
    for (const auto& e : order) Edge(c[e[0]], c[e[1]]);
    Fill();
  }

 private:
  void Edge(const Corner& a, const Corner& b) {
    int64_t xa = Nearest(a.X) * 4, ya = Nearest(a.Y) * 4, xb = Nearest(b.X) * 4, yb = Nearest(b.Y) * 4;
    if (yb < ya) std::swap(xa, xb), std::swap(ya, yb);
    if (yb == ya) return;
    const double slope = double(xb - xa) / double(yb - ya);
    double x = double(Nearest(slope) / 2 + xa);
    const int64_t first = rowLo_ * 4, end = (rowHi_ + 1) * 4;
    for (int64_t y = ya; y < yb; ++y, x += slope) {
      if (y < first || y >= end) continue;
      const size_t i = size_t(y - first);
      if (double(spanLeft_[i]) > x) spanLeft_[i] = int64_t(RoundHalfEvenSmall(x));
      if (double(spanRight_[i]) < x) spanRight_[i] = int64_t(RoundHalfEvenSmall(x));
    }
  }

  // Four quarter rows a pixel row, each covering the quarter columns [left, right): a
  // pixel's coverage is 255 for each of its 16 quarters that a span covers. Between the
  // spans' inner ends every quarter is covered; only the pixels at the ends are counted.
  void Fill() {
    const int64_t q0 = colLo_ * 4, q1 = (colHi_ + 1) * 4;
    for (int64_t py = rowLo_; py <= rowHi_; ++py) {
      int64_t left[4], right[4];
      int32_t spans = 0;
      int64_t outerL = q1, outerR = q0, innerL = q0, innerR = q1;
      for (int32_t s = 0; s < 4; ++s) {
        const size_t i = size_t((py - rowLo_) * 4 + s);
        const int64_t l = std::max(spanLeft_[i], q0), r = std::min(spanRight_[i], q1);
        if (l >= r) continue;
        left[spans] = l, right[spans] = r, ++spans;
        outerL = std::min(outerL, l), outerR = std::max(outerR, r);
        innerL = std::max(innerL, l), innerR = std::min(innerR, r);
      }
      if (spans == 0) continue;
      const int64_t first = outerL >> 2, last = (outerR - 1) >> 2;
      // Pixels [fullFrom, fullTo) lie wholly inside all four spans.
      int64_t fullFrom = 0, fullTo = 0;
      if (spans == 4 && innerL < innerR) fullFrom = (innerL + 3) >> 2, fullTo = innerR >> 2;
      if (fullFrom >= fullTo) fullFrom = fullTo = last + 1;
      uint8_t* row = copy_.Bytes.data() + py * copy_.Stride;
      const double rowTerm = (double(py) - y0_) * gy_;
      auto paint = [&](int64_t px, int32_t sum) {
        double f = 1.0;
        if (shaded_) f = std::clamp((double(px) - x0_) * gx_ + rowTerm, 0.2, 1.0);
        const int32_t a = int32_t(RoundHalfEvenSmall(f * sum)) / 16;
        uint8_t* p = row + px * bpp_;
        for (int32_t k = 0; k < channels_; ++k) p[k] = uint8_t((tile_[k] * a + p[k] * (256 - a)) / 256);
      };
      auto partial = [&](int64_t px) {
        int32_t quarters = 0;
        for (int32_t s = 0; s < spans; ++s)
          quarters += int32_t(std::max<int64_t>(0, std::min(right[s], px * 4 + 4) - std::max(left[s], px * 4)));
        if (quarters > 0) paint(px, quarters * 255);
      };
      for (int64_t px = first; px < std::min(fullFrom, last + 1); ++px) partial(px);
      for (int64_t px = fullFrom; px < fullTo; ++px) paint(px, 4080);
      for (int64_t px = std::max(fullTo, first); px <= last; ++px) partial(px);
    }
  }

  SourceCopy& copy_;
  const CImage& img_;
  Box box_;
  int32_t bpp_, channels_;
  int32_t tile_[3] = {0, 0, 0};
  bool shaded_ = false;
  double gx_ = 0, gy_ = 0, x0_ = 0, y0_ = 0;
  int64_t minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
  int64_t rowLo_ = 0, rowHi_ = -1, colLo_ = 0, colHi_ = -1;
  std::vector<int64_t> spanLeft_, spanRight_;
};

// Tiles beyond this many pixels across, or more tile slots than four a pixel (or than
// the cap of the order list), only multiply the work: such parameters change nothing.
constexpr double kMaxTileExtent = 65536;
constexpr int64_t kMaxSlots = int64_t(1) << 26;

}  // namespace

bool CImage::Cubism(double tileSize, double tileSaturation) {
  return RunPixelFilter(*this, "立体主义", [] {}, [&](int32_t bpp, const platform::Rect& work) {
    if (!(tileSize > 0) || !std::isfinite(tileSize) || !std::isfinite(tileSaturation) ||
        tileSize * (std::abs(tileSaturation) + 2) > kMaxTileExtent)
      return;
    const Box box{work.Left, work.Top, work.Right, work.Bottom};
    const int64_t cols = std::max<int64_t>(0, Nearest((box.MaxRight - box.MinLeft + tileSize - 1) / tileSize));
    const int64_t rows = std::max<int64_t>(0, Nearest((box.MaxBottom - box.MinTop + tileSize - 1) / tileSize));
    const int64_t slotCount = (rows + 1) * (cols + 1);
    const int64_t pixels = (box.MaxRight - box.MinLeft + 1) * (box.MaxBottom - box.MinTop + 1);
    if (slotCount > 4 * pixels + 64 || slotCount > kMaxSlots) return;

    std::vector<int32_t> order(static_cast<size_t>(slotCount));
    for (int32_t& k : order) k = int32_t(std::floor(platform::Rnd::Next() * double(slotCount)));
    SourceCopy copy = SourceCopy::Plain(*this);
    TilePainter painter(copy, *this, box, bpp);
    for (const int32_t k : order) {
      const int64_t c = k % (cols + 1), r = k / (cols + 1);
      double draws[5];
      for (double& d : draws) d = SingleDraw();
      const int64_t cx = Nearest(c * tileSize + tileSize / 4 - tileSize / 2 * draws[0] + box.MinLeft);
      const int64_t cy = Nearest(r * tileSize + tileSize / 4 - tileSize / 2 * draws[1] + box.MinTop);
      const int64_t hw = Nearest((tileSize / 4 * draws[2] + tileSize - tileSize / 8) * tileSaturation / 2);
      const int64_t hh = Nearest((tileSize / 4 * draws[3] + tileSize - tileSize / 8) * tileSaturation / 2);
      painter.Paint(cx, cy, hw, hh, draws[4] * 3.1415926);
    }

    const int32_t channels = bpp == 1 ? 1 : 3;
    const int64_t stride = Stride();
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const int64_t at = y * stride + int64_t(x0) * bpp;
      BlendRowByMask(Pointer() + at, copy.Bytes.data() + at, mask, x1 - x0 + 1, bpp, channels);
    });
  });
}
