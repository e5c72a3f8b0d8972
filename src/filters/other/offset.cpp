// Offset: every pixel of the selection's bounding rectangle takes the pixel Horization
// columns to its left and Vertical rows above it, read from a copy of the whole image;
// places beyond the image are filled, repeat the edge or wrap around. Pixels move
// whole, alpha included.
#include <vector>

#include "filters/filter_captions.h"
#include "filters/filter_frame.h"
#include "filters/result_rows.h"
#include "image/cimage.h"
#include "image/utility_color.h"

namespace {

enum class Back { Fill, Repeat, Wrap };

// The source position of `to` shifted back by `by` on a line of n: -1 when it lies
// beyond the line and the place is filled.
int32_t SourceIndex(int64_t to, int64_t by, int32_t n, Back back) {
  int64_t s = to - by;
  switch (back) {
    case Back::Wrap: s %= n; return int32_t(s < 0 ? s + n : s);
    case Back::Repeat: return int32_t(Clamp<int64_t>(s, 0, n - 1));
    case Back::Fill: break;
  }
  return s < 0 || s >= n ? -1 : int32_t(s);
}

}  // namespace

bool CImage::Offset(int32_t& horization, int32_t& vertical, int32_t& backAction, int32_t& color) {
  return RunInScope(*this, FilterCaption("Offset", CaptionAt::Operation), ChangeKind::Pixels, [&](OperationScope&) {
    // No guard: the command refuses an empty selection before it comes here.
    const int32_t bpp = FilterBytesPerPixel(*this);
    if (bpp == 0 || DealRects().empty()) return true;
    // Values the dialog never passes repeat the edge, so no source lies outside the image.
    const Back back = backAction == 0 ? Back::Fill : (backAction == 2 ? Back::Wrap : Back::Repeat);
    int32_t r = 0, g = 0, b = 0;
    if (back == Back::Fill) Utility::SplitRgb(color, r, g, b);
    // A filled pixel is opaque on 32-bit images; a grey one takes the blue byte.
    const uint8_t fill[4] = {uint8_t(b), uint8_t(g), uint8_t(r), 255};

    platform::Rect box;
    GetSelectionBoundRect(box);
    if (box.Left > box.Right || box.Top > box.Bottom) return true;
    const SourceCopy src = SourceCopy::Plain(*this);
    std::vector<int32_t> sourceColumn(size_t(box.Right - box.Left + 1));
    for (int32_t x = box.Left; x <= box.Right; ++x)
      sourceColumn[size_t(x - box.Left)] = SourceIndex(x, horization, Width(), back);

    const int64_t rowBytes = int64_t(box.Right - box.Left + 1) * bpp;
    // Every thread's row is had before the first band writes.
    ResultRows::ReserveRowBuffers(*this, bpp);
    ForEachWorkBoxBand(*this, box, rowBytes, 1, [&](int32_t first, int32_t end, const std::vector<SelectedRow>& rows,
                                                   const MaskReader& maskReader) {
      std::vector<uint8_t>& out = ResultRows::RowBuffer();
      out.assign(static_cast<size_t>(rowBytes), 0);
      auto row = [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
        const int32_t sy = SourceIndex(y, vertical, Height(), back);
        // Runs of consecutive source columns are copied whole.
        for (int32_t x = x0; x <= x1;) {
          const int32_t sx = sourceColumn[size_t(x - box.Left)];
          uint8_t* to = &out[size_t(x - x0) * size_t(bpp)];
          if (sx < 0 || sy < 0) {
            std::copy_n(fill, bpp, to);
            ++x;
            continue;
          }
          int32_t n = 1;
          while (x + n <= x1 && sourceColumn[size_t(x + n - box.Left)] == sx + n) ++n;
          std::copy_n(src.At(sx, sy), int64_t(n) * bpp, to);
          x += n;
        }
        BlendRowByMask(Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp, out.data(), mask, x1 - x0 + 1, bpp, bpp);
      };
      RunSelectedRows(maskReader, rows.data(), first, end, row);
    });
    return true;
  });
}
