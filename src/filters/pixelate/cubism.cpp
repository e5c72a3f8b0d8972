// Cubism: turned rectangular tiles in the colour under their centres, laid on a coarse
// grid in random order into a copy of the picture, each anti-aliased by a quarter-pixel
// span rasteriser and shaded by an opacity ramp across its width; the copy then goes
// back over the selection by the mask. The random draws come in a fixed order (the cell
// order first, then five a tile) on one thread; the painting goes in bands of rows.
// Where the wide lanes serve, a tile's edges walk side by side and its rows are counted,
// shaded and blended many pixels at a time with the plain loops' results.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "filters/pixelate/tile_rows_lanes.h"
#include "filters/filter_captions.h"
#include "filters/pixelate/cubism_lanes.h"
#include "filters/filter_frame.h"
#include "filters/pixel_size.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "platform/rnd.h"

namespace {

using namespace cubism;

int64_t Nearest(double v) { return RoundHalfEven64(v); }

// The operation's draws, taken from the generator a run at a time (the same values in
// the same order), never more than the operation's count.
class DrawRun {
 public:
  explicit DrawRun(size_t count) : left_(count) {}
  double Next() {
    if (at_ == taken_) {
      taken_ = std::min(left_, kRun), at_ = 0;
      left_ -= taken_;
      platform::Rnd::NextMany(run_, taken_);
    }
    return run_[at_++];
  }
  // A single-precision draw in [0, 1): a double close to 1 must not round up to 1.
  double NextSingle() {
    const float r = float(Next());
    return r < 1.0f ? double(r) : double(std::nextafter(1.0f, 0.0f));
  }

 private:
  static constexpr size_t kRun = 1024;
  double run_[kRun];
  size_t left_, taken_ = 0, at_ = 0;
};

struct Box {
  int64_t MinLeft, MinTop, MaxRight, MaxBottom;  // inclusive
};

CubeTile TileOf(const CImage& img, const Box& box, int32_t bpp, int64_t cx, int64_t cy, int64_t hw, int64_t hh,
            double angle) {
  CubeTile t;
  const double co = std::cos(angle), si = std::sin(angle);
  Corner* c = t.C;
  c[0] = {cx - co * hw + si * hh, cy - si * hw - co * hh};
  c[1] = {cx + co * hw + si * hh, cy + si * hw - co * hh};
  c[2] = {cx + co * hw - si * hh, cy + si * hw + co * hh};
  c[3] = {cx - co * hw - si * hh, cy - si * hw + co * hh};
  const int64_t colourX = std::clamp(cx, box.MinLeft, box.MaxRight);
  const int64_t colourY = std::clamp(cy, box.MinTop, box.MaxBottom);
  const uint8_t* colour = img.Pointer() + colourY * img.Stride() + colourX * bpp;
  for (int32_t k = 0; k < (bpp == 1 ? 1 : 3); ++k) t.Colour[k] = colour[k];

  const double len = std::hypot(c[1].X - c[0].X, c[1].Y - c[0].Y);
  t.Shaded = len > 0;
  t.Gx = t.Shaded ? (c[1].X - c[0].X) / (len * len) : 0;
  t.Gy = t.Shaded ? (c[1].Y - c[0].Y) / (len * len) : 0;

  int64_t minX = Nearest(c[0].X), maxX = minX, minY = Nearest(c[0].Y), maxY = minY;
  for (int i = 1; i < 4; ++i) {
    if (c[i].X < double(minX)) minX = Nearest(c[i].X);
    else if (c[i].X > double(maxX)) maxX = Nearest(c[i].X);
    if (c[i].Y < double(minY)) minY = Nearest(c[i].Y);
    else if (c[i].Y > double(maxY)) maxY = Nearest(c[i].Y);
  }
  // The tile covers pixel rows minY .. maxY - 1 and columns minX .. maxX - 1; only the
  // part on the box is rasterised, which gives the same pixels with bounded memory.
  t.MinX = minX, t.MaxX = maxX;
  t.RowLo = std::max(minY, box.MinTop), t.RowHi = std::min(maxY - 1, box.MaxBottom);
  t.ColLo = std::max(minX, box.MinLeft), t.ColHi = std::min(maxX - 1, box.MaxRight);
  if (t.ColLo > t.ColHi) t.RowHi = t.RowLo - 1;
  return t;
}

}  // namespace

