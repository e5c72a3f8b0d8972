#pragma once
// The walk of the rank filters whose small windows are counted lane by lane: the pixels
// whose window keeps all its columns go to the window-rank kernels a run at a time (rows
// past the image's top or bottom left out of the window), the few near the left and
// right edges are ranked one by one from their clipped windows.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "filters/filter_frame.h"
#include "filters/window_rank.h"

namespace windowrank {

// Whether the lane walk serves windows of radius r: where wide lanes run (the plain
// level keeps the sliding histograms, which cost less there).
inline bool LanesServe(const RankForms& forms, int32_t r) { return forms.Wide && r >= 1 && r <= kMostRadius; }

// The samples of channel c over the window of radius r round (x, y), clipped to the
// w x h picture of `src`, into v; returns their number.
inline int32_t ClippedWindow(const SourceCopy& src, int32_t w, int32_t h, int32_t x, int32_t y, int32_t r, int32_t c,
                             uint8_t* v) {
  int32_t n = 0;
  const int32_t x0 = std::max(x - r, 0), x1 = std::min(x + r, w - 1);
  for (int32_t yy = std::max(y - r, 0); yy <= std::min(y + r, h - 1); ++yy) {
    const uint8_t* p = src.At(x0, yy) + c;
    for (int32_t xx = x0; xx <= x1; ++xx, p += src.Bpp) v[n++] = *p;
  }
  return n;
}

// The largest window ClippedWindow fills.
inline constexpr int32_t kMostSamples = (2 * kMostRadius + 1) * (2 * kMostRadius + 1);

// For every selected row of `box`, in bands of rows: interior(win, lanes, out, x, y,
// scratch) for the run of pixels from x whose windows keep their 2r + 1 columns (lanes =
// bytes of the run, out its result, scratch a buffer of the band's own to size as it
// needs), border(x, y, out) for each other pixel (out its bpp bytes);
// then the first `channels` bytes of each pixel are blended into the image by the mask.
// Every window is read from `src`, a plain copy (r <= kMostRadius).
template <class Interior, class Border>
void ForEachRankedRow(CImage& img, const SourceCopy& src, const platform::Rect& box, int32_t bpp, int32_t r,
                      int32_t channels, Interior&& interior, Border&& border) {
  const int32_t w = img.Width(), h = img.Height(), count = box.Right - box.Left + 1;
  ForEachWorkBoxBand(img, box, int64_t(count) * bpp * (2 * r + 1), 1,
                     [&](int32_t first, int32_t end, const std::vector<SelectedRow>& rows, const MaskReader& mask) {
    std::vector<uint8_t> out(size_t(count) * size_t(bpp)), scratch;
    const uint8_t* rowAt[2 * kMostRadius + 1];
    auto row = [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* m) {
      const int32_t top = std::max(y - r, 0), bottom = std::min(y + r, h - 1);
      const int32_t in0 = std::max(x0, r), in1 = std::min(x1, w - 1 - r);
      uint8_t* o = out.data();
      auto edge = [&](int32_t from, int32_t to) {
        for (int32_t x = from; x <= to; ++x) border(x, y, o + size_t(x - x0) * size_t(bpp));
      };
      if (in0 > in1) {
        edge(x0, x1);
      } else {
        edge(x0, in0 - 1);
        for (int32_t k = 0; k <= bottom - top; ++k) rowAt[k] = src.At(in0, top + k);
        interior(Window{rowAt, bottom - top + 1, r, bpp}, int64_t(in1 - in0 + 1) * bpp,
                 o + size_t(in0 - x0) * size_t(bpp), in0, y, scratch);
        edge(in1 + 1, x1);
      }
      BlendRowByMask(img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp, o, m, x1 - x0 + 1, bpp,
                     channels);
    };
    RunSelectedRows(mask, rows.data(), first, end, row);
  });
}

}  // namespace windowrank
