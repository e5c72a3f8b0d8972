// Rectangle, ellipse, single row and single column marquees with their fixed-size and
// fixed-ratio styles, drawn as an inverted outline snapped to the pixel grid.
#include <cmath>
#include <cstdlib>
#include <string>

#include <QTimer>

#include "base/pixel_math.h"
#include "platform/not_mode_drawing.h"
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/tools/selection_modes.h"
#include "view/tools/tool_choice.h"
#include "view/tools/tool_set.h"
#include "view/tools/tool_support.h"

namespace view::tools {
namespace {

// Within a family the three numbers mean free drag, fixed size and fixed ratio: 1, 2, 3 here and
// 7, 8, 9 for the ellipse. The values 4 to 6 between them are row, column and both.
bool RectFamily(int32_t sub) { return sub >= 1 && sub <= 3; }
bool EllipseFamily(int32_t sub) { return sub >= 7 && sub <= 9; }

// The four outline corners in GestureState carry the drag: ShapeOutline computes them, DrawOutline
// inverts them into the back buffer, and Commit turns them into image pixels at the release. Each
// outline drawn must be erased with the same corners, or wiped by a buffer rebuild, before the
// corners change.
class MarqueeTool : public PointerTool {
 public:
  void Press(Canvas& c, GestureState& g, int32_t x, int32_t y) override {
    StartBand(c, g, x, y);
    // In new mode the outline about to be replaced disappears during the drag.
    if (SelectionCombineMode(CurrentSelectionTool) == 0 && c.MarchingAnt && c.MarchingAnt->Visible()) {
      c.MarchingAnt->SetVisible(false);
      // Hiding the ants only changes a flag on them; the redraw brings the picture up to date
      // before the band is drawn over it.
      Redraw(c);
    }
    // Release and Cancel both undo this clip, so a new way out of the gesture has to do so too.
    ClipScreenToImage(c);
  }

  void Track(Canvas& c, GestureState& g, int32_t x, int32_t y) override {
    const int32_t sub = CurrentSelectionTool;
    Wait(g, 1);
    AutoScrollToPointer(c, x, y);
    // Asked after the auto-scroll, since that call may itself have moved the view.
    const bool scrolled = ScrolledSinceBand(c, g);
    // Inverting the old corners again erases them, so this must precede ShapeOutline, which
    // overwrites them. After a scroll the old outline no longer lies where the corners say, and
    // the rebuild below removes it instead.
    if (!scrolled) DrawOutline(c, g);
    ShapeOutline(c, g, sub, x, y);
    if (scrolled) {
      c.UpdateBufferImage();
      // Records the scroll the new outline is drawn at, so the next move compares against it and
      // can erase normally.
      NoteScroll(c, g);
    }
    DrawOutline(c, g);
    c.UpdateGraphics();
    if (ICanvasHost* host = c.Host()) {
      // The size is taken between converted corners, so it is in image pixels at any zoom; abs
      // covers drags to the left or upward.
      const int32_t w = std::abs(c.ScreenToImageX(g.OutlineLeft, true) - c.ScreenToImageX(g.OutlineRight, true));
      const int32_t h = std::abs(c.ScreenToImageY(g.OutlineTop, true) - c.ScreenToImageY(g.OutlineBottom, true));
      host->SetInfoLabel(ICanvasHost::InfoLabel::DimensionW, 0, "W:     " + std::to_string(w));
      host->SetInfoLabel(ICanvasHost::InfoLabel::DimensionH, 0, "H:     " + std::to_string(h));
    }
  }

  void Release(Canvas& c, GestureState& g, int32_t x, int32_t y) override {
    const int32_t sub = CurrentSelectionTool;
    CSelection* sel = c.Selection.get();
    // Both directions must be empty: a drag that is flat in just one of them still goes to Commit.
    const bool noExtent = g.OutlineLeft == g.OutlineRight && g.OutlineTop == g.OutlineBottom;
    const int32_t mode = SelectionCombineMode(sub);
    // A plain click in mode 0 or 3 drops the selection by going back to the default setting. Rows
    // and columns are in neither family, so a click still commits them.
    if (sel && noExtent && (RectFamily(sub) || EllipseFamily(sub)) && (mode == 0 || mode == 3)) {
      if (!sel->UseDefaultSetting()) sel->SetUseDefaultSetting(true);
    } else if (sel) {
      Commit(c, g, *sel, sub, x, y);
    }
    // Stands outside the branches so that the clip also ends when there is no selection object.
    UnclipScreen(c);
  }

  void Cancel(Canvas& c, GestureState&) override {
    c.MouseIsDown = false;
    UnclipScreen(c);
    // The outline comes back before the rebuild, so the buffer is the one before the press.
    ResumeAnts(c);
    Redraw(c);
  }