namespace cubism {

// Paints the tile's rows that lie in top .. bottom.
void TilePainter::Paint(const CubeTile& t, int64_t top, int64_t bottom) {
  rowLo_ = std::max(t.RowLo, top), rowHi_ = std::min(t.RowHi, bottom);
  if (rowLo_ > rowHi_) return;
#ifdef TL_HAVE_LANES
  if (forms_.PaintTile && FitsTheWideWalk(t)) return (this->*forms_.PaintTile)(t);
#endif
  const size_t quarterRows = size_t(rowHi_ - rowLo_ + 1) * 4;
  spanLeft_.assign(quarterRows, t.MaxX * 4);
  spanRight_.assign(quarterRows, t.MinX * 4);
  for (const auto& e : kEdges) Edge(t.C[e[0]], t.C[e[1]]);
  Fill(t);
}

void TilePainter::Edge(const Corner& a, const Corner& b) {
  int64_t xa, ya, yb;
  double slope, x;
  if (!EdgeStart(a, b, xa, ya, yb, slope, x)) return;
  const int64_t first = rowLo_ * 4, end = (rowHi_ + 1) * 4;
  // x runs from the edge's start on every call, so it takes the same values.
  for (int64_t y = ya; y < std::min(yb, end); ++y, x += slope) {
    if (y < first) continue;
    const size_t i = size_t(y - first);
    if (double(spanLeft_[i]) > x) spanLeft_[i] = int64_t(RoundHalfEvenSmall(x));
    if (double(spanRight_[i]) < x) spanRight_[i] = int64_t(RoundHalfEvenSmall(x));
  }
}

// An edge's ends in quarter pixels, ordered downwards, and the walk's slope and first
// x; false for a level edge, which covers no quarter row.
bool TilePainter::EdgeStart(const Corner& a, const Corner& b, int64_t& xa, int64_t& ya, int64_t& yb, double& slope,
                            double& x) {
  int64_t xb = Nearest(b.X) * 4;
  xa = Nearest(a.X) * 4, ya = Nearest(a.Y) * 4, yb = Nearest(b.Y) * 4;
  if (yb < ya) std::swap(xa, xb), std::swap(ya, yb);
  if (yb == ya) return false;
  slope = double(xb - xa) / double(yb - ya);
  x = double(Nearest(slope) / 2 + xa);
  return true;
}

// Four quarter rows a pixel row, each covering the quarter columns [left, right): a
// pixel's coverage is 255 for each of its 16 quarters that a span covers. Between the
// spans' inner ends every quarter is covered; only the pixels at the ends are counted.
void TilePainter::Fill(const CubeTile& t) {
  const tilerows::Colour colour(t.Colour, bpp_);
  const int64_t q0 = t.ColLo * 4, q1 = (t.ColHi + 1) * 4;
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
    // The coverage sums of the row's pixels first, then their opacities (a loop the
    // compiler can run several pixels at a time), then the blend.
    const int32_t n = int32_t(last - first + 1);
    sums_.resize(size_t(n));
    alpha_.resize(size_t(n) + tilerows::kOpacityPad);
    auto partial = [&](int64_t px) {
      int32_t quarters = 0;
      for (int32_t s = 0; s < spans; ++s)
        quarters += int32_t(std::max<int64_t>(0, std::min(right[s], px * 4 + 4) - std::max(left[s], px * 4)));
      sums_[size_t(px - first)] = quarters * 255;
    };
    for (int64_t px = first; px < std::min(fullFrom, last + 1); ++px) partial(px);
    std::fill(sums_.begin() + (fullFrom - first), sums_.begin() + (fullTo - first), 4080);
    for (int64_t px = std::max(fullTo, first); px <= last; ++px) partial(px);
    const tilerows::Shade shade{t.Shaded, t.C[0].X, t.Gx, (double(py) - t.C[0].Y) * t.Gy};
    tilerows::Opacities(sums_.data(), n, int32_t(first), shade, alpha_.data());
    // An uncovered pixel has opacity 0, which leaves it as it is.
    forms_.Blend(copy_.Bytes.data() + py * copy_.Stride + first * bpp_, alpha_.data(), n, colour);
  }
}

CubismForms CubismFormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {&TilePainter::PaintWide, tilerows::BlendColourWide};
#endif
  (void)level;
  return {nullptr, tilerows::BlendColour};
}

}  // namespace cubism

namespace {

// Tiles beyond this many pixels across, or more tile slots than four a pixel (or than
// the cap of the order list), only multiply the work: such parameters change nothing.
constexpr double kMaxTileExtent = 65536;
constexpr int64_t kMaxSlots = int64_t(1) << 26;

}  // namespace
#ifdef TL_HAVE_LANES
void tilerows::BlendColourWide(uint8_t* p, const uint8_t* alpha, int32_t n, const Colour& c) {
  if (!ForPixelSize<1, 3, 4>(c.Bpp, [&]<int32_t kBpp>() { tilerows::BlendWide<kBpp>(p, alpha, n, c, 0); }))
    BlendColour(p, alpha, n, c);
}
#endif

void tilerows::BlendColour(uint8_t* p, const uint8_t* alpha, int32_t n, const Colour& c) {
  const int32_t bpp = c.Bpp;
  const int64_t bytes = int64_t(n) * bpp;
  int64_t px = 0;
  for (int32_t b = 0, channel = 0; b < bytes; ++b) {
    if (channel < 3) p[b] = tilerows::BlendOver(c.Bytes[channel], p[b], alpha[px]);
    if (++channel == bpp) channel = 0, ++px;
  }
}

