// Mosaic: flat cells of the mean colour anchored at the image origin, optionally
// separated by gaps. A cell that is only partly selected takes the mean of the whole
// cell and shows it in its selected part, so cells line up across selections.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/byte_buffer.h"
#include "filters/filter_captions.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "image/utility_color.h"

namespace {

// The selection's bounding rectangle in image pixels (the whole image without one),
// clipped to the image; Right < Left when nothing of it lies on the image.
platform::Rect WorkingRect(const CImage& img) {
  const platform::Rect image{0, 0, img.Width() - 1, img.Height() - 1};
  const CSelection* sel = img.Selection();
  if (!sel || sel->UseDefaultSetting()) return image;
  const int64_t sx = int64_t(sel->Left()) - img.Left(), sy = int64_t(sel->Top()) - img.Top();
  const int64_t w = sel->Stride() == 0 ? img.Width() : sel->Width();
  const int64_t h = sel->Stride() == 0 ? img.Height() : sel->Height();
  const int64_t l = std::max<int64_t>(sx, 0), t = std::max<int64_t>(sy, 0);
  const int64_t r = std::min<int64_t>(sx + w - 1, image.Right), b = std::min<int64_t>(sy + h - 1, image.Bottom);
  if (l > r || t > b) return {0, 0, -1, -1};
  return {int32_t(l), int32_t(t), int32_t(r), int32_t(b)};
}

struct MosaicGrid {
  int32_t CellWidth, CellHeight, GapX, GapY;
};

// Covered pixels of the working rectangle: a cell already painted, or its gaps. Made
// before anything is painted.
std::vector<uint8_t> CoverMap(const platform::Rect& work) {
  return std::vector<uint8_t>(size_t(work.Right - work.Left + 1) * size_t(work.Bottom - work.Top + 1), 0);
}

// Paints every cell that an uncovered selected pixel of `work` reaches. `source` holds
// the pixels as they were before the gap paint (the image itself when nothing was painted).
void PaintCells(CImage& img, const MosaicGrid& g, const platform::Rect& work, const uint8_t* source,
                int64_t sourceStride, int32_t bpp, std::vector<uint8_t>& covered) {
  const int32_t channels = std::min(bpp, 3);
  const int32_t px = g.CellWidth + g.GapX, py = g.CellHeight + g.GapY;
  const int32_t workW = work.Right - work.Left + 1;
  const MaskReader mask = MaskReader::Of(img);
  const platform::Rect image{0, 0, img.Width() - 1, img.Height() - 1};
  uint8_t* dst = img.Pointer();
  const int64_t stride = img.Stride();
  for (int32_t y = work.Top; y <= work.Bottom; ++y) {
    for (int32_t x = work.Left; x <= work.Right; ++x) {
      if (covered[size_t(y - work.Top) * size_t(workW) + size_t(x - work.Left)]) continue;
      if (mask.At(x, y) == 0) continue;
      const int32_t left = x - x % px + g.GapX, top = y - y % py + g.GapY;
      const platform::Rect cell{left, top, left + g.CellWidth - 1, top + g.CellHeight - 1};
      platform::Rect a, f;
      if (!CImage::IntersectRects(a, cell, image) || !CImage::IntersectRects(f, a, work)) continue;
      int64_t sums[3] = {0, 0, 0};
      for (int32_t v = a.Top; v <= a.Bottom; ++v) {
        const uint8_t* s = source + int64_t(v) * sourceStride + int64_t(a.Left) * bpp;
        for (int32_t u = a.Left; u <= a.Right; ++u, s += bpp)
          for (int32_t c = 0; c < channels; ++c) sums[c] += s[c];
      }
      const int64_t count = int64_t(a.Right - a.Left + 1) * (a.Bottom - a.Top + 1);
      int32_t mean[3];
      for (int32_t c = 0; c < channels; ++c) mean[c] = int32_t(sums[c] / count);
      for (int32_t v = f.Top; v <= f.Bottom; ++v) {
        const uint8_t* s = source + int64_t(v) * sourceStride + int64_t(f.Left) * bpp;
        uint8_t* d = dst + int64_t(v) * stride + int64_t(f.Left) * bpp;
        for (int32_t u = f.Left; u <= f.Right; ++u, s += bpp, d += bpp) {
          const int32_t m = mask.At(u, v);
          if (m == 0) continue;
          for (int32_t c = 0; c < channels; ++c) d[c] = m >= 255 ? uint8_t(mean[c]) : BlendByMask(s[c], mean[c], m);
        }
      }
      // The cell and the gaps around it start no other cell.
      const int32_t cl = std::max(f.Left - g.GapX, work.Left), cr = std::min(f.Right + g.GapX, work.Right);
      const int32_t ct = std::max(f.Top - g.GapY, work.Top), cb = std::min(f.Bottom + g.GapY, work.Bottom);
      for (int32_t v = ct; v <= cb; ++v)
        std::fill_n(covered.begin() + int64_t(v - work.Top) * workW + (cl - work.Left), cr - cl + 1, uint8_t(1));
    }
  }
}

// Every selected pixel of `work` takes the gap colour by its mask weight.
void PaintGaps(CImage& img, const platform::Rect& work, const uint8_t colour[3], int32_t bpp) {
  const int32_t channels = std::min(bpp, 3);
  const MaskReader mask = MaskReader::Of(img);
  for (int32_t y = work.Top; y <= work.Bottom; ++y) {
    uint8_t* d = img.Pointer() + int64_t(y) * img.Stride() + int64_t(work.Left) * bpp;
    for (int32_t x = work.Left; x <= work.Right; ++x, d += bpp) {
      const int32_t m = mask.At(x, y);
      if (m == 0) continue;
      for (int32_t c = 0; c < channels; ++c) d[c] = BlendByMask(d[c], colour[c], m);
    }
  }
}

}  // namespace

bool CImage::Mosaic(int32_t cellWidth, int32_t cellHeight, int32_t gapX, int32_t gapY, const int32_t& fillMode,
                    const COLORREF& backColor) {
  CImage& img = *this;
  int32_t r = 0, g = 0, b = 0;
  Utility::SplitRgb(backColor, r, g, b);
  return RunFilter(img, FilterCaption("Mosaic", CaptionAt::Operation), [&] {
    const int32_t bpp = FilterBytesPerPixel(img);
    // Cells of no size have no period: nothing to paint.
    if (bpp == 0 || cellWidth < 1 || cellHeight < 1 || gapX < 0 || gapY < 0) return true;
    const platform::Rect work = WorkingRect(img);
    if (work.Left > work.Right) return true;
    const MosaicGrid grid{cellWidth, cellHeight, gapX, gapY};
    if (fillMode == 0 && (gapX != 0 || gapY != 0)) {
      // The cells read the pixels from before the gap paint.
      const SourceCopy source = SourceCopy::Plain(img);
      std::vector<uint8_t> covered = CoverMap(work);
      // Grey images take the blue byte, the first here.
      const uint8_t colour[3] = {uint8_t(b), uint8_t(g), uint8_t(r)};
      PaintGaps(img, work, colour, bpp);
      PaintCells(img, grid, work, source.Bytes.data(), source.Stride, bpp, covered);
    } else {
      // Cells are disjoint and each is read before it is written: the image is its own source.
      std::vector<uint8_t> covered = CoverMap(work);
      PaintCells(img, grid, work, img.Pointer(), img.Stride(), bpp, covered);
    }
    return true;
  });
}
