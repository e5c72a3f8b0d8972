#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTransform>

#include "platform/metafile/dib_image.h"
#include "platform/metafile/gdi_objects.h"
#include "platform/metafile/mapping.h"
#include "platform/metafile/surface.h"
#include "platform/region.h"

// The drawing state and calls that both metafile formats play: everything a record
// asks for in logical units is mapped to the device and drawn on the surface.
namespace platform::metafile {

namespace BkMode {
constexpr int32_t Transparent = 1, Opaque = 2;
}
namespace TextAlign {
constexpr uint32_t UpdateCp = 1, Right = 2, Center = 6, HorizontalMask = 6, Bottom = 8, Baseline = 24,
                   VerticalMask = 24;
}
namespace TextOption {
constexpr uint32_t Opaque = 2, Clipped = 4, GlyphIndex = 0x10, Pdy = 0x2000;
}

struct DcState {
  LogPen Pen;
  LogBrush Brush;
  LogFont Font;
  LogPalette Palette;
  COLORREF TextColor = 0x000000, BkColor = 0xFFFFFF;
  int32_t BkMode = BkMode::Opaque, Rop2 = Rop2::CopyPen, PolyFillMode = 1, StretchMode = 1;
  uint32_t TextAlign = 0;
  bool ClockwiseArcs = false;
  QPointF Position;  // logical
  Mapping Map;
  // Target device pixels; none for no clip. Shared between saved states.
  std::shared_ptr<const Region> Clip;
};

enum class ArcKind { Arc, ArcTo, Chord, Pie };

class GdiPlayer {
 public:
  // recordingToTarget: from the recording device's pixels to the target's (the frame
  // of an enhanced metafile placed on the destination; identity otherwise).
  GdiPlayer(Surface& surface, const QTransform& recordingToTarget);

  DcState& State() { return state_; }
  void SaveDc();
  void RestoreDc(int32_t which);
  // Clip and mapping changes must reach the surface.
  void ClipChanged();

  void MoveTo(QPointF p);
  void LineTo(QPointF p);
  void Polyline(const std::vector<QPointF>& points);
  void PolylineTo(const std::vector<QPointF>& points);
  void Polygons(const std::vector<std::vector<QPointF>>& polygons);
  void Polylines(const std::vector<std::vector<QPointF>>& lines);
  void PolyBezier(const std::vector<QPointF>& points, bool fromCurrent);
  void PolyDraw(const std::vector<QPointF>& points, const std::vector<uint8_t>& types);
  void Rectangle(QRectF box);
  void RoundRect(QRectF box, double cornerWidth, double cornerHeight);
  void Ellipse(QRectF box);
  void ArcShape(ArcKind kind, QRectF box, QPointF start, QPointF end);
  void AngleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees);
  void SetPixel(QPointF p, COLORREF color);

  // Text at a logical reference point; dx: advances in logical units (may be empty);
  // rect: the opaque or clipping rectangle of the options.
  void Text(QPointF reference, const QString& text, const std::vector<double>& dx, uint32_t options,
            const std::optional<QRectF>& rect, bool advancedGraphics = false);

  // Block transfers onto a logical rectangle. dib may be null for operations without
  // a source; (sx, sy, sw, sh) in the bitmap's pixels, top-left origin.
  void Blit(QRectF dest, const DecodedDib* dib, int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t rop);
  void AlphaBlend(QRectF dest, const DecodedDib& dib, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                  uint32_t blendFunction);

  // Clipping. Logical rectangles; regions in the recording device's pixels.
  void IntersectClip(QRectF r);
  void ExcludeClip(QRectF r);
  void SelectClip(const Region* region, int32_t mode);
  void OffsetClip(double dx, double dy);

  void FillRegion(const Region& region, const LogBrush& brush);
  void FrameRegion(const Region& region, const LogBrush& brush, double w, double h);
  void InvertRegion(const Region& region);
  void PaintRegion(const Region& region);

  // Paths.
  void BeginPath();
  void EndPath() { inPath_ = false; }
  void AbortPath();
  void CloseFigure();
  void StrokePath();
  void FillPath();
  void StrokeAndFillPath();
  void SelectClipPath(int32_t mode);

  // The recording device's pixels of a region made in them, on the target.
  Region ToTarget(const Region& recording) const;

 private:
  QTransform ToDevice() const;
  QPen DevicePen() const;
  QBrush DeviceBrush(const LogBrush& brush) const;
  PatternSource Pattern() const;
  Qt::FillRule FillRule() const;
  // A shape: filled and outlined when fill is set, else only outlined; in a path
  // bracket it is added to the path instead.
  void Draw(const QPainterPath& devicePath, bool fill);
  // The device box of a logical box; False when the mapping rotates or shears.
  bool DeviceBox(const QRectF& box, QRectF& out) const;
  void CombineClip(const Region& r, RegionCombine mode);

  Surface& surface_;
  QTransform outer_;
  DcState state_;
  std::vector<DcState> saved_;
  bool inPath_ = false;
  QPainterPath path_;  // device pixels
};

}  // namespace platform::metafile
