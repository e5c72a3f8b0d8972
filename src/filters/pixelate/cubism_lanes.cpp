// The wide rasteriser of a cubism tile: the same rows as TilePainter's Edge and Fill
// (cubism.cpp), the four edges walked side by side, each row's coverage counted 32
// pixels at a time and its opacities eight at a time.
#include "filters/pixelate/cubism_lanes.h"

#ifdef TL_HAVE_LANES
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "filters/pixelate/tile_rows_lanes.h"
#include "filters/pixelate/tile_spans_lanes.h"
#include "filters/pixel_size.h"

namespace cubism {

// The wide walk holds quarter pixels in 32-bit lanes.
bool TilePainter::FitsTheWideWalk(const CubeTile& t) {
  constexpr double kLimit = double(int64_t(1) << 26);
  for (const Corner& c : t.C)
    if (!(std::abs(c.X) < kLimit && std::abs(c.Y) < kLimit)) return false;
  return true;
}

// The same tile rows as Edge and Fill: the four edges walked side by side, each row's
// coverage counted 32 pixels at a time, its opacities eight at a time.
TL_LANES256 void TilePainter::PaintWide(const CubeTile& t) {
  using namespace tilespans;
  const int32_t quarterRows = int32_t(rowHi_ - rowLo_ + 1) * 4, first = int32_t(rowLo_ * 4);
  // Every row's span starts empty, eight rows a step (the arrays have room for them).
  const size_t spanRoom = size_t(quarterRows + 2 * kSpanPad + 8);
  if (left32_.size() < spanRoom) left32_.resize(spanRoom), right32_.resize(spanRoom);
  const __m256i emptyLeft = _mm256_set1_epi32(int32_t(t.MaxX * 4)), emptyRight = _mm256_set1_epi32(int32_t(t.MinX * 4));
  for (int32_t i = 0; i < quarterRows + 2 * kSpanPad; i += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(left32_.data() + i), emptyLeft);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(right32_.data() + i), emptyRight);
  }
  EdgeWalk walks[4];
  for (int32_t k = 0; k < 4; ++k) {
    int64_t xa, ya, yb;
    if (!EdgeStart(t.C[kEdges[k][0]], t.C[kEdges[k][1]], xa, ya, yb, walks[k].Slope, walks[k].X)) continue;
    walks[k].Ya = int32_t(ya);
    walks[k].Rows = int32_t(std::min<int64_t>(yb, first + quarterRows) - ya);
    walks[k].Skip = int32_t(std::max<int64_t>(0, first - ya));
  }
  int32_t longest = 0;
  for (const EdgeWalk& w : walks) longest = std::max(longest, w.Rows);
  if (steps_.size() < size_t(longest + 4) * 4) steps_.resize(size_t(longest + 4) * 4);
  WalkEdges(walks, first, left32_.data() + kSpanPad, right32_.data() + kSpanPad, steps_.data());

  if (!ForPixelSize<1, 3, 4>(bpp_, [&]<int32_t kBpp>() { RowsWide<kBpp>(t); })) RowsWide<0>(t);
}

