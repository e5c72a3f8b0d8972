// Crystallize, stained glass and pointillize: each run makes a fresh cellular noise and
// hands the image to one of its painters between the events.
#include "filters/filter_captions.h"
#include "filters/filter_frame.h"
#include "filters/pixelate/cellular.h"
#include "image/cimage.h"
#include "platform/clock.h"

namespace {

// The Cellular lives only inside the callback, so no tables or noise carry over from one run to
// the next. The callback reports true whatever the painter did.
template <class Paint>
bool RunCellFilter(CImage& img, const char* caption, Paint&& paint) {
  return RunFilter(img, caption, [&] {
    Cellular cell;
    paint(cell);
    return true;
  });
}

}  // namespace

// The tick count is read when the callback runs and is the one argument here that changes between
// runs with the same cell size.
bool CImage::Crystalize(int32_t cellSize) {
  return RunCellFilter(*this, FilterCaption("Crystalize", CaptionAt::Operation),
                       [&](Cellular& cell) { cell.PaintCrystalize(*this, cellSize, platform::Clock::TickCount()); });
}

bool CImage::StainedGlass(int32_t cellSize, double edgeThickNess, double randomNess, int32_t angle, bool fadeEdge,
                          int32_t gridType, COLORREF backColor) {
  return RunCellFilter(*this, FilterCaption("Crystallize", CaptionAt::Operation), [&](Cellular& cell) {
    cell.PaintStainedGlass(*this, cellSize, edgeThickNess, randomNess, angle, fadeEdge, gridType, backColor);
  });
}

// Same frame and argument order as StainedGlass, except that fuzzyNess stands where randomNess
// does there; swapping two of the doubles would still compile.
bool CImage::Pointillize(int32_t cellSize, double edgeThickNess, double fuzzyNess, int32_t angle, bool fadeEdge,
                         int32_t gridType, COLORREF backColor) {
  return RunCellFilter(*this, FilterCaption("Pointillize", CaptionAt::Operation), [&](Cellular& cell) {
    cell.PaintPointillize(*this, cellSize, edgeThickNess, fuzzyNess, angle, fadeEdge, gridType, backColor);
  });
}
