#include "platform/gp_ellipse_coverage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QPainterPath>
#include <QRectF>

namespace platform {

namespace {

// Positions are kept in 1/256 pixel; the outline arrives in 1/64 pixel.
constexpr int kBits = 8;
constexpr int64_t kOne = int64_t(1) << kBits;
// Coordinates (after the shift) beyond this many pixels are left to the painter.
constexpr double kReach = 1 << 20;
// The painter flattens a curve until it strays less than this from its chords (for a
// drawing in pixels, unscaled), halving at most nine times.
constexpr double kFlatness = 0.25;
constexpr int kMostHalvings = 9;

int RoundHalfAway(double d) { return d >= 0.0 ? int(d + 0.5) : int(d - 0.5); }

struct Cubic {
  double X1, Y1, X2, Y2, X3, Y3, X4, Y4;
};

// Appends the end points of the chords of a cubic, halving it until each part is flat.
void Flatten(const Cubic& curve, std::vector<QPointF>& out) {
  Cubic stack[kMostHalvings + 1];
  int levels[kMostHalvings + 1];
  stack[0] = curve;
  levels[0] = kMostHalvings;
  for (int top = 0; top >= 0;) {
    const Cubic& b = stack[top];
    const double dy = b.Y4 - b.Y1, dx = b.X4 - b.X1;
    double length = std::abs(dx) + std::abs(dy), stray;
    if (length > 1.) {
      stray = std::abs(dx * (b.Y1 - b.Y2) - dy * (b.X1 - b.X2)) + std::abs(dx * (b.Y1 - b.Y3) - dy * (b.X1 - b.X3));
    } else {
      stray = std::abs(b.X1 - b.X2) + std::abs(b.Y1 - b.Y2) + std::abs(b.X1 - b.X3) + std::abs(b.Y1 - b.Y3);
      length = 1.;
    }
    if (stray < kFlatness * length || levels[top] == 0) {
      out.emplace_back(b.X4, b.Y4);
      --top;
      continue;
    }
    const Cubic o = b;
    const double x12 = (o.X1 + o.X2) * .5, y12 = (o.Y1 + o.Y2) * .5, x23 = (o.X2 + o.X3) * .5,
                 y23 = (o.Y2 + o.Y3) * .5, x34 = (o.X3 + o.X4) * .5, y34 = (o.Y3 + o.Y4) * .5;
    const double xa = (x12 + x23) * .5, ya = (y12 + y23) * .5, xb = (x23 + x34) * .5, yb = (y23 + y34) * .5;
    const double xm = (xa + xb) * .5, ym = (ya + yb) * .5;
    // The second half waits below the first.
    stack[top] = {xm, ym, xb, yb, x34, y34, o.X4, o.Y4};
    stack[top + 1] = {o.X1, o.Y1, x12, y12, xa, ya, xm, ym};
    levels[top + 1] = --levels[top];
    ++top;
  }
}

// q = floor(p / d) and r = p - q d (0 <= r < d), for d > 0.
void DivFloor(int64_t p, int64_t d, int64_t& q, int64_t& r) {
  q = p / d;
  r = p % d;
  if (r < 0) {
    --q;
    r += d;
  }
}

// The moves of a line's other coordinate over each whole cell it crosses: `step` / d each,
// the remainders carried on from the partial first cell's (`mod`), so that they sum
// exactly.
class WholeCellSteps {
 public:
  WholeCellSteps(int64_t step, int64_t d, int64_t mod) : d_(d), mod_(mod - d) { DivFloor(step, d, lift_, rem_); }
  int64_t Next() {
    int64_t delta = lift_;
    mod_ += rem_;
    if (mod_ >= 0) {
      mod_ -= d_;
      ++delta;
    }
    return delta;
  }