template <int32_t Bpp>
TL_LANES256 void TilePainter::RowsWide(const CubeTile& t) {
  using namespace tilespans;
  const int32_t q0 = int32_t(t.ColLo * 4), q1 = int32_t((t.ColHi + 1) * 4);
  const int32_t width = int32_t(t.ColHi - t.ColLo + 1);
  // One margin for the ramp's lanes on every row: the columns painted lie in ColLo ..
  // ColHi + 31, the row terms are largest at the first or last row.
  const double x0 = t.C[0].X, y0 = t.C[0].Y;
  const double reach = std::max(std::abs(double(t.ColLo) - x0), std::abs(double(t.ColHi + 32) - x0)) + 1.0;
  const double rowTerm = std::max(std::abs((double(rowLo_) - y0) * t.Gy), std::abs((double(rowHi_) - y0) * t.Gy));
  const double margin = tilerows::RampMargin(reach, t.Gx, rowTerm);
  // Rows go in blocks of 32 pixels in one pass where the ramp's lanes serve.
  constexpr bool kBlocks = Bpp != 0;
  const bool blocks = kBlocks && t.Shaded && margin < tilerows::kLaneMargin;
  if (blocks) {
    if (ramp_.size() < size_t(width) + 40) ramp_.resize(size_t(width) + 40);
    tilerows::RampOfColumns(double(t.ColLo) - x0, t.Gx, width + 32, ramp_.data());
  }
  const uint32_t bytes[3] = {uint32_t(t.Colour[0]), uint32_t(t.Colour[bpp_ == 1 ? 0 : 1]),
                             uint32_t(t.Colour[bpp_ == 1 ? 0 : 2])};
  // The loop's values in locals: the bytes it stores may alias any member, which the
  // compiler would otherwise load again on every row.
  tilerows::BlockPainter painter;
  painter.Set(bytes, Bpp, margin);
  std::optional<tilerows::Colour> colour;
  const int64_t stride = copy_.Stride, lo = rowLo_, hi = rowHi_;
  const int32_t bpp = Bpp != 0 ? Bpp : bpp_, colLo = int32_t(t.ColLo);
  uint8_t* const rows = copy_.Bytes.data();
  const int32_t* const left = left32_.data() + kSpanPad;
  const int32_t* const right = right32_.data() + kSpanPad;
  const float* const ramp0 = ramp_.data();
  const bool shaded = t.Shaded;
  const double gx = t.Gx, gy = t.Gy;
  // A row's blocks end before column First + 32 windows <= ColHi + 32: where that lies
  // within the row's bytes, every row of the tile has room for its blocks.
  const bool roomy = blocks && (t.ColHi + 32) * bpp <= stride;
  for (int64_t py = lo; py <= hi; ++py) {
    const size_t i = size_t((py - lo) * 4);
    RowCover row;
    __m256i ends;
    if (!RowReach(left + i, right + i, q0, q1, row, ends)) continue;
    const tilerows::Shade shade{shaded, x0, gx, (double(py) - y0) * gy};
    uint8_t* p = rows + py * stride + int64_t(row.First) * bpp;
    const int64_t room = stride - int64_t(row.First) * bpp;
    const int32_t windows = (row.Count + 31) >> 5;
    if constexpr (kBlocks) {
      // Blocks of 32 pixels, the last of 16 where that holds the rest.
      const bool halfLast = row.Count - 32 * (windows - 1) <= 16;
      if (roomy || (blocks && int64_t(32 * windows - (halfLast ? 16 : 0)) * Bpp <= room)) {
        const __m256 rowTerm32 = _mm256_set1_ps(float(shade.RowTerm));
        const float* ramp = ramp0 + (row.First - colLo);
        int32_t w = 0;
        // Most rows take one block: their own branch keeps the loop's set-up off them.
        if (windows == 1) {
          if (halfLast)
            painter.Paint<Bpp, 16>(p, CoverWindow(ends, 0), ramp, rowTerm32, row.First, shade);
          else
            painter.Paint<Bpp, 32>(p, CoverWindow(ends, 0), ramp, rowTerm32, row.First, shade);
          continue;
        }
        for (; w < windows - 1; ++w)
          painter.Paint<Bpp, 32>(p + 32 * w * Bpp, CoverWindow(ends, w), ramp + 32 * w, rowTerm32, row.First + 32 * w,
                                 shade);
        if (halfLast)
          painter.Paint<Bpp, 16>(p + 32 * w * Bpp, CoverWindow(ends, w), ramp + 32 * w, rowTerm32, row.First + 32 * w,
                                 shade);
        else
          painter.Paint<Bpp, 32>(p + 32 * w * Bpp, CoverWindow(ends, w), ramp + 32 * w, rowTerm32, row.First + 32 * w,
                                 shade);
        continue;
      }
    }
    // A row near the picture's right edge, or a tile whose ramp goes another way.
    const size_t most = size_t(width) + 32 + tilerows::kOpacityPad;
    if (quarters_.size() < most) quarters_.resize(most);
    if (alpha_.size() < most) alpha_.resize(most);
    for (int32_t w = 0; w < windows; ++w)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(quarters_.data() + w * 32), CoverWindow(ends, w));
    if (!colour) colour.emplace(t.Colour, bpp_);
    if constexpr (Bpp == 0) {
      tilerows::OpacitiesOfQuarters(quarters_.data(), row.Count, row.First, shade, alpha_.data());
      forms_.Blend(p, alpha_.data(), row.Count, *colour);
    } else {
      // A row of up to 32 pixels with room after it goes as one of 32, the pixels past
      // its end covering nothing and keeping their bytes: the same steps every row.
      if (row.Count <= 32 && room >= 32 * Bpp) {
        tilerows::OpacitiesOfQuarters(quarters_.data(), 32, row.First, shade, alpha_.data(), margin);
        tilerows::BlendWide<Bpp>(p, alpha_.data(), 32, *colour, room);
      } else {
        tilerows::OpacitiesOfQuarters(quarters_.data(), row.Count, row.First, shade, alpha_.data(), margin);
        std::memset(alpha_.data() + row.Count, 0, tilerows::kOpacityPad);
        tilerows::BlendWide<Bpp>(p, alpha_.data(), row.Count, *colour, room);
      }
    }
  }
}

}  // namespace cubism
#endif
