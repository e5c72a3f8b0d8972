// Shapes drawn into the selection mask: rectangle, ellipse, polygon, single row and
// column, select all and invert.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "base/byte_fill.h"
#include "image/selection/cselection.h"
#include "image/selection/mask_invert.h"
#include "image/selection/mask_runs.h"
#include "image/selection/selection_codes.h"
#include "image/selection/selection_protocol.h"
#include "image/selection/split_row.h"
#include "image/ops/row_bands.h"
#include "image/ops/thread_pool.h"
#include "image/utility_pixel.h"
#include "platform/gp_fill_shapes.h"
#include "platform/region_paint.h"

using namespace SelectionSteps;

namespace {

// How a large ellipse was split and, where the draw took them on its way, the runs of
// its rows above 0: a list for each band of rows, the bands in row order.
struct SplitRows {
  platform::EllipseRows Split;
  std::vector<std::vector<platform::Rect>> Runs;
  bool RunsFound = false;
};

using splitrow::EdgeIt;

// The region of a mask that holds nothing but a split shape, row by row.
platform::Region RegionOfSplitShape(const CSelection& s, const platform::EllipseRows& rows) {
  const std::vector<platform::Rect>& edge = rows.Edge;
  const int32_t height = s.Height();
  // from[j]: the first edge rectangle of row j or below.
  std::vector<size_t> from(size_t(height) + 1);
  for (size_t j = 0, k = 0; j <= size_t(height); ++j) {
    while (k < edge.size() && edge[k].Top < int32_t(j)) ++k;
    from[j] = k;
  }
  return maskruns::RegionOfRowBands(s.Stride(), height, [&](int32_t y0, int32_t y1, std::vector<platform::Rect>& rects) {
    for (int32_t y = y0; y < y1; ++y)
      splitrow::AppendRuns(MaskRow(s, y), y, rows.Inside[size_t(y)], edge.begin() + ptrdiff_t(from[size_t(y)]),
                         edge.begin() + ptrdiff_t(from[size_t(y) + 1]), rects);
  });
}

// Whether a split shape fills any byte wholly.
bool HasInside(const platform::EllipseRows& rows) {
  for (const platform::RowRun& run : rows.Inside)
    if (run.First < run.End) return true;
  return false;
}

// The protocol of the rectangle, ellipse and polygon: draw(target, brush, clear) paints
// the shape on a selection's mask, with clear set on a mask it clears first (a shape
// may clear and paint each row in one go), and returns how it split the shape (null:
// not split, its partly covered bytes may lie anywhere); ellipses get their nearly-full
// and nearly-empty edge bytes clamped, which a split shape's draw does on its edge.
template <class Draw>
bool AddShape(CSelection& sel, bool clampEdges, Draw draw) {
  sel.RaiseBeforeSelectionChanged();
  const int32_t mode = sel.SelectionMode();
  if (!sel.UseDefaultSetting() && mode != SelectionCombineMode::New) {
    sel.ResetSelectionPosoition();
    if (sel.FeatherRadius() != 0 || mode == SelectionCombineMode::Intersect) {
      CSelection shape;
      if (!shape.CreateNewSelection(sel.Width(), sel.Height())) {
        // Out of memory: the mask stays as it was, and the change still ends.
        FinishChange(sel, false);
        return false;
      }
      shape.SetAntiAlias(sel.AntiAlias());
      const SplitRows* rows = draw(shape, shape.SelectBrush(), false);
      if (clampEdges && !rows) shape.ClampMaskEdges();
      int32_t radius = sel.FeatherRadius();
      shape.Feather(radius);
      sel.SetFeatherRadius(radius);
      // The scratch's own check turns an empty shape into a full mask; combining that
      // would select (or remove) everything, so an empty shape stays empty.
      if (!shape.Visible()) FillMask(shape, 0);
      sel.CombineMask(shape, mode);
    } else if (mode == SelectionCombineMode::Add || mode == SelectionCombineMode::Subtract) {
      draw(sel, mode == SelectionCombineMode::Add ? sel.SelectBrush() : sel.DeselectBrush(), false);
      if (clampEdges) sel.ClampMaskEdges();
    }
  } else {
    const SplitRows* rows = draw(sel, sel.SelectBrush(), true);
    if (clampEdges && !rows) sel.ClampMaskEdges();
    sel.SetLeft(0);
    sel.SetTop(0);
    int32_t radius = sel.FeatherRadius();
    const bool feathered = AsInnerCall(sel, [&] { return sel.Feather(radius); });
    sel.SetFeatherRadius(radius);
    if (rows && !feathered && HasInside(rows->Split)) {
      // The select brush has filled bytes wholly, so the check has nothing to say, and
      // the region follows from the split.
      StoreUseDefaultSetting(sel, false);
      if (rows->RunsFound) sel.SetKnownRowRuns(rows->Runs);
      else sel.SetKnownRegion(RegionOfSplitShape(sel, rows->Split));
      sel.RaiseSelectionChanged();
      return true;
    }
  }
  StoreUseDefaultSetting(sel, false);
  FinishChange(sel, true);
  return true;
}

// A large ellipse in one brush: the wholly covered run of each row is filled (with the
// rest of the row cleared, where asked) and only the band along the outline gets the
// fill's partial coverage, which gives those bytes what a fill of the whole ellipse
// gives them; their nearly-full and nearly-empty bytes are then clamped. Where the fill
// can be worked out row by row (anti-aliased), each row is filled, blended, clamped and,
// on a cleared mask that nothing feathers afterwards, its runs taken, all while it is in
// the cache, in a band of rows a thread; else the rows are filled on the pool and the
// painter paints the edge.
const SplitRows* DrawEllipse(CSelection& target, uint32_t brush, bool clear, double x, double y, double w, double h,
                             SplitRows& split) {
  platform::GpGraphics& g = *target.Graphics();
  platform::EllipseRows& rows = split.Split;
  split.RunsFound = false;
  if (!platform::SplitEllipse(g, x, y, w, h, rows)) {
    if (clear) FillMask(target, 0);
    platform::FillEllipse(g, brush, x, y, w, h);
    return nullptr;
  }
  platform::EllipseOutline outline;
  const bool rowByRow = platform::GreyEllipseOutline(g, brush, x, y, w, h, outline);
  // The brushes are opaque grey: on the mask a covered byte is the brush's own value.
  const uint8_t value = uint8_t(brush & 0xFF);
  const size_t stride = size_t(target.Stride());
  const std::vector<platform::Rect>& edge = rows.Edge;
  const ByteFill::Forms fill = ByteFill::FormsAt(Simd::Active());
  const splitrow::Forms clamp = splitrow::FormsAt(Simd::Active());
  auto firstEdgeOf = [&](int32_t row) {
    return std::lower_bound(edge.begin(), edge.end(), row,
                            [](const platform::Rect& r, int32_t top) { return r.Top < top; });
  };
  auto fillRow = [&](int32_t j) {
    const platform::EllipseRows::Run run = rows.Inside[size_t(j)];
    uint8_t* row = MaskRow(target, j);
    const size_t first = size_t(run.First), end = size_t(run.End);
    if (first < end) {
      if (clear) FillBytes(fill, row, 0, first);
      FillBytes(fill, row + first, value, end - first);
      if (clear) FillBytes(fill, row + end, 0, stride - end);
    } else if (clear) {
      FillBytes(fill, row, 0, stride);
    }
  };
  if (rowByRow) {
    const EvenBands bands = EvenBandsOf(target.Height(), 256);
    const bool findRuns = clear && target.FeatherRadius() == 0;
    if (findRuns) split.Runs.resize(size_t(bands.Count));
    ThreadPool::Run(bands.Count, [&](int32_t b) {
      const int32_t y0 = bands.First(b), y1 = bands.End(b);
      const platform::EllipseRowBlender blender(outline, target.Width(), y0, y1);
      std::vector<platform::Rect>* runs = findRuns ? &split.Runs[size_t(b)] : nullptr;
      if (runs) runs->clear();
      EdgeIt e = firstEdgeOf(y0);
      for (int32_t j = y0; j < y1; ++j) {
        const platform::RowRun inside = rows.Inside[size_t(j)];
        uint8_t* row = MaskRow(target, j);
        fillRow(j);
        blender.BlendRow(row, j, value, inside);
        const EdgeIt rowEdge = e;
        while (e != edge.end() && e->Top == j) ++e;
        clamp.ClampAndAppendRuns(row, j, inside, rowEdge, e, runs);
      }
    });
    split.RunsFound = findRuns;
    return &split;
  }
  ForEachRowBand(target.Height(), target.Stride(), [&](int32_t y0, int32_t y1) {
    for (int32_t j = y0; j < y1; ++j) fillRow(j);
  });
  // The edge in groups of blocks, one a thread (up to eight), each painted on its own:
  // the painter's coverage of a pixel does not depend on how its clip is cut, and it
  // works only on the rows its clip holds. Each block's edge bytes are clamped once it
  // is painted, while they are in the cache.
  auto paint = [&](std::vector<platform::Rect>::const_iterator first, std::vector<platform::Rect>::const_iterator end) {
    platform::FillEllipseWithin(g, brush, x, y, w, h, std::vector<platform::Rect>(first, end));
    for (auto block = first; block != end; ++block)
      for (auto e = firstEdgeOf(block->Top); e != edge.end() && e->Top < block->Bottom; ++e)
        if (e->Left >= block->Left && e->Right <= block->Right) ClampEdgeBytes(MaskRow(target, e->Top), e->Left, e->Right);
  };
  const size_t blocks = rows.Paint.size();
  const int32_t groups = int32_t(std::min<size_t>({size_t(std::max(ThreadPool::ThreadCount(), 1)), 8, blocks}));
  if (groups <= 1) {
    paint(rows.Paint.begin(), rows.Paint.end());
  } else {
    ThreadPool::Run(groups, [&](int32_t k) {
      paint(rows.Paint.begin() + ptrdiff_t(blocks * size_t(k) / size_t(groups)),
            rows.Paint.begin() + ptrdiff_t(blocks * size_t(k + 1) / size_t(groups)));
    });
  }
  return &split;
}

}  // namespace