 private:
  int64_t d_, mod_, lift_ = 0, rem_ = 0;
};

// One pixel cell's signed area and cover, as the scan conversion sums them.
// A cell's sums stay far inside 32 bits: the outline has at most 4 x 512 + 1 chords, and
// each adds at most 2 x 256 x 256 to a cell's area and 256 to its cover.
struct Cell {
  int32_t Row, Column;
  int32_t Area, Cover;
};

}  // namespace

// Cells as the scan conversion leaves them, then gathered row by row; kept a thread
// so that a redrawn marquee reuses them.
struct EllipseCells {
  std::vector<Cell> Made, Rows;
  std::vector<size_t> From;  // row r's cells: Rows[From[r], From[r + 1])
};

namespace {

using CellBuffers = EllipseCells;

// The cell-area scan conversion of lines into the cells of rows [top, bottom), columns
// below `width`; cells left of the plane gather in column -1, whose cover still counts.
class Cells {
 public:
  Cells(int32_t width, int32_t top, int32_t bottom, CellBuffers& buffers)
      : width_(width), top_(top), bottom_(bottom), buffers_(buffers), cells_(buffers.Made) {
    cells_.clear();
  }

  void MoveTo(int64_t x, int64_t y) {
    Record();
    x_ = x;
    y_ = y;
    ex_ = ClampColumn(Trunc(x));
    ey_ = Trunc(y);
  }

  void LineTo(int64_t toX, int64_t toY) {
    int32_t ey1 = Trunc(y_);
    const int32_t ey2 = Trunc(toY);
    const int64_t fy1 = y_ - Sub(ey1), fy2 = toY - Sub(ey2);
    const int64_t dx = toX - x_;
    int64_t dy = toY - y_;
    if (std::min(ey1, ey2) >= bottom_ || std::max(ey1, ey2) < top_) {
      // Wholly above or below the rows.
    } else if (ey1 == ey2) {
      Scanline(ey1, x_, fy1, toX, fy2);
    } else {
      // Row by row, each crossing x found by exact division.
      int64_t p = (kOne - fy1) * dx, first = kOne;
      int incr = 1;
      if (dy < 0) {
        p = fy1 * dx;
        first = 0;
        incr = -1;
        dy = -dy;
      }
      int64_t delta, mod;
      DivFloor(p, dy, delta, mod);
      int64_t x = x_ + delta;
      Scanline(ey1, x_, fy1, x, first);
      ey1 += incr;
      SetCell(Trunc(x), ey1);
      if (ey1 != ey2) {
        WholeCellSteps steps(kOne * dx, dy, mod);
        while (ey1 != ey2) {
          const int64_t x2 = x + steps.Next();
          Scanline(ey1, x, kOne - first, x2, first);
          x = x2;
          ey1 += incr;
          SetCell(Trunc(x), ey1);
        }
      }
      Scanline(ey1, x, kOne - first, toX, fy2);
    }
    x_ = toX;
    y_ = toY;
  }

  // Gathers the cells into rows, each row's left to right, one entry a cell.
  void Finish() {
    Record();
    std::vector<size_t>& from = buffers_.From;
    from.assign(size_t(bottom_ - top_) + 2, 0);
    for (const Cell& c : cells_) ++from[size_t(c.Row - top_) + 2];
    for (size_t r = 2; r < from.size(); ++r) from[r] += from[r - 1];
    std::vector<Cell>& rows = buffers_.Rows;
    rows.resize(cells_.size());
    for (const Cell& c : cells_) rows[from[size_t(c.Row - top_) + 1]++] = c;
    // from[r] now starts row r; each row is sorted and its repeated cells summed.
    size_t n = 0;
    for (size_t r = 0; r + 1 < from.size(); ++r) {
      const size_t first = from[r], end = r + 2 < from.size() ? from[r + 1] : rows.size();
      std::sort(rows.begin() + ptrdiff_t(first), rows.begin() + ptrdiff_t(end),
                [](const Cell& a, const Cell& b) { return a.Column < b.Column; });
      from[r] = n;
      for (size_t i = first; i < end; ++i) {
        if (n > from[r] && rows[n - 1].Column == rows[i].Column) {
          rows[n - 1].Area += rows[i].Area;
          rows[n - 1].Cover += rows[i].Cover;
        } else {
          rows[n++] = rows[i];
        }
      }
    }
    from.back() = n;
    rows.resize(n);
  }

 private:
  static int32_t Trunc(int64_t v) { return int32_t(v >> kBits); }
  static int64_t Sub(int32_t cell) { return int64_t(cell) << kBits; }
  int32_t ClampColumn(int32_t ex) const { return ex < 0 ? -1 : std::min(ex, width_); }

