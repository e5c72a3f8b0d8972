/*
 * Routes pointer and key events to one of the tool objects the dispatcher owns, chosen afresh at
 * each event from the canvas's working mode and, in mode 3, from CurrentSelectionTool. MouseDown
 * records the press in the shared GestureState, which the later move, release and key handlers and
 * the tools themselves read. The canvas's MouseIsDown flag marks a running drag, while a non-zero
 * PolygonPointCount marks an open polygon that outlives single clicks. Alt reverses the zoom
 * direction for as long as it is held, and the pointer picture follows moves made with the button
 * up.
 */
#include "view/tools/tool_dispatch.h"

#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/surface_widget.h"
#include "view/tools/path_input.h"
#include "view/tools/selection_modes.h"
#include "view/tools/tool_choice.h"
#include "view/tools/tool_cursors.h"
#include "view/tools/tool_set.h"
#include "view/tools/tool_support.h"

namespace view::tools {
namespace {

// Working modes.
constexpr int32_t kHand = 2, kSelect = 3, kOutlineDrag = 4, kZoomIn = 12, kZoomOut = 13;
constexpr int32_t kPolygon = 11, kLasso = 12;

bool Marquee(int32_t sub) { return sub >= 1 && sub <= 9; }
// Leaves out the row and column sub-tools 4 to 6, so KeyDown does not retrack those when a
// modifier changes.
bool ShapedMarquee(int32_t sub) { return (sub >= 1 && sub <= 3) || (sub >= 7 && sub <= 9); }
bool ZoomMode(int32_t mode) { return mode == kZoomIn || mode == kZoomOut; }

// The tool letters of the view and the tool each picks in the tool box.
int32_t ToolOfLetter(int32_t key) {
  // The letters arrive as upper-case key codes; the result is the index passed to
  // ToolButton_Click, and -1 means the key picks no tool.
  switch (key) {
    case 'M': return 0;
    case 'Q': return 1;
    case 'A': return 2;
    case 'L': return 3;
    case 'W': return 5;
    case 'V': return 6;
    case 'H': return 11;
    default: return -1;
  }
}

}  // namespace

ToolDispatch::ToolDispatch()
    : marquee_(MakeMarqueeTool()),
      outlineDrag_(MakeOutlineDragTool()),
      polygon_(MakePolygonTool()),
      lasso_(MakeLassoTool()),
      wand_(MakeMagicWandTool()),
      hand_(MakeHandTool()),
      picker_(MakeColorPickerTool()),
      gradient_(MakeGradientTool()),
      zoomIn_(MakeZoomInTool()),
      zoomOut_(MakeZoomOutTool()),
      bucket_(MakePaintBucketTool()),
      redEye_(MakeRedEyeTool()),
      eraser_(MakeEraserTool()) {}

ToolDispatch::~ToolDispatch() = default;

// The result is a borrowed pointer that the dispatcher keeps owning. Null is an ordinary answer,
// for example for sub-tool 10 in mode 3, so callers test it before use.
PointerTool* ToolDispatch::ToolFor(int32_t mode, int32_t sub) const {
  switch (mode) {
    case kHand: return hand_.get();
    case kSelect:
      if (Marquee(sub)) return marquee_.get();
      if (sub == kPolygon) return polygon_.get();
      if (sub == kLasso) return lasso_.get();
      if (sub == 13) return wand_.get();
      return nullptr;
    case kOutlineDrag: return outlineDrag_.get();
    case 7: return picker_.get();
    case 10: return redEye_.get();
    case 11: return gradient_.get();
    case kZoomIn: return zoomIn_.get();
    case kZoomOut: return zoomOut_.get();
    case 14: return bucket_.get();
    case kEraserWorkingMode: return eraser_.get();
    default: return nullptr;
  }
}

// Reads the press position from state_, so MouseDown must have stored it first. The bounds are
// checked before IsPtInSelection is asked, and an open polygon takes precedence, so a click inside
// an existing selection still goes to the polygon tool.
bool ToolDispatch::StartsOutlineDrag(const Canvas& c) const {
  const GestureState& g = state_;
  return c.Selection && g.PressImageX >= 0 && g.PressImageX < c.CanvasWidth() && g.PressImageY >= 0 &&
         g.PressImageY < c.CanvasHeight() && g.PolygonPointCount == 0 && CurrentCombineMode == 0 &&
         !c.Selection->UseDefaultSetting() && c.Selection->IsPtInSelection(g.PressImageX, g.PressImageY, 127);
}

void ToolDispatch::MouseDown(Canvas& c, int32_t button, int32_t, int32_t x, int32_t y) {
  if (button != 1) return;
  GestureState& g = state_;
  c.MouseIsDown = true;
  g.PointerX = x;
  g.PointerY = y;
  // The pressed image pixel is fixed here at the zoom and scroll of the press; the zoom-out tool
  // later centres on it.
  g.PressImageX = c.ScreenToImageX(x, false);
  g.PressImageY = c.ScreenToImageY(y, false);
  // The anchor starts in view coordinates. Tools that drag a band replace it with content
  // coordinates in their own Press.
  g.AnchorX = x;
  g.AnchorY = y;
  const int32_t mode = c.WorkingMode();
  // Kept because Alt can change the working mode before the button comes up; MouseUp compares
  // against it.
  g.PressWorkingMode = mode;
  if (mode == kSelect && StartsOutlineDrag(c)) {
    // Later events look the tool up again, so they reach the outline drag only while the working
    // mode reads 4.
    outlineDrag_->Press(c, g, x, y);
    return;
  }
  if (PointerTool* t = ToolFor(mode, CurrentSelectionTool)) t->Press(c, g, x, y);
}

void ToolDispatch::MouseMove(Canvas& c, int32_t, int32_t, int32_t x, int32_t y) {
  GestureState& g = state_;
  g.PointerX = x;
  g.PointerY = y;
  c.DrawRulerPointerMarks(x, y);
  c.ShowPixelInfo(x, y);
  // During a drag the pointer keeps the picture it had at the press.
  if (!c.MouseIsDown) UpdateToolCursor(c, x, y);
  const int32_t mode = c.WorkingMode(), sub = CurrentSelectionTool;
  // An open polygon follows the pointer with the button up as well, so this test stands before the
  // MouseIsDown check.
  if (mode == kSelect && sub == kPolygon && g.PolygonPointCount > 0) {
    polygon_->Track(c, g, x, y);
    return;
  }
  if (!c.MouseIsDown) return;
  // The polygon's band runs only while a polygon is open (above).
  if (mode == kSelect && sub == kPolygon) return;
  if (PointerTool* t = ToolFor(mode, sub)) t->Track(c, g, x, y);
}

void ToolDispatch::MouseUp(Canvas& c, int32_t button, int32_t, int32_t x, int32_t y) {
  // A release without a recorded left press is ignored, which keeps a tool's Release from running
  // without its Press.
  if (button != 1 || !c.MouseIsDown) return;
  GestureState& g = state_;
  c.MouseIsDown = false;
  int32_t mode = c.WorkingMode();
  const int32_t sub = CurrentSelectionTool;
  if (mode == kSelect && sub == kPolygon && g.PolygonPointCount > 0) return;  // the polygon stays open
  // Alt may have turned the zoom round since the press: the press's direction ends it.
  if (ZoomMode(mode) && ZoomMode(g.PressWorkingMode)) mode = g.PressWorkingMode;
  if (PointerTool* t = ToolFor(mode, sub)) t->Release(c, g, x, y);
}

void ToolDispatch::DblClick(Canvas& c) {
  if (c.WorkingMode() == kSelect && CurrentSelectionTool == kPolygon && state_.PolygonPointCount > 0)
    ClosePolygon(c, state_);
}

void ToolDispatch::MoveAfterAltSwitch(Canvas& c) {
  // The cursor follows the new direction at once; a running zoom drag is left alone.
  if (c.MouseIsDown) return;
  MouseMove(c, 0, 0, 0, 0);
}

void ToolDispatch::SwitchZoomDirection(Canvas& c) {
  const int32_t mode = c.WorkingMode();
  if (!ZoomMode(mode)) return;
  // The host is told the new direction as 1 for out and 0 for in, so its own control can follow
  // the mode.
  const int32_t next = mode == kZoomIn ? kZoomOut : kZoomIn;
  c.SetWorkingMode(next);
  if (ICanvasHost* host = c.Host()) host->ZoomMode_Click(next == kZoomOut ? 1 : 0);
}

void ToolDispatch::KeyDown(Canvas& c, int32_t key, int32_t shift) {
  GestureState& g = state_;
  const int32_t letterTool = ToolOfLetter(key);
  // Tool letters work only without modifiers and between gestures, so a key cannot change the tool
  // under a running drag or an open polygon.
  if (letterTool >= 0 && shift == 0 && !c.MouseIsDown && g.PolygonPointCount == 0) {
    if (ICanvasHost* host = c.Host()) host->ToolButton_Click(letterTool);
  }
  // Delete is the main window's: it clears once, from its key preview.
  if (key == kKeyAlt && ZoomMode(c.WorkingMode()) && !g.AltToggled) {
    // AltToggled lets only the first of a held key's repeats switch. Starting at 12, Alt down
    // gives 13, the repeats change nothing, and Alt up gives 12 again.
    SwitchZoomDirection(c);
    g.AltToggled = true;
    MoveAfterAltSwitch(c);
  }
  if (c.WorkingMode() != kSelect) return;
  const int32_t sub = CurrentSelectionTool;
  if (c.MouseIsDown && ShapedMarquee(sub)) {
    // Comparing with the stored modifiers skips key repeats. Key events carry no position, so the
    // band is retracked at the last pointer position.
    if (shift != g.ShiftState) {
      g.ShiftState = shift;
      marquee_->Track(c, g, g.PointerX, g.PointerY);
    }
    return;
  }
  if (sub == kPolygon) polygon_->KeyDown(c, g, key, shift);
  else if (sub == kLasso) lasso_->KeyDown(c, g, key, shift);
}

void ToolDispatch::KeyUp(Canvas& c, int32_t key, int32_t shift) {
  GestureState& g = state_;
  if (ICanvasHost* host = c.Host()) host->Form_KeyUp(key, shift);
  // The release of any key clears the flag, so the next Alt press can switch again.
  g.AltToggled = false;
  if (key == kKeyAlt && ZoomMode(c.WorkingMode())) {
    SwitchZoomDirection(c);
    MoveAfterAltSwitch(c);
  }
  if (c.WorkingMode() != kSelect) return;
  const int32_t sub = CurrentSelectionTool;
  if (Marquee(sub)) {
    g.ShiftState = shift;
    if (c.MouseIsDown) {
      marquee_->Track(c, g, g.PointerX, g.PointerY);
      // Esc acts on its release and only while the button is down; the band is tracked once more
      // before it is cancelled.
      if (key == kKeyEsc) marquee_->Cancel(c, g);
    }
  } else if (sub == kPolygon) {
    polygon_->KeyUp(c, g, key, shift);
  } else if (sub == kLasso) {
    lasso_->KeyUp(c, g, key, shift);
  }
}

bool ToolDispatch::PointerOnSelection(const Canvas& c, int32_t x, int32_t y) const {
  if (!c.Selection || c.Selection->UseDefaultSetting()) return false;
  const int32_t ix = c.ScreenToImageX(x, false), iy = c.ScreenToImageY(y, false);
  // Points off the canvas are rejected before the selection is asked about them.
  if (ix < 0 || iy < 0 || ix >= c.CanvasWidth() || iy >= c.CanvasHeight()) return false;
  if (!c.Selection->IsPtInSelection(ix, iy, 127)) return false;
  const int32_t sub = CurrentSelectionTool;
  // With a polygon or lasso under way a click adds to it, so the pointer must not promise a move.
  if ((sub == kPolygon || sub == kLasso) && state_.PolygonPointCount > 0) return false;
  return SelectionCombineMode(sub) == 0;
}

void ToolDispatch::UpdateToolCursor(Canvas& c, int32_t x, int32_t y) {
  const int32_t mode = c.WorkingMode();
  std::string name;
  if (mode == kSelect) {
    const int32_t sub = CurrentSelectionTool;
    name = PointerOnSelection(c, x, y) ? "MoveSelection" : SelectionCursorName(sub, SelectionCombineMode(sub));
  } else if (mode == kOutlineDrag) {
    // This mode has a fixed picture, so the drag tool's CursorName is not asked.
    name = "MoveSelectionDown";
  } else if (PointerTool* t = ToolFor(mode, 0)) {
    name = t->CursorName(c, state_, x, y);
  }
  // An empty name leaves the pointer as it is, and an unchanged one saves setting the same cursor
  // on every move.
  if (name.empty() || name == state_.CurrentCursorName) return;
  ApplyCursor(c.PicCanvas(), name);
  state_.CurrentCursorName = name;
}

}  // namespace view::tools
