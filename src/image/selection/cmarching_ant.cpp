/*
 * Keeps the moving dashed outline of a selection and paints it. The unscaled region is the source:
 * a change to it or to the zoom rebuilds the scaled region and its one-pixel outline, so painting
 * merely fills a ready outline with a striped brush. Eight brushes hold the stripes at successive
 * steps, and calling RotateBrush between paints makes them march. The mouse region has an outline
 * of its own, which is not scaled here.
 */
#include "image/selection/cmarching_ant.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "settings/app_settings.h"

namespace {

// Nearest integer, halves to even, held inside the 32-bit range (a huge zoom must not
// wrap a far edge around to the other side).
int32_t RoundToEdge(double v) {
  // Written as negated tests so that NaN, which fails every comparison, is caught here and never
  // reaches the cast, where it would be undefined.
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return int32_t(std::nearbyint(v));
}

platform::Region Moved(const platform::Region& r, int32_t dx, int32_t dy) {
  platform::Region out(r);
  out.Offset(dx, dy);
  return out;
}

}  // namespace

CMarchingAnt::CMarchingAnt() {
  startPosition_ = AppSettings::MarchingAntStartPos;
  CreateAntBrushes(startPosition_, brushes_);
  haveBrushes_ = true;
}

CMarchingAnt::~CMarchingAnt() { Dispose(); }

void CMarchingAnt::CreateAntBrushes(int32_t startPosition, std::array<platform::PatternBrush, 8>& brushes) {
  // Diagonal stripes, four pixels on and four off, each row the previous one rotated
  // by a pixel; the direction of the diagonal follows the starting corner.
  static constexpr uint8_t kFalling[8] = {225, 195, 135, 15, 30, 60, 120, 240};
  static constexpr uint8_t kRising[8] = {240, 120, 60, 30, 15, 135, 195, 225};
  const uint8_t* p = (startPosition == 0 || startPosition == 3) ? kFalling : kRising;
  // Stepping the index forward moves the stripes down from a top corner, up from a
  // bottom one.
  const bool fromTop = startPosition == 0 || startPosition == 1;
  for (int32_t s = 0; s < 8; ++s) {
    platform::PatternBrush frame;
    for (int32_t j = 0; j < 8; ++j) frame.Rows[j] = p[(s + j) % 8];
    // From a top corner the frames are stored backwards: slot 1 gets s = 7, whose row 1 is the
    // table's row 0, so the stripes have moved down by one. Step 0 is kept apart because 8 - 0
    // would fall outside the array.
    brushes[size_t(s == 0 || !fromTop ? s : 8 - s)] = frame;
  }
}

void CMarchingAnt::SetStartPosition(int32_t v) {
  // The second test matters after Dispose, which drops the brushes but leaves the position as it
  // was; the same value then has to build them again.
  if (v == startPosition_ && haveBrushes_) return;
  CreateAntBrushes(v, brushes_);
  haveBrushes_ = true;
  startPosition_ = v;
}

// Sets the limits that SetMarchingAntRegion later cuts its regions to, and selects the whole area
// to begin with.
void CMarchingAnt::Init(int32_t width, int32_t height) {
  const platform::Region all(platform::Rect{0, 0, width, height});
  clipRegion_ = all;
  antRegion_ = all;
  scaledRegion_ = all;
  scaledOutline_.emplace();
  GetOutlineRegion(*scaledRegion_, *scaledOutline_);
}

// Scales from the unscaled region each time, so rounding does not pile up over repeated zooming.
// With no region, both scaled parts stay empty and nothing is painted for them.
void CMarchingAnt::RebuildScaled() {
  scaledRegion_.reset();
  scaledOutline_.reset();
  if (!antRegion_) return;
  scaledRegion_ = ZoomRegion(*antRegion_, scaleFactor_, scaleFactor_, 0, 0);
  if (!scaledRegion_) return;
  scaledOutline_.emplace();
  GetOutlineRegion(*scaledRegion_, *scaledOutline_);
}

void CMarchingAnt::SetMarchingAntRegion(std::optional<platform::Region> region) {
  // No region means no change here, whereas SetMouseRegion takes it as a request to clear.
  if (!region) return;
  antRegion_ = std::move(region);
  if (clipRegion_) antRegion_->Combine(*antRegion_, *clipRegion_, platform::RegionCombine::And);
  RebuildScaled();
}

// The distance is in unscaled pixels. The moved region is not cut to the clip region again.
void CMarchingAnt::Offset(int32_t offsetX, int32_t offSetY) {
  if (!antRegion_) return;
  antRegion_->Offset(offsetX, offSetY);
  RebuildScaled();
}