  void Record() {
    if ((area_ | cover_) != 0 && ey_ >= top_ && ey_ < bottom_ && ex_ < width_)
      cells_.push_back({ey_, ex_, int32_t(area_), int32_t(cover_)});
    area_ = 0;
    cover_ = 0;
  }
  void SetCell(int32_t ex, int32_t ey) {
    ex = ClampColumn(ex);
    if (ex != ex_ || ey != ey_) Record();
    ex_ = ex;
    ey_ = ey;
  }

  // A piece of line within row ey, from (x1, fy1) to (x2, fy2), fy within the row.
  void Scanline(int32_t ey, int64_t x1, int64_t fy1, int64_t x2, int64_t fy2) {
    int32_t ex1 = Trunc(x1);
    const int32_t ex2 = Trunc(x2);
    const int64_t fx1 = x1 - Sub(ex1), fx2 = x2 - Sub(ex2);
    int64_t dx = x2 - x1;
    if (fy1 == fy2) {
      SetCell(ex2, ey);
      return;
    }
    if (ex1 == ex2) {
      const int64_t delta = fy2 - fy1;
      area_ += (fx1 + fx2) * delta;
      cover_ += delta;
      return;
    }
    int64_t p = (kOne - fx1) * (fy2 - fy1), first = kOne;
    int incr = 1;
    if (dx < 0) {
      p = fx1 * (fy2 - fy1);
      first = 0;
      incr = -1;
      dx = -dx;
    }
    int64_t delta, mod;
    DivFloor(p, dx, delta, mod);
    area_ += (fx1 + first) * delta;
    cover_ += delta;
    ex1 += incr;
    SetCell(ex1, ey);
    fy1 += delta;
    if (ex1 != ex2) {
      WholeCellSteps steps(kOne * (fy2 - fy1 + delta), dx, mod);
      while (ex1 != ex2) {
        delta = steps.Next();
        area_ += kOne * delta;
        cover_ += delta;
        fy1 += delta;
        ex1 += incr;
        SetCell(ex1, ey);
      }
    }
    delta = fy2 - fy1;
    area_ += (fx2 + kOne - first) * delta;
    cover_ += delta;
  }

  int32_t width_, top_, bottom_;
  CellBuffers& buffers_;
  std::vector<Cell>& cells_;
  int32_t ex_ = 0, ey_ = 0;
  int64_t area_ = 0, cover_ = 0;
  int64_t x_ = 0, y_ = 0;
};

// A signed area of a pixel (twice its covered area in 1/256 pixel squared) as a
// coverage of 0..255; the outline is one convex contour, so it never covers twice.
uint8_t CoverageOf(int64_t area) {
  int64_t c = area >> (kBits * 2 + 1 - 8);
  if (c < 0) c = -c;
  return uint8_t(std::min<int64_t>(c, 255));
}

// x * a / 255 the way the painter's blend rounds it.
constexpr uint32_t ByteMul(uint32_t x, uint32_t a) {
  const uint32_t t = x * a;
  return (t + (t >> 8) + 128) >> 8;
}

// Full and no coverage through the blend's sum: every byte kept whole, and nothing.
constexpr bool BlendKeepsTheEnds() {
  for (uint32_t v = 0; v < 256; ++v)
    if (ByteMul(v, 255) != v || ByteMul(v, 0) != 0) return false;
  return true;
}
static_assert(BlendKeepsTheEnds());

}  // namespace

bool EllipseOutlineOf(double x, double y, double width, double height, double shift, EllipseOutline& outline) {
  outline.Points.clear();
  if (!(width > 0) || !(height > 0)) return false;
  const double left = x + shift, top = y + shift;
  if (!(std::abs(left) < kReach) || !(std::abs(top) < kReach) || !(width < kReach) || !(height < kReach) ||
      !(std::abs(left + width) < kReach) || !(std::abs(top + height) < kReach))
    return false;
  // The painter's own arcs of the ellipse, flattened where they stand and then moved.
  QPainterPath path;
  path.addEllipse(QRectF(x, y, width, height));
  std::vector<QPointF> points;
  QPointF at;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
      const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
      Flatten({at.x(), at.y(), e.x, e.y, c2.x, c2.y, end.x, end.y}, points);
      at = QPointF(end.x, end.y);
      i += 2;
    } else {
      at = QPointF(e.x, e.y);
      points.push_back(at);
    }
  }
  outline.Points.reserve(points.size());
  for (const QPointF& p : points)
    outline.Points.push_back({int64_t(RoundHalfAway((p.x() + shift) * 64)) << (kBits - 6),
                              int64_t(RoundHalfAway((p.y() + shift) * 64)) << (kBits - 6)});
  return true;
}

