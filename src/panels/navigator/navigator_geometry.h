#pragma once
#include <array>
#include <cstdint>
#include <string>

// The navigator's arithmetic: the thumbnail's box, the visible-area outline in
// thumbnail pixels, the slider's scale over the zoom steps and the zoom texts.
namespace navigator {

// The box the thumbnail is fitted into.
constexpr int32_t kBoxWidth = 200, kBoxHeight = 140;

// Right- and bottom-exclusive rectangle in thumbnail pixels.
struct PanRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Contains(int32_t x, int32_t y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  bool operator==(const PanRect&) const = default;
};

// The view's visible part (image pixels) scaled to a thumbnail of w x h for an image of
// iw x ih; visibleWidth / visibleHeight are the scaled sizes used while dragging.
struct VisibleArea {
  PanRect Rect;
  int32_t VisibleWidth = 0, VisibleHeight = 0;
};
VisibleArea ScaleVisibleRect(int32_t w, int32_t h, int32_t iw, int32_t ih, int32_t left, int32_t top, int32_t right,
                             int32_t bottom);

// A rectangle of the given size whose left / top is asked for, kept inside w x h
// (left and top first, then right and bottom).
PanRect ClampedRect(int32_t left, int32_t top, int32_t visibleWidth, int32_t visibleHeight, int32_t w, int32_t h);
// The rectangle centred on a press at (x, y).
PanRect JumpRect(double x, double y, int32_t visibleWidth, int32_t visibleHeight, int32_t w, int32_t h);

// The four bands of the outline of a visible rectangle drawn with a pen 2 pixels wide
// from (left + 1, top + 1) to (right, bottom): top, bottom, left and right bands, each
// right- and bottom-exclusive. The pen straddles its path, so the ring lies on the
// rectangle's own outer two rows and columns.
std::array<PanRect, 4> OutlineBands(const PanRect& r);

// The slider (0 to 100, five units a zoom step, 50 = 100 %) and the zoom factor.
double SliderToZoom(int32_t value);
int32_t ZoomToSlider(double zoom);

// What Enter in the zoom text comes to.
enum class ZoomTextVerdict { NotANumber, Unchanged, TooSmall, TooLarge, Unreasonable, Apply };
struct ZoomTextResult {
  ZoomTextVerdict Verdict = ZoomTextVerdict::NotANumber;
  double Factor = 0;  // the factor to ask the view for (Apply)
};
ZoomTextResult JudgeZoomText(const std::string& text, double currentZoom, int32_t imageWidth, int32_t imageHeight);
// The refusal message of a verdict, or empty.
std::string ZoomTextMessage(ZoomTextVerdict verdict);

// The number at the start of a text ("150%" -> 150, "abc" -> 0).
double LeadingNumber(const std::string& text);
// zoom x 100 as a plain decimal of at most 15 significant digits and "%".
std::string ZoomPercentText(double zoom);
// floor(zoom x 100) and "%".
std::string ZoomFloorText(double zoom);
// One wheel notch over the zoom text: 1 up or down, held in 1 .. 2000.
std::string WheelZoomText(const std::string& text, bool up);

}  // namespace navigator