void CMarchingAnt::SetScaleFactor(double v) {
  scaleFactor_ = v >= 0.001 ? v : 0.001;  // NaN too
  RebuildScaled();
}

// Goes further than Clear: the clip region and the brushes go too, so PaintToDC draws nothing
// until SetStartPosition makes new brushes.
void CMarchingAnt::Dispose() {
  antRegion_.reset();
  scaledRegion_.reset();
  clipRegion_.reset();
  mouseRegion_.reset();
  scaledOutline_.reset();
  mouseOutline_.reset();
  brushes_ = {};
  haveBrushes_ = false;
}

// Keeps the clip region and brushes for the next selection, but switches painting off through
// visible_.
void CMarchingAnt::Clear() {
  antRegion_.reset();
  scaledRegion_.reset();
  mouseRegion_.reset();
  scaledOutline_.reset();
  mouseOutline_.reset();
  visible_ = false;
}

void CMarchingAnt::RotateBrush() { brushIndex_ = (brushIndex_ + 1) % 8; }

void CMarchingAnt::SetMouseRegion(std::optional<platform::Region> region) {
  mouseRegion_.reset();
  mouseOutline_.reset();
  if (!region) return;
  mouseRegion_ = std::move(region);
  mouseOutline_.emplace();
  GetOutlineRegion(*mouseRegion_, *mouseOutline_);
}

// Collects the region's pixels that have a diagonal neighbour outside it, by comparing the region
// with copies shifted by one pixel. A 3 x 3 square yields its 8 border pixels and leaves out the
// centre. The outline must be a different object from the region, which is still read after the
// outline is first written.
void CMarchingAnt::GetOutlineRegion(const platform::Region& region, platform::Region& outline) {
  using platform::RegionCombine;
  const platform::Region a = Moved(region, 1, 1), b = Moved(region, -1, 1);
  platform::Region part;
  outline.Combine(region, a, RegionCombine::Diff);  // up-left neighbour outside
  part.Combine(a, region, RegionCombine::Diff);     // down-right, once moved back
  part.Offset(-1, -1);
  outline.Combine(outline, part, RegionCombine::Or);
  part.Combine(region, b, RegionCombine::Diff);  // up-right
  outline.Combine(outline, part, RegionCombine::Or);
  part.Combine(b, region, RegionCombine::Diff);  // down-left, once moved back
  part.Offset(1, -1);
  outline.Combine(outline, part, RegionCombine::Or);
}

std::optional<platform::Region> CMarchingAnt::ZoomRegion(const platform::Region& srcRegion, double zoomX,
                                                         double zoomY, int32_t offsetX, int32_t offSetY) {
  std::vector<platform::Rect> rects = srcRegion.Rects();
  // Scaled rectangles may overlap or collapse; building the region sorts that out.
  for (platform::Rect& r : rects) {
    // The half pixels push the left edge outwards and the bottom edge down. At zoom 1.5 the
    // rectangle 1, 1, 3, 3 becomes 1, 2, 4, 5, as the ties 1.5 and 4.5 go to the even 2 and 4.
    r = {RoundToEdge(r.Left * zoomX - 0.5), RoundToEdge(r.Top * zoomY), RoundToEdge(r.Right * zoomX),
         RoundToEdge(r.Bottom * zoomY + 0.5)};
  }
  platform::Region out = platform::Region::FromRects(rects);
  // Applied after scaling, so the offset is in zoomed pixels.
  out.Offset(offsetX, offSetY);
  return out;
}

void CMarchingAnt::PaintToDC(platform::Dc& hdc, int32_t offsetX, int32_t offSetY, bool paintMouseRegion) {
  if (!visible_) return;
  const std::optional<platform::Region>& outline = paintMouseRegion ? mouseOutline_ : scaledOutline_;
  if (!outline || !haveBrushes_) return;
  // The brushes hold only a bit pattern; the two colours come from the device context, which gets
  // its own back afterwards.
  const COLORREF oldBk = hdc.SetBkColor(AppSettings::MarchingAntColorOne);
  const COLORREF oldText = hdc.SetTextColor(AppSettings::MarchingAntColorTwo);
  // The offset goes to a copy, so the stored outline stays in place for the next paint.
  platform::FillRgn(hdc, Moved(*outline, offsetX, offSetY), brushes_[size_t(brushIndex_)]);
  hdc.SetTextColor(oldText);
  hdc.SetBkColor(oldBk);
}