EllipseRowBlender::EllipseRowBlender(const EllipseOutline& outline, int32_t width, int32_t top, int32_t bottom)
    : width_(width), top_(std::max(top, 0)), bottom_(bottom) {
  if (outline.Points.empty() || top_ >= bottom_ || width_ <= 0) return;
  thread_local CellBuffers buffers;
  Cells cells(width_, top_, bottom_, buffers);
  cells.MoveTo(outline.Points[0].X, outline.Points[0].Y);
  for (size_t i = 1; i < outline.Points.size(); ++i) cells.LineTo(outline.Points[i].X, outline.Points[i].Y);
  cells.LineTo(outline.Points[0].X, outline.Points[0].Y);
  cells.Finish();
  cells_ = &buffers;
}

void EllipseRowBlender::BlendRow(uint8_t* p, int32_t row, uint8_t value, RowRun kept) const {
  if (!cells_ || row < top_ || row >= bottom_) return;
  const int32_t width = width_;
  auto span = [&](int32_t first, int32_t end, int64_t area) {
    const uint8_t c = CoverageOf(area);
    if (c == 0) return;
    auto blend = [&](int32_t a, int32_t b) {
      if (c == 255) {
        std::memset(p + a, value, size_t(b - a));
        return;
      }
      const uint32_t ink = ByteMul(value, c), keep = 255u - c;
      for (int32_t i = a; i < b; ++i) p[i] = uint8_t(ink + ByteMul(p[i], keep));
    };
    first = std::max(first, 0);
    end = std::min(end, width);
    if (kept.First >= kept.End) {
      if (first < end) blend(first, end);
      return;
    }
    if (first < std::min(end, kept.First)) blend(first, std::min(end, kept.First));
    if (std::max(first, kept.End) < end) blend(std::max(first, kept.End), end);
  };
  // The row's sweep: a cell's own pixel takes its area, the run up to the next cell the
  // cover summed so far. A cell's pixel is blended as any coverage is, full and none
  // alike: ByteMul(v, 255) is v and ByteMul(v, 0) is 0, so the blend gives `value` at
  // full coverage and leaves the byte at none, as the span would, without the branches.
  const size_t first = cells_->From[size_t(row - top_)], end = cells_->From[size_t(row - top_) + 1];
  int64_t cover = 0;
  int32_t x = 0;
  for (size_t i = first; i < end; ++i) {
    const Cell& cell = cells_->Rows[i];
    if (cell.Column > x && cover != 0) span(x, cell.Column, cover * (kOne * 2));
    cover += cell.Cover;
    const int32_t at = cell.Column;
    if (at >= 0 && at < width && (at < kept.First || at >= kept.End)) {
      const uint32_t c = CoverageOf(cover * (kOne * 2) - cell.Area);
      p[at] = uint8_t(ByteMul(value, c) + ByteMul(p[at], 255u - c));
    }
    x = at + 1;
  }
  if (cover != 0 && x < width) span(x, width, cover * (kOne * 2));
}

void BlendEllipse(const EllipseOutline& outline, uint8_t* plane, size_t stride, int32_t width, int32_t top,
                  int32_t bottom, uint8_t value, const RowRun* leave) {
  const EllipseRowBlender blender(outline, width, top, bottom);
  for (int32_t row = std::max(top, 0); row < bottom; ++row)
    blender.BlendRow(plane + size_t(row) * stride, row, value, leave ? leave[row] : RowRun{});
}

}  // namespace platform
