/*
 * Converts between view and content coordinates and runs the rubber band that dragging tools
 * share. A gesture starts with StartBand or BeginBand, which pause the outline animation and
 * anchor the band in content coordinates; each move then goes through TrackBand, and ResumeAnts
 * restores the animation at the end. The scroll offsets of the last drawing, kept in GestureState,
 * decide whether the old band is inverted away or the buffer rebuilt.
 */
#include "view/tools/tool_support.h"

#include <QThread>
#include <QTimer>

#include "base/pixel_math.h"
#include "view/canvas.h"
#include "view/surface_widget.h"

namespace view::tools {

int32_t ContentX(const Canvas& c, double x) {
  const CanvasGeometry& g = c.Geometry();
  // With scroll 100 and placement 20, view x 50 becomes content 130, and ViewX turns 130 back into
  // 50.
  return RoundHalfEven(x + g.ScrollX - g.PlacementX);
}
int32_t ContentY(const Canvas& c, double y) {
  const CanvasGeometry& g = c.Geometry();
  return RoundHalfEven(y + g.ScrollY - g.PlacementY);
}
int32_t ViewX(const Canvas& c, double contentX) {
  const CanvasGeometry& g = c.Geometry();
  return RoundHalfEven(contentX - g.ScrollX + g.PlacementX);
}
int32_t ViewY(const Canvas& c, double contentY) {
  const CanvasGeometry& g = c.Geometry();
  return RoundHalfEven(contentY - g.ScrollY + g.PlacementY);
}

platform::Rect VisibleImageRect(const Canvas& c) {
  const CanvasGeometry& g = c.Geometry();
  return {g.PlacementX, g.PlacementY, g.PlacementX + g.VisibleWidth, g.PlacementY + g.VisibleHeight};
}

void PauseAnts(Canvas& c) {
  // Pauses do not nest: a second one before ResumeAnts would find the timer stopped and record
  // "False".
  c.TimAntTag = c.TimAnt()->isActive() ? "True" : "False";
  c.TimAnt()->stop();
}

void ResumeAnts(Canvas& c) {
  const bool ran = c.TimAntTag == "True";
  if (ran) c.TimAnt()->start();
  else c.TimAnt()->stop();
  if (c.MarchingAnt) c.MarchingAnt->SetVisible(ran);
}

void ClipScreenToImage(Canvas& c) { c.SetScreenClip(platform::Region(VisibleImageRect(c))); }
void UnclipScreen(Canvas& c) { c.SetScreenClip(std::nullopt); }

bool ScrolledSinceBand(const Canvas& c, const GestureState& s) {
  const CanvasGeometry& g = c.Geometry();
  return g.ScrollX != s.LastScrollX || g.ScrollY != s.LastScrollY;
}

void NoteScroll(const Canvas& c, GestureState& s) {
  s.LastScrollX = c.Geometry().ScrollX;
  s.LastScrollY = c.Geometry().ScrollY;
}

void AutoScrollToPointer(Canvas& c, int32_t x, int32_t y) {
  CanvasGeometry& g = c.EditGeometry();
  const int32_t l = g.PlacementX, t = g.PlacementY, w = g.VisibleWidth, h = g.VisibleHeight;
  // With the image placed at 20 and 400 wide, a pointer at 430 scrolls by 10 and one at 5 scrolls
  // back by 15; the clamp then bounds the result.
  if (x > l + w) g.ScrollX += x - l - w;
  else if (x < l) g.ScrollX -= l - x;
  if (y > t + h) g.ScrollY += y - t - h;
  else if (y < t) g.ScrollY -= t - y;
  c.ClampScrollPosition();
}

void StartBand(Canvas& c, GestureState& g, int32_t x, int32_t y) {
  PauseAnts(c);
  // Offsets no real scroll has make the first TrackBand see a scroll, so it rebuilds the buffer
  // instead of erasing a band not yet drawn.
  g.LastScrollX = -1000000;
  g.LastScrollY = -100000;
  g.OutlineLeft = g.OutlineTop = g.OutlineRight = g.OutlineBottom = 0;
  g.AnchorX = ContentX(c, x);
  g.AnchorY = ContentY(c, y);
}

void BeginBand(Canvas& c, GestureState& g, int32_t x, int32_t y) {
  StartBand(c, g, x, y);
  ClipScreenToImage(c);
}

void TrackBand(Canvas& c, GestureState& g, int32_t x, int32_t y, void (*draw)(Canvas&, const GestureState&)) {
  AutoScrollToPointer(c, x, y);
  const bool scrolled = ScrolledSinceBand(c, g);
  // Inverting twice restores the pixels, so this must run while the outline fields still hold the
  // previous band.
  if (!scrolled) draw(c, g);
  g.OutlineLeft = ViewX(c, g.AnchorX);
  g.OutlineTop = ViewY(c, g.AnchorY);
  g.OutlineRight = x;
  g.OutlineBottom = y;
  if (scrolled) {
    c.UpdateBufferImage();
    NoteScroll(c, g);
  }
  draw(c, g);
  c.UpdateGraphics();
}

void Redraw(Canvas& c) {
  c.UpdateBufferImage();
  c.UpdateGraphics();
}

void ShowNow(Canvas& c) {
  c.UpdateGraphics();
  // repaint paints at once, whereas a posted update would wait for the event loop, which Wait
  // blocks between frames.
  c.PicCanvas()->repaint();
}

void Wait(const GestureState& g, int32_t ms) {
  if (g.Sleep) g.Sleep(ms);
  else QThread::msleep(unsigned(ms));
}

// Dividing by 100.0 keeps the fraction until the clamp; 20 percent gives 51 and 100 gives 255.
uint8_t OpacityByte(int32_t percent) { return ClampToByte(percent * 255 / 100.0); }

void RedrawRulers(Canvas& c) {
  c.EraseRulerPointerMarks();
  c.DrawRulers(true, true);
}

}  // namespace view::tools
