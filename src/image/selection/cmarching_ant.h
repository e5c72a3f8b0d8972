#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "platform/dc.h"
#include "platform/region.h"
#include "platform/region_paint.h"

// The animated dashed outline of a selection on the document view. It keeps the
// selection's region, a copy scaled by the view's zoom and that copy's one-pixel
// outline, and eight two-colour pattern brushes; painting the outline with the next
// brush at every tick moves the dashes.
class CMarchingAnt {
 public:
  CMarchingAnt();  // brushes for the current MarchingAntStartPos setting
  ~CMarchingAnt();
  CMarchingAnt(const CMarchingAnt&) = delete;
  CMarchingAnt& operator=(const CMarchingAnt&) = delete;

  // The corner the stripes start from: 0 top left, 1 top right, 2 bottom left,
  // 3 bottom right. A changed value rebuilds the brushes.
  int32_t StartPosition() const { return startPosition_; }
  void SetStartPosition(int32_t v);
  double ScaleFactor() const { return scaleFactor_; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }

  // Clip, ant and scaled region become the rectangle (0, 0, width, height).
  void Init(int32_t width, int32_t height);
  // Takes the selection's region (image pixels); no region changes nothing.
  void SetMarchingAntRegion(std::optional<platform::Region> region);
  void Offset(int32_t offsetX, int32_t offSetY);
  // Stores the zoom (at least 0.001) and rebuilds the scaled region and its outline.
  void SetScaleFactor(double v);
  void Dispose();
  // Drops the regions (not the brushes or the clip region) and hides the outline.
  void Clear();
  void RotateBrush();
  void SetMouseRegion(std::optional<platform::Region> region);
  // The held ant region, unscaled; null when none is held.
  const platform::Region* GetMarchingAntRegion() const { return antRegion_ ? &*antRegion_ : nullptr; }
  // The pixels of the region with at least one diagonal neighbour outside it.
  static void GetOutlineRegion(const platform::Region& region, platform::Region& outline);
  // Paints one frame on the device context with the image at (offsetX, offSetY).
  void PaintToDC(platform::Dc& hdc, int32_t offsetX, int32_t offSetY, bool paintMouseRegion);
  // The region scaled (edges rounded outwards by half a pixel on the left and bottom)
  // and then moved.
  static std::optional<platform::Region> ZoomRegion(const platform::Region& srcRegion, double zoomX, double zoomY,
                                                    int32_t offsetX, int32_t offSetY);
  // True only when no ant region is held (an empty region is still held).
  bool IsEmptyRgn() const { return !antRegion_.has_value(); }

  // ---- Internal ----
  static void CreateAntBrushes(int32_t startPosition, std::array<platform::PatternBrush, 8>& brushes);
  const platform::PatternBrush& Brush(int32_t index) const { return brushes_[size_t(index & 7)]; }
  int32_t BrushIndex() const { return brushIndex_; }
  const platform::Region* ScaledOutline() const { return scaledOutline_ ? &*scaledOutline_ : nullptr; }

 private:
  void RebuildScaled();

  std::array<platform::PatternBrush, 8> brushes_{};
  bool haveBrushes_ = false;
  int32_t brushIndex_ = 0;
  double scaleFactor_ = 1.0;
  std::optional<platform::Region> clipRegion_;
  std::optional<platform::Region> antRegion_;
  std::optional<platform::Region> scaledRegion_;
  std::optional<platform::Region> scaledOutline_;
  std::optional<platform::Region> mouseRegion_;
  std::optional<platform::Region> mouseOutline_;
  bool visible_ = false;
  int32_t startPosition_ = 0;
};
