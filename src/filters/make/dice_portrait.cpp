// Dice portrait: the whole image, whatever the selection, cut into aligned square cells;
// each cell is filled with the background colour and given one to six pips of the
// foreground colour by its mean brightness, brighter cells more pips; then, when asked,
// a one-pixel grid of the foreground colour over the cells' first rows and columns.
//
// Pips are anti-aliased discs of diameter p whose bounding square starts at whole
// coordinates, pixel centres lying on whole coordinates, so every pip covers the same
// (p + 1) x (p + 1) pixels around its corner: one coverage stamp serves them all. Pips
// stay inside their cell, so cells are independent and run in bands of cell rows. Alpha
// of 32-bit pixels is left as it was; grey images draw pips and grid in the grey of the
// foreground colour and fill with the grey of the background colour.
#include <array>
#include <cmath>
#include <vector>

#include "filters/filter_captions.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "image/utility_color.h"

namespace {

constexpr const char* kCaption = FilterCaption("DicePortrait", CaptionAt::Operation);

// Cell side M + 1, pip diameter, the column and row offsets from the cell's centre
// point, and that point's offset from the cell's corner.
struct DiceSize {
  int32_t M, P, S1, S2, B;
};
constexpr std::array<DiceSize, 3> kSizes = {{{7, 2, 1, 3, 4}, {15, 4, 2, 6, 8}, {31, 8, 4, 12, 16}}};

// Pip corners from the centre point (t, u): columns left, centre, right and rows top,
// middle, bottom.
enum Col { Left, Centre, Right };
enum Row { Top, Middle, Bottom };
struct Pip {
  Col X;
  Row Y;
};
// The pips of each count in the order they are drawn (the centre pip's corner is the
// middle row's, centre column's).
const std::vector<Pip> kFaces[6] = {
    {{Centre, Middle}},
    {{Left, Top}, {Right, Bottom}},
    {{Left, Top}, {Centre, Middle}, {Right, Bottom}},
    {{Left, Top}, {Left, Bottom}, {Right, Top}, {Right, Bottom}},
    {{Left, Top}, {Left, Bottom}, {Centre, Middle}, {Right, Top}, {Right, Bottom}},
    {{Left, Top}, {Left, Middle}, {Left, Bottom}, {Right, Top}, {Right, Middle}, {Right, Bottom}},
};

// The number of pips of a cell level 0 .. 255.
int32_t PipCount(int32_t level) {
  constexpr int32_t kFrom[5] = {42, 84, 125, 166, 207};
  int32_t n = 1;
  for (int32_t from : kFrom) n += level >= from ? 1 : 0;
  return n;
}

// Coverage 0 .. 255 of the (p + 1)^2 pixels round a disc of diameter p inscribed in the
// square (0, 0) .. (p, p), pixel (i, j) being the unit square centred on (i, j); by 16 x
// 16 samples a pixel.
std::vector<uint8_t> PipStamp(int32_t p) {
  constexpr int32_t kSamples = 16;
  const int32_t n = p + 1;
  const double r = p / 2.0;
  std::vector<uint8_t> stamp(size_t(n) * size_t(n));
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < n; ++i) {
      int32_t inside = 0;
      for (int32_t sy = 0; sy < kSamples; ++sy)
        for (int32_t sx = 0; sx < kSamples; ++sx) {
          const double dx = i - 0.5 + (sx + 0.5) / kSamples - r, dy = j - 0.5 + (sy + 0.5) / kSamples - r;
          inside += dx * dx + dy * dy <= r * r ? 1 : 0;
        }
      stamp[size_t(j) * size_t(n) + size_t(i)] = uint8_t((inside * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
    }
  return stamp;
}

struct Colours {
  uint8_t Fore[3], Back[3];  // blue, green, red; on grey images only [0], the grey
};

struct Dice {
  CImage& Img;
  const DiceSize& S;
  const std::vector<uint8_t>& Stamp;
  const Colours& C;
  int32_t Bpp, Channels;

  uint8_t* At(int32_t x, int32_t y) const { return Img.Pointer() + int64_t(y) * Img.Stride() + int64_t(x) * Bpp; }

  // Sums the cell's brightness, fills it with the background and gives its level.
  int32_t FillCell(const platform::Rect& cell) const {
    int64_t sum = 0;
    for (int32_t y = cell.Top; y <= cell.Bottom; ++y) {
      uint8_t* p = At(cell.Left, y);
      for (int32_t x = cell.Left; x <= cell.Right; ++x, p += Bpp) {
        sum += Bpp == 1 ? p[0] : p[0] + 2 * p[1] + p[2];
        for (int32_t k = 0; k < Channels; ++k) p[k] = C.Back[k];
      }
    }
    const int64_t count = int64_t(cell.Right - cell.Left + 1) * (cell.Bottom - cell.Top + 1);
    return RoundHalfEven(double(sum) / double(count) / (Bpp == 1 ? 1.0 : 4.0));
  }

  // One pip with its square's corner at (x, y), cut by the image's edges.
  void DrawPip(int32_t x, int32_t y) const {
    const int32_t n = S.P + 1;
    for (int32_t j = 0; j < n; ++j) {
      const int32_t py = y + j;
      if (py < 0 || py >= Img.Height()) continue;
      for (int32_t i = 0; i < n; ++i) {
        const int32_t px = x + i;
        if (px < 0 || px >= Img.Width()) continue;
        const int32_t c = Stamp[size_t(j) * size_t(n) + size_t(i)];
        if (c == 0) continue;
        uint8_t* p = At(px, py);
        for (int32_t k = 0; k < Channels; ++k) p[k] = uint8_t((p[k] * (255 - c) + C.Fore[k] * c + 127) / 255);
      }
    }
  }

  void Cell(int32_t left, int32_t top) const {
    const platform::Rect whole{0, 0, Img.Width() - 1, Img.Height() - 1};
    platform::Rect cell;
    if (!CImage::IntersectRects(cell, {left, top, left + S.M, top + S.M}, whole)) return;
    const int32_t level = FillCell(cell);
    const int32_t t = left + S.B, u = top + S.B;
    const int32_t cols[3] = {t - S.S2, t - S.S1, t + S.S1}, rows[3] = {u - S.S2, u - S.S1, u + S.S1};
    for (const Pip& pip : kFaces[PipCount(level) - 1]) DrawPip(cols[pip.X], rows[pip.Y]);
  }

  void Grid() const {
    const int32_t w = Img.Width(), h = Img.Height();
    for (int32_t y = 0; y < h; y += S.M + 1)
      for (int32_t x = 0; x < w; ++x) Paint(At(x, y));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; x += S.M + 1) Paint(At(x, y));
  }
  void Paint(uint8_t* p) const {
    for (int32_t k = 0; k < Channels; ++k) p[k] = C.Fore[k];
  }
};

Colours ColoursOf(COLORREF fore, COLORREF back, bool grey) {
  Colours c{};
  int32_t r = 0, g = 0, b = 0;
  Utility::SplitRgb(fore, r, g, b);
  c.Fore[0] = uint8_t(grey ? (r + 2 * g + b) / 4 : b), c.Fore[1] = uint8_t(g), c.Fore[2] = uint8_t(r);
  r = g = b = 0;
  Utility::SplitRgb(back, r, g, b);
  c.Back[0] = uint8_t(grey ? (r + 2 * g + b) / 4 : b), c.Back[1] = uint8_t(g), c.Back[2] = uint8_t(r);
  return c;
}

}  // namespace

bool CImage::DicePortrait(COLORREF foreColor, COLORREF backColor, int32_t gridSize, bool showGrid) {
  CImage& img = *this;
  OperationScope scope(img, kCaption, ChangeKind::Pixels);
  const int32_t bpp = FilterBytesPerPixel(img);
  if (bpp == 0) return false;
  const DiceSize& size = kSizes[size_t(Clamp(gridSize, 0, 2))];
  const std::vector<uint8_t> stamp = PipStamp(size.P);
  const Colours colours = ColoursOf(foreColor, backColor, bpp == 1);
  const Dice dice{img, size, stamp, colours, bpp, bpp == 1 ? 1 : 3};
  const int32_t side = size.M + 1;
  const int32_t cellRows = int32_t((int64_t(img.Height()) + side - 1) / side);
  ThreadPool::Run(cellRows, [&](int32_t row) {
    for (int32_t left = 0; left < img.Width(); left += side) dice.Cell(left, row * side);
  });
  if (showGrid) dice.Grid();
  return false;
}