bool CSelection::AddRectangle(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
  if (!Pointer()) return false;
  Utility::NormalizeRect(x1, y1, x2, y2);
  const double x = x1, y = y1, w = double(x2) - x1, h = double(y2) - y1;
  return AddShape(*this, false, [&](CSelection& target, uint32_t brush, bool clear) -> const SplitRows* {
    if (clear) FillMask(target, 0);
    platform::FillRectangle(*target.Graphics(), brush, x, y, w, h);
    return nullptr;
  });
}

bool CSelection::AddEllipse(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
  if (!Pointer()) return false;
  Utility::NormalizeRect(x1, y1, x2, y2);
  const double x = x1, y = y1, w = double(x2) - x1, h = double(y2) - y1;
  // The selection's brushes are opaque black and white, the mask 8-bit grey. The split
  // keeps its memory for the next ellipse a marquee drag draws.
  thread_local SplitRows rows;
  return AddShape(*this, true, [&](CSelection& target, uint32_t brush, bool clear) {
    return DrawEllipse(target, brush, clear, x, y, w, h, rows);
  });
}

bool CSelection::AddPolygon(const platform::Point* point, int32_t count, int32_t mode) {
  if (!Pointer()) return false;
  // The caller's array may change while we draw; fewer than three points fill nothing.
  std::vector<platform::Point> points;
  if (point && count > 0) points.assign(point, point + count);
  return AddShape(*this, false, [&](CSelection& target, uint32_t brush, bool clear) -> const SplitRows* {
    if (clear) FillMask(target, 0);
    platform::FillPolygon(*target.Graphics(), brush, points.data(), int32_t(points.size()), mode);
    return nullptr;
  });
}