 private:
  static void Commit(Canvas& c, GestureState& g, CSelection& sel, int32_t sub, int32_t x, int32_t y) {
    int32_t x1 = c.ScreenToImageX(g.OutlineLeft, true), y1 = c.ScreenToImageY(g.OutlineTop, true);
    int32_t x2 = c.ScreenToImageX(g.OutlineRight, true), y2 = c.ScreenToImageY(g.OutlineBottom, true);
    // These three ignore the dragged corners and take the pixel under the release point. The last
    // argument of AddLine tells them apart: 0 for a column, 1 for a row, 2 for both.
    if (sub >= 4 && sub <= 6) {
      sel.SetSelectionMode(AppSettings::RowAndColCombineMode);
      sel.SetAntiAlias(false);
      const int32_t col = c.ScreenToImageX(c.SnapToPixelGridX(ContentX(c, x), false), true);
      const int32_t row = c.ScreenToImageY(c.SnapToPixelGridY(ContentY(c, y), false), true);
      if (sub == 5) sel.AddLine(col, 0, 0);
      else if (sub == 4) sel.AddLine(0, row, 1);
      else sel.AddLine(col, row, 2);
    } else if (EllipseFamily(sub)) {
      sel.SetSelectionMode(AppSettings::EllipseCombineMode);
      sel.SetFeatherRadius(AppSettings::EllipseFeatherRadius);
      sel.SetAntiAlias(AppSettings::EllipseAntiAlias);
      sel.AddEllipse(x1, y1, x2, y2);
    } else {
      sel.SetSelectionMode(AppSettings::RectCombineMode);
      sel.SetFeatherRadius(AppSettings::RectFeatherRadius);
      sel.SetAntiAlias(false);
      sel.AddRectangle(x1, y1, x2, y2);
    }
  }

