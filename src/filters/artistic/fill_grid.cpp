// Grid: a relief grid (thin lines inside every cell lightened and darkened, so the cells
// look embossed) or a flat grid of two colours like a chequerboard, both anchored at
// the image origin so that they line up across selections and runs.
#include <cstdint>

#include "filters/filter_frame.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"

namespace {

// A grid of no size or less draws cells of one pixel.
int32_t CellSize(int32_t gridSize) { return gridSize < 1 ? 1 : gridSize; }

}  // namespace

bool CImage::FillGrid(int32_t& gridType, int32_t& gridSize, int32_t& depth, int32_t& backColor,
                      int32_t& foreColor) {
  return RunFilter(*this, FilterCaption("FillGrid", CaptionAt::Operation), [&] {
    return gridType == 0 ? PaintReliefGrid(gridSize, depth) : PaintCheckerGrid(gridSize, backColor, foreColor);
  });
}

bool CImage::PaintReliefGrid(int32_t gridSize, int32_t depth) {
  const int32_t bpp = FilterBytesPerPixel(*this);
  if (bpp == 0) return true;
  const int32_t n = CellSize(gridSize), channels = bpp < 3 ? bpp : 3;
  const int64_t light = depth, shade = -int64_t(depth);
  ForEachSelectedPixel(*this, bpp, [&](int32_t x, int32_t y, uint8_t* px, int32_t m) {
    const int32_t u = x % n, v = y % n;
    const bool innerColumn = u != 0 && u != n - 1, innerRow = v != 0 && v != n - 1;
    int64_t d = 0;
    if (v == 1 && innerColumn) d = shade;
    else if (v == n - 2 && innerColumn) d = light;
    else if (u == 1 && innerRow) d = light;
    else if (u == n - 2 && innerRow) d = shade;
    if (d == 0) return;
    for (int32_t c = 0; c < channels; ++c) px[c] = BlendByMask(px[c], int32_t(Clamp<int64_t>(px[c] + d, 0, 255)), m);
  });
  return true;
}

bool CImage::PaintCheckerGrid(int32_t gridSize, int32_t backColor, int32_t foreColor) {
  const int32_t bpp = FilterBytesPerPixel(*this);
  if (bpp == 0) return true;
  const int32_t n = CellSize(gridSize);
  // Blue, green, red of each colour (0x00BBGGRR); grey images take the blue component.
  auto bytes = [](int32_t colour, uint8_t* out) {
    const uint32_t c = uint32_t(colour);
    out[0] = uint8_t(c >> 16);
    out[1] = uint8_t(c >> 8);
    out[2] = uint8_t(c);
  };
  uint8_t colours[2][3];
  bytes(backColor, colours[0]);
  bytes(foreColor, colours[1]);
  const int32_t channels = bpp < 3 ? bpp : 3;
  ForEachSelectedPixel(*this, bpp, [&](int32_t x, int32_t y, uint8_t* px, int32_t m) {
    const uint8_t* colour = colours[(x / n + y / n) % 2];
    for (int32_t c = 0; c < channels; ++c) px[c] = BlendByMask(px[c], colour[c], m);
  });
  return true;
}
