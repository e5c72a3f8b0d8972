#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <QFont>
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

namespace Layout {
constexpr uint32_t RightToLeft = 1, BitmapOrientationPreserved = 8;
}

// A logical destination rectangle on whole device pixels (negative extents mirror).
struct DeviceBlock {
  int32_t X = 0, Y = 0, W = 0, H = 0;
};

struct DcState {
  LogPen Pen;
  LogBrush Brush;
  LogFont Font;
  LogPalette Palette;
  COLORREF TextColor = 0x000000, BkColor = 0xFFFFFF;
  int32_t BkMode = BkMode::Opaque, Rop2 = Rop2::CopyPen, PolyFillMode = 1, StretchMode = 1;
  uint32_t TextAlign = 0;
  uint32_t Layout = 0;
  // Logical units added after each character, and spread over the break characters.
  int32_t CharExtra = 0, BreakExtra = 0, BreakCount = 0;
  bool ClockwiseArcs = false;
  double MiterLimit = 10;  // miter length over line width
  QPointF BrushOrigin;     // recording device pixels: where pattern tiles start
  QPointF Position;  // logical
  Mapping Map;
  // Target device pixels; none for no clip. Shared between saved states.
  std::shared_ptr<const Region> Clip;
  // The meta region, intersected with the clip; none for no bound.
  std::shared_ptr<const Region> MetaClip;
};

enum class ArcKind { Arc, ArcTo, Chord, Pie };

class GdiPlayer {
 public:
  // recordingToTarget: from the recording device's pixels to the target's (the frame
  // of an enhanced metafile placed on the destination; identity otherwise).
  GdiPlayer(Surface& surface, const QTransform& recordingToTarget);

  // A colour as a record gives it: an index into the selected palette where it names
  // one (high byte 1), else red, green and blue.
  COLORREF RecordColor(uint32_t value) const;
  DcState& State() { return state_; }
  const DcState& State() const { return state_; }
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
  // glyphs: glyph numbers of the selected font in place of text (the text is then
  // unused). A face that is not installed here has other numbers: its glyphs are drawn
  // as empty boxes of their advance, so the text's place and length still show.
  void Text(QPointF reference, const QString& text, const std::vector<double>& dx, uint32_t options,
            const std::optional<QRectF>& rect, bool advancedGraphics = false,
            const std::vector<uint32_t>* glyphs = nullptr);

  // Block transfers onto a logical rectangle. dib may be null for operations without
  // a source; (sx, sy, sw, sh) in the bitmap's pixels, top-left origin.
  void Blit(QRectF dest, const DecodedDib* dib, int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t rop);
  void AlphaBlend(QRectF dest, const DecodedDib& dib, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                  uint32_t blendFunction);
  // key: the source colour left out (COLORREF).
  void TransparentBlit(QRectF dest, const DecodedDib& dib, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                       COLORREF key);
  // rop4: the foreground operation in bits 16-23, the background one in bits 24-31.
  void MaskBlit(QRectF dest, const DecodedDib* dib, int32_t sx, int32_t sy, const DecodedDib* mask, int32_t mx,
                int32_t my, uint32_t rop4);
  // corners: the logical points the source block's upper-left, upper-right and
  // lower-left corners go to.
  void ParallelogramBlit(const QPointF corners[3], const DecodedDib& dib, int32_t sx, int32_t sy, int32_t sw,
                         int32_t sh, const DecodedDib* mask, int32_t mx, int32_t my);

  struct GradientVertex {
    QPointF At;  // logical
    uint16_t R = 0, G = 0, B = 0;
  };
  // mode 0: rectangles left to right, 1: top to bottom, 2: triangles; items hold two or
  // three vertex indices each.
  void GradientFill(const std::vector<GradientVertex>& vertices, const std::vector<std::array<uint32_t, 3>>& items,
                    uint32_t mode);
  // surface: fill the area of the colour; else the area bounded by it.
  void FloodFill(QPointF at, COLORREF color, bool surface);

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
  // Curves of the path made into lines; the path made into the outline of its stroke
  // with the selected pen.
  void FlattenPath();
  void WidenPath();
  // The meta region: the clip as it stands becomes a bound that later clips stay inside.
  void SetMetaRegion();

  // The recording device's pixels of a region made in them, on the target.
  Region ToTarget(const Region& recording) const;

 private:
  QTransform ToDevice() const;
  DeviceBlock Block(const QRectF& dest) const;
  QPen DevicePen() const;
  QBrush DeviceBrush(const LogBrush& brush) const;
  // A tiled brush starting at the brush origin.
  QBrush AtOrigin(QBrush tiled) const;
  PatternSource Pattern() const;
  // The outlines of glyph numbers laid out from the origin on the baseline; returns
  // the advance in device pixels.
  double GlyphRun(const std::vector<uint32_t>& indices, const std::vector<double>& dx, const QFont& font,
                  double unitX, QPainterPath& out) const;
  Qt::FillRule FillRule() const;
  // A shape: filled and outlined when fill is set, else only outlined; in a path
  // bracket it is added to the path instead.
  void Draw(const QPainterPath& devicePath, bool fill);
  // The device box of a logical box; False when the mapping rotates or shears.
  bool DeviceBox(const QRectF& box, QRectF& out) const;
  void CombineClip(const Region& r, RegionCombine mode);
  // Takes the work of turning a region into a path; false once the budget is spent.
  bool ChargeRegion(const Region& region);

  std::shared_ptr<const Region> effectiveClip_;  // the clip within the meta region

  Surface& surface_;
  QTransform outer_;
  DcState state_;
  std::vector<DcState> saved_;
  bool inPath_ = false;
  QPainterPath path_;  // device pixels
};

}  // namespace platform::metafile