  // The outline's corners for the pointer at view (x, y).
  static void ShapeOutline(const Canvas& c, GestureState& g, int32_t sub, int32_t x, int32_t y) {
    const CanvasGeometry& geo = c.Geometry();
    const double z = geo.ZoomFactor;
    // One image pixel as drawn, but never thinner than one view pixel: 4 at zoom 4, 1 at zoom
    // 0.25.
    const double s = z >= 1 ? z : 1;
    auto snapX = [&](double v) { return c.SnapToPixelGridX(v, false); };
    auto snapY = [&](double v) { return c.SnapToPixelGridY(v, false); };
    const int32_t px = ContentX(c, x), py = ContentY(c, y);
    // References into the gesture, so each assignment below changes the stored outline. In a free
    // drag x1 and y1 stay on the press side, hence x1 > x2 when dragging left; the sign tests
    // further down depend on that.
    int32_t& x1 = g.OutlineLeft;
    int32_t& y1 = g.OutlineTop;
    int32_t& x2 = g.OutlineRight;
    int32_t& y2 = g.OutlineBottom;
    double fixedW = 0, fixedH = 0;
    if (sub == 2) fixedW = AppSettings::FixedRectWidth, fixedH = AppSettings::FixedRectHeight;
    if (sub == 8) fixedW = AppSettings::FixedEllipseWidth, fixedH = AppSettings::FixedEllipseHeight;

    switch (sub) {
      case 1: case 3: case 7: case 9:
        x1 = snapX(g.AnchorX);
        y1 = snapY(g.AnchorY);
        x2 = snapX(px);
        y2 = snapY(py);
        // From the outer edge of the press pixel to the outer edge of the pointer pixel.
        if (x1 < x2) x2 = snapX(RoundHalfEven(x + geo.ScrollX - geo.PlacementX + z));
        else if (x2 < x1) x1 = snapX(RoundHalfEven(g.AnchorX + z));
        // At zoom 4 without scroll or placement, a press at 8 and a pointer at 20 give 8 to 24,
        // four whole pixels counting both ends. When both snap to the same line neither edge
        // moves, which keeps a click without extent for Release.
        if (y1 < y2) y2 = snapY(RoundHalfEven(y + geo.ScrollY - geo.PlacementY + z));
        else if (y2 < y1) y1 = snapY(RoundHalfEven(g.AnchorY + z));
        break;
      case 2: case 8:
        // A fixed size hangs from the pointer, not from the press point. The setting is in image
        // pixels, so a width of 100 at zoom 0.5 spans 50.
        x1 = snapX(px);
        y1 = snapY(py);
        x2 = RoundHalfEven(x1 + z * fixedW);
        y2 = RoundHalfEven(y1 + z * fixedH);
        break;
      case 4:
        // Both ends lie one zoomed pixel beyond the visible width, so the strip crosses the whole
        // view.
        x1 = snapX(RoundHalfEven(geo.ScrollX - z));
        x2 = snapX(RoundHalfEven(geo.VisibleWidth + z + geo.ScrollX));
        y1 = snapY(py);
        y2 = RoundHalfEven(y1 + s);
        break;
      case 5:
        x1 = snapX(px);
        x2 = RoundHalfEven(x1 + s);
        y1 = snapY(RoundHalfEven(geo.ScrollY - z));
        y2 = snapY(RoundHalfEven(geo.VisibleHeight + z + geo.ScrollY));
        break;
      case 6:
        // Just the crossing point is set; DrawOutline builds both strips from it and does not read
        // the other two corners.
        x1 = snapX(px);
        y1 = snapY(py);
        break;
      default:
        return;
    }

    if (sub == 3 || sub == 9) {
      // With a ratio of 2 to 3 and a height of 90, the width becomes 90 * 2 / 3 = 60, laid from
      // the anchor towards the pointer. An equal ratio takes the other branch and follows the
      // width.
      const double rw = sub == 3 ? AppSettings::FixedRatioRectWidth : AppSettings::FixedRatioEllipseWidth;
      const double rh = sub == 3 ? AppSettings::FixedRatioRectHeight : AppSettings::FixedRatioEllipseHeight;
      const int32_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
      // The longer side of the ratio follows the pointer.
      if (rw < rh) x2 = snapX(RoundHalfEven(g.AnchorX + sx * std::abs(y2 - y1) * rw / rh));
      else y2 = snapY(RoundHalfEven(g.AnchorY + sy * std::abs(x2 - x1) * rh / rw));
    }

    const int32_t shift = g.ShiftState;
    // The modifiers are compared as a whole, so a further key held with Shift switches the square
    // off. Fixed sizes and ratios have their own proportions and are left out.
    const bool square = (shift == kShift || shift == (kShift | kAlt)) && (sub == 1 || sub == 7);
    const bool centred = shift == kAlt || shift == (kShift | kAlt);
    if (square) {
      const int32_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
      // The shorter side wins: 60 by 40 becomes 40 by 40, with the press corner kept in place.
      // This comes before the mirroring below, which doubles both sides and so keeps the square.
      if (std::abs(x2 - x1) < std::abs(y2 - y1)) y2 = y1 + sy * std::abs(x2 - x1);
      else x2 = x1 + sx * std::abs(y2 - y1);
    }
    if (centred && (sub == 2 || sub == 8)) {
      // The pointer becomes the centre: a width of 100 at zoom 2 reaches 100 to either side. These
      // corners replace the ones hung from the pointer above.
      x1 = snapX(RoundHalfEven(x - fixedW / 2 * z + geo.ScrollX - geo.PlacementX));
      y1 = snapY(RoundHalfEven(y - fixedH / 2 * z + geo.ScrollY - geo.PlacementY));
      x2 = snapX(RoundHalfEven(x + fixedW / 2 * z + geo.ScrollX - geo.PlacementX));
      y2 = snapY(RoundHalfEven(y + fixedH / 2 * z + geo.ScrollY - geo.PlacementY));
    } else if (centred && (sub == 1 || sub == 3 || sub == 7 || sub == 9)) {
      // Mirrored about the press pixel's edge.
      const int32_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
      // The far corner stays and the near one crosses over: x1 = 100 and x2 = 140 become 60 and
      // 140, twice the width around 100.
      x1 = x1 - sx * std::abs(x2 - x1);
      y1 = y1 - sy * std::abs(y2 - y1);
    }
  }

  // Draws (or, drawn again, erases) the outline of the current corners.
  static void DrawOutline(Canvas& c, const GestureState& g) {
    platform::Dc& dc = c.BackBufferDC();
    const platform::Pen& pen = c.DashedPen();
    const int32_t sub = CurrentSelectionTool;
    if (EllipseFamily(sub)) {
      platform::InvertEllipse(dc, pen, g.OutlineLeft, g.OutlineTop, g.OutlineRight, g.OutlineBottom);
    } else if (sub == 6) {
      const CanvasGeometry& geo = c.Geometry();
      // Follows the same minimum of one view pixel as the strips in ShapeOutline.
      const int32_t s = RoundHalfEven(geo.ZoomFactor >= 1 ? geo.ZoomFactor : 1);
      const int32_t left = geo.PlacementX, top = geo.PlacementY;
      // The strips run one pixel past the visible image at both ends, which puts their short sides
      // outside it.
      platform::InvertRectangle(dc, pen, g.OutlineLeft, top - 1, g.OutlineLeft + s, top + geo.VisibleHeight + 1);
      platform::InvertRectangle(dc, pen, left - 1, g.OutlineTop, left + geo.VisibleWidth + 1, g.OutlineTop + s);
    } else {
      platform::InvertRectangle(dc, pen, g.OutlineLeft, g.OutlineTop, g.OutlineRight, g.OutlineBottom);
    }
  }
};

}  // namespace

std::unique_ptr<PointerTool> MakeMarqueeTool() { return std::make_unique<MarqueeTool>(); }

}  // namespace view::tools
