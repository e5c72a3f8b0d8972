// Gradient blocks: each block of RadiusX x RadiusY pixels, counted from the image
// origin, becomes the bilinear blend of four corner pixels of the original picture.
// Without MatchEdges the right and bottom corners are the first column and row of the
// next block, so neighbouring gradients meet without a step. Every byte is blended,
// alpha included.
#include <algorithm>
#include <vector>

#include "filters/filter_frame.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"

namespace {

// Radii beyond this only stretch one block over the whole picture; the bound keeps the
// weight products inside 64 bits.
constexpr int64_t kMaxRadius = int64_t(1) << 20;

// Where pixel p of a row or column falls in its block: the near corner, the far corner
// (limited to the last pixel) and the distance from the near one.
struct BlockSpan {
  int32_t Near, Far;
  int64_t Offset;
};

BlockSpan SpanOf(int32_t p, int64_t radius, bool matchEdges, int32_t last) {
  const int64_t nearCorner = p - p % radius;
  const int64_t farCorner = std::min<int64_t>(nearCorner + radius + (matchEdges ? 1 : 0), last);
  return {int32_t(nearCorner), int32_t(farCorner), p - nearCorner};
}

}  // namespace

bool CImage::GradientBlocks(int32_t& radiusX, int32_t& radiusY, bool& matchEdges) {
  return RunPixelFilter(*this, FilterCaption("GradientBlocks", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect& box) {
    const int64_t rx = Clamp<int64_t>(radiusX, 1, kMaxRadius), ry = Clamp<int64_t>(radiusY, 1, kMaxRadius);
    const SourceCopy src = SourceCopy::Plain(*this);
    std::vector<BlockSpan> columns;
    for (int32_t x = box.Left; x <= box.Right; ++x) columns.push_back(SpanOf(x, rx, matchEdges, Width() - 1));
    const int64_t area = rx * ry;
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const BlockSpan row = SpanOf(y, ry, matchEdges, Height() - 1);
      const int64_t b = row.Offset, wt = ry - b;
      thread_local std::vector<uint8_t> out;
      out.resize(size_t(x1 - x0 + 1) * size_t(bpp));
      uint8_t* o = out.data();
      for (int32_t x = x0; x <= x1; ++x) {
        const BlockSpan& col = columns[size_t(x - box.Left)];
        const int64_t a = col.Offset, wl = rx - a;
        const uint8_t* tl = src.At(col.Near, row.Near);
        const uint8_t* tr = src.At(col.Far, row.Near);
        const uint8_t* bl = src.At(col.Near, row.Far);
        const uint8_t* br = src.At(col.Far, row.Far);
        for (int32_t c = 0; c < bpp; ++c)
          *o++ = uint8_t(((tl[c] * wl + tr[c] * a) * wt + (bl[c] * wl + br[c] * a) * b) / area);
      }
      BlendRowByMask(Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp, out.data(), mask, x1 - x0 + 1, bpp, bpp);
    });
  });
}