bool CSelection::AddLine(int32_t x, int32_t y, int32_t xy) {
  if (!Pointer()) return false;
  auto draw = [&](platform::GpGraphics& g, uint32_t brush) {
    if (xy != 1) platform::FillRectangle(g, brush, x, 0, 1, Height());
    if (xy != 0) platform::FillRectangle(g, brush, 0, y, Width(), 1);
  };
  RaiseBeforeSelectionChanged();
  const int32_t mode = SelectionMode();
  if (mode == SelectionCombineMode::New || UseDefaultSetting()) {
    FillMask(*this, 0);
    SetLeft(0);
    SetTop(0);
    draw(*Graphics(), SelectBrush());
  } else {
    ResetSelectionPosoition();
    if (mode == SelectionCombineMode::Add) {
      draw(*Graphics(), SelectBrush());
    } else if (mode == SelectionCombineMode::Subtract) {
      draw(*Graphics(), DeselectBrush());
    } else if (mode == SelectionCombineMode::Intersect) {
      CSelection shape;
      if (shape.CreateNewSelection(Width(), Height())) {
        shape.SetAntiAlias(AntiAlias());
        draw(*shape.Graphics(), shape.SelectBrush());
        CombineMask(shape, mode);
      }
    }
  }
  StoreUseDefaultSetting(*this, false);
  FinishChange(*this, true);
  return true;
}

void CSelection::SelectAll() {
  if (!Pointer()) return;
  RaiseBeforeSelectionChanged();
  SetLeft(0);
  SetTop(0);
  FillMask(*this, 255);
  StoreUseDefaultSetting(*this, false);
  FinishChange(*this, false);
}

void CSelection::InvertSelect() {
  if (!Pointer()) return;
  RaiseBeforeSelectionChanged();
  ResetSelectionPosoition();
  // Every mask byte complemented, as inverting the mask's rectangle does, in bands on
  // the pool; each row's selected runs are taken as it is written.
  uint8_t* bits = Pointer();
  const int32_t width = Width(), stride = Stride();
  std::atomic<bool> overHalf{false};
  const maskinvert::Forms invert = maskinvert::FormsAt(Simd::Active());
  maskruns::AssignRegionOfRowBands(region_, stride, Height(), [&](int32_t y0, int32_t y1, std::vector<platform::Rect>& rects) {
    // A byte of 128 or less before is one above 126 now.
    if (maskinvert::InvertRows(invert, bits, stride, width, y0, y1, rects) <= 128) overHalf.store(true, std::memory_order_relaxed);
  });
  // The check finds nothing to say where a byte is above 126; otherwise it runs, and
  // the region is built as UpdateSelectionRegion builds it when the check selects
  // everything.
  if (!overHalf.load()) CheckSeletion(true);
  if (UseDefaultSetting()) UpdateSelectionRegion();
  RaiseSelectionChanged();
}