bool CImage::Cubism(double tileSize, double tileSaturation) {
  return RunPixelFilter(*this, FilterCaption("Cubism", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect& work) {
    if (!(tileSize > 0) || !std::isfinite(tileSize) || !std::isfinite(tileSaturation) ||
        tileSize * (std::abs(tileSaturation) + 2) > kMaxTileExtent)
      return;
    const Box box{work.Left, work.Top, work.Right, work.Bottom};
    const CubismForms forms = CubismFormsAt(Simd::Active());
    const int64_t cols = std::max<int64_t>(0, Nearest((box.MaxRight - box.MinLeft + tileSize - 1) / tileSize));
    const int64_t rows = std::max<int64_t>(0, Nearest((box.MaxBottom - box.MinTop + tileSize - 1) / tileSize));
    const int64_t slotCount = (rows + 1) * (cols + 1);
    const int64_t pixels = (box.MaxRight - box.MinLeft + 1) * (box.MaxBottom - box.MinTop + 1);
    if (slotCount > 4 * pixels + 64 || slotCount > kMaxSlots) return;

    // The cell order first, then five draws a tile.
    DrawRun draw(size_t(slotCount) * 6);
    std::vector<int32_t> order(static_cast<size_t>(slotCount));
    for (int32_t& k : order) k = int32_t(std::floor(draw.Next() * double(slotCount)));
    SourceCopy copy = SourceCopy::Plain(*this);
    // The tiles go down in chunks of the draw order; each chunk is painted band by band
    // of rows, every band taking the chunk's tiles that reach it in their order. A pixel
    // thus sees its tiles in draw order, and a band stays in the cache while its tiles
    // go down; bands hold different rows, so they run on the pool.
    const int64_t boxRows = box.MaxBottom - box.MinTop + 1;
    // Tall bands: a tile cut by a band border walks its edges once for each band it meets.
    const int64_t bandRows = RowsPerBand(Stride()) * 6;
    const int32_t bands = int32_t((boxRows + bandRows - 1) / bandRows);
    constexpr size_t kChunk = size_t(1) << 17;
    std::vector<CubeTile> tiles;
    std::vector<int32_t> firstOfBand(size_t(bands) + 1), inBand;
    for (size_t done = 0; done < order.size();) {
      const size_t count = std::min(kChunk, order.size() - done);
      tiles.clear();
      for (size_t n = 0; n < count; ++n) {
        const int32_t k = order[done + n];
        const int64_t c = k % (cols + 1), r = k / (cols + 1);
        double draws[5];
        for (double& d : draws) d = draw.NextSingle();
        const int64_t cx = Nearest(c * tileSize + tileSize / 4 - tileSize / 2 * draws[0] + box.MinLeft);
        const int64_t cy = Nearest(r * tileSize + tileSize / 4 - tileSize / 2 * draws[1] + box.MinTop);
        const int64_t hw = Nearest((tileSize / 4 * draws[2] + tileSize - tileSize / 8) * tileSaturation / 2);
        const int64_t hh = Nearest((tileSize / 4 * draws[3] + tileSize - tileSize / 8) * tileSaturation / 2);
        const CubeTile t = TileOf(*this, box, bpp, cx, cy, hw, hh, draws[4] * 3.1415926);
        if (t.RowLo <= t.RowHi) tiles.push_back(t);
      }
      done += count;
      // The tiles of each band, in order: counted, then placed.
      auto bandOf = [&](int64_t row) { return size_t((row - box.MinTop) / bandRows); };
      std::fill(firstOfBand.begin(), firstOfBand.end(), 0);
      for (const CubeTile& t : tiles)
        for (size_t b = bandOf(t.RowLo); b <= bandOf(t.RowHi); ++b) ++firstOfBand[b + 1];
      for (size_t b = 0; b < size_t(bands); ++b) firstOfBand[b + 1] += firstOfBand[b];
      inBand.resize(size_t(firstOfBand[size_t(bands)]));
      std::vector<int32_t> next(firstOfBand.begin(), firstOfBand.end() - 1);
      for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t b = bandOf(tiles[i].RowLo); b <= bandOf(tiles[i].RowHi); ++b) inBand[size_t(next[b]++)] = int32_t(i);
      ThreadPool::Run(bands, [&](int32_t band) {
        TilePainter painter(copy, bpp, forms);
        const int64_t top = box.MinTop + band * bandRows, bottom = std::min(box.MaxBottom, top + bandRows - 1);
        for (int32_t i = firstOfBand[size_t(band)]; i < firstOfBand[size_t(band) + 1]; ++i)
          painter.Paint(tiles[size_t(inBand[size_t(i)])], top, bottom);
      });
    }

    const int32_t channels = bpp == 1 ? 1 : 3;
    const int64_t stride = Stride();
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const int64_t at = y * stride + int64_t(x0) * bpp;
      BlendRowByMask(Pointer() + at, copy.Bytes.data() + at, mask, x1 - x0 + 1, bpp, channels);
    });
  });
}
