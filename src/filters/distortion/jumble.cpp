// Jumble: the work box cut into a grid of tiles, and the tiles laid down again in a
// shuffled order, row after row from the box's top left corner. Each slot takes the next
// tile of the order at that tile's own size, so a narrow last column or an empty one
// shuffled in among full tiles moves the rest of its row, and the row below starts
// under the last tile laid: areas can stay uncovered (they keep their pixels), and what
// would be laid past the box's right or bottom edge is cut at the box.
//
// Grid: TW = Hori and TH = vert held to the box; NX = round(BW / TW + 0.5) columns and
// NY rows alike (halves to even: an odd whole ratio q gives q + 1 columns, the last one
// empty). Draws, after reseeding from the clock: one per tile, N = NX NY, for k in order
// swapping order[k] with order[k + trunc(span r)]. When BH is no multiple of TH the
// short last row is shuffled apart: spans N - NX - k for k < N - NX, then N - k for the
// rest; otherwise N - k throughout. Laying the tiles carries the position from tile to
// tile, so it runs in order on one thread.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "filters/filter_captions.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"
#include "platform/rnd.h"

namespace {

constexpr const char* kCaption = FilterCaption("Jumble", CaptionAt::Operation);

struct Grid {
  platform::Rect Box;
  int32_t TW = 0, TH = 0;
  int64_t NX = 0, NY = 0;

  // Tile t's top left corner and size (a width or height of 0 for an empty tile).
  struct Tile {
    int64_t Left, Top, W, H;
  };
  Tile At(int64_t t) const {
    const int64_t left = Box.Left + (t % NX) * TW, top = Box.Top + (t / NX) * TH;
    return {left, top, std::min<int64_t>(Box.Right, left + TW - 1) - left + 1,
            std::min<int64_t>(Box.Bottom, top + TH - 1) - top + 1};
  }
};

// The tiles' order: one swap a tile, the short last row apart (see above).
std::vector<int32_t> Shuffled(const Grid& g) {
  const int64_t n = g.NX * g.NY;
  std::vector<int32_t> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  auto swapWithin = [&](int64_t k, int64_t span) {
    std::swap(order[size_t(k)], order[size_t(k + int64_t(double(span) * platform::Rnd::Next()))]);
  };
  platform::Rnd::SeedFromClock();
  const int64_t boxHeight = g.Box.Bottom - g.Box.Top + 1;
  if (boxHeight % g.TH != 0) {
    for (int64_t k = 0; k < n - g.NX; ++k) swapWithin(k, n - g.NX - k);
    for (int64_t k = n - g.NX; k < n; ++k) swapWithin(k, n - k);
  } else {
    for (int64_t k = 0; k < n; ++k) swapWithin(k, n - k);
  }
  return order;
}

// Tile `s` of the copy laid with its top left corner at (x, y), cut at the box, each row
// blended in by the mask of the place it lands on.
void Lay(CImage& img, const ScratchBytes& copy, int32_t bpp, const MaskReader& mask, const Grid& g,
         const Grid::Tile& s, int64_t x, int64_t y) {
  const int64_t x1 = std::min<int64_t>(x + s.W - 1, g.Box.Right), y1 = std::min<int64_t>(y + s.H - 1, g.Box.Bottom);
  auto put = [&](int32_t dy, int32_t x0, int32_t last, const uint8_t* m) {
    const uint8_t* from = copy.data() + (s.Top + dy - y) * img.Stride() + s.Left * bpp;
    BlendRowByMask(img.Pointer() + int64_t(dy) * img.Stride() + int64_t(x0) * bpp, from, m, last - x0 + 1, bpp, bpp);
  };
  if (x1 < x) return;
  for (int64_t dy = y; dy <= y1; ++dy) {
    const SelectedRow span{int32_t(dy), int32_t(x), int32_t(x1)};
    RunSelectedRows(mask, &span, 0, 1, put);
  }
}

}  // namespace

bool CImage::Jumble(int32_t hori, int32_t vert) {
  return RunFilter(*this, kCaption, [&] {
    // A tile without size makes no grid: nothing changes.
    if (hori < 1 || vert < 1) return false;
    const int32_t bpp = WholeBytesPerPixel(*this);
    Grid g;
    g.Box = WorkBoxOf(*this);
    if (bpp == 0 || g.Box.Left > g.Box.Right) return true;
    const int32_t bw = g.Box.Right - g.Box.Left + 1, bh = g.Box.Bottom - g.Box.Top + 1;
    g.TW = std::min(hori, bw);
    g.TH = std::min(vert, bh);
    g.NX = RoundHalfEven64(double(bw) / g.TW + 0.5);
    g.NY = RoundHalfEven64(double(bh) / g.TH + 0.5);
    // The order's entries are 32-bit.
    if (g.NX * g.NY > INT32_MAX) return false;
    ScratchBytes copy;
    copy.Assign(Pointer(), Pointer() + int64_t(Stride()) * Height());
    const std::vector<int32_t> order = Shuffled(g);
    const MaskReader mask = MaskReader::Of(*this);
    int64_t y = g.Box.Top;
    for (int64_t row = 0; row < g.NY && y <= g.Box.Bottom; ++row) {
      int64_t x = g.Box.Left, lastHeight = 0;
      for (int64_t c = 0; c < g.NX; ++c) {
        const Grid::Tile s = g.At(order[size_t(g.NX * row + c)]);
        if (x <= g.Box.Right) Lay(*this, copy, bpp, mask, g, s, x, y);
        x += s.W;
        lastHeight = s.H;
      }
      y += lastHeight;
    }
    return true;
  });
}
