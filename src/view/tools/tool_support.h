#pragma once
#include <cstdint>

#include "platform/geometry.h"
#include "view/tools/gesture_state.h"

class Canvas;

// What the pointer tools share: coordinate steps, the rubber-band protocol, the
// outline animation's pause and the screen clip.
namespace view::tools {

// Virtual-key codes and modifier bits of the view's key handlers.
constexpr int32_t kKeyBackspace = 8, kKeyEnter = 13, kKeyAlt = 18, kKeyEsc = 27, kKeyDelete = 46;
constexpr int32_t kShift = 1, kCtrl = 2, kAlt = 4;

// The view point (x, y) in content coordinates, rounded to the nearest.
int32_t ContentX(const Canvas& c, double x);
int32_t ContentY(const Canvas& c, double y);
// A content point back in view coordinates, rounded to the nearest.
int32_t ViewX(const Canvas& c, double contentX);
int32_t ViewY(const Canvas& c, double contentY);

// The part of the view the image covers (right and bottom exclusive).
platform::Rect VisibleImageRect(const Canvas& c);

// Stops the outline animation, remembering whether it ran.
void PauseAnts(Canvas& c);
// The animation runs again as it did when paused, and the outline shows exactly then.
void ResumeAnts(Canvas& c);

// The screen shows only the image while a gesture draws over it.
void ClipScreenToImage(Canvas& c);
void UnclipScreen(Canvas& c);

// Whether the view scrolled since the band was last drawn; NoteScroll records the
// offsets of the drawing now made.
bool ScrolledSinceBand(const Canvas& c, const GestureState& g);
void NoteScroll(const Canvas& c, GestureState& g);
// Scrolls by the pointer's overshoot beyond the displayed image.
void AutoScrollToPointer(Canvas& c, int32_t x, int32_t y);

// The press of a line or rectangle dragged from the press point: the outline animation
// paused, the band empty and anchored at the press in content coordinates, the first
// move rebuilding the back buffer. BeginBand also clips the screen to the image.
void StartBand(Canvas& c, GestureState& g, int32_t x, int32_t y);
void BeginBand(Canvas& c, GestureState& g, int32_t x, int32_t y);
// One move of that band: the view scrolls by the overshoot, the band drawn before goes
// (a scroll rebuilds the buffer instead), the band runs from the press to (x, y) in view
// coordinates (the outline fields) and `draw` puts it down inverted; then it shows.
void TrackBand(Canvas& c, GestureState& g, int32_t x, int32_t y, void (*draw)(Canvas&, const GestureState&));

// The back buffer rebuilt and shown.
void Redraw(Canvas& c);
// The back buffer shown and painted at once (animation frames).
void ShowNow(Canvas& c);
void Wait(const GestureState& g, int32_t ms);

// The opacity byte of a percentage.
uint8_t OpacityByte(int32_t percent);

// The ruler pointer markers forgotten and the rulers redrawn, as after a gesture that
// moved or zoomed the view.
void RedrawRulers(Canvas& c);

}  // namespace view::tools
