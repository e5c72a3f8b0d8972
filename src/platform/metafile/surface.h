#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QRegion>

#include "platform/dc.h"
#include "platform/region.h"

namespace platform::metafile {

// Binary raster operations of lines and fills (1 black ... 13 copy ... 16 white).
namespace Rop2 {
constexpr int32_t Black = 1, Nop = 11, CopyPen = 13, White = 16;
}

// The colour a pattern puts at a device pixel: one colour or a tile anchored at the
// brush origin.
struct PatternSource {
  bool None = false;
  uint32_t Rgb = 0;  // 0x00RRGGBB
  QImage Tile;       // ARGB32; used when not null
  int32_t OriginX = 0, OriginY = 0;  // the device pixel a tile starts at
  uint32_t At(int32_t x, int32_t y) const;
};

// Where a metafile's records land: the pixels of a device context, painted aliased
// with QPainter, and beside them a mask of every pixel any record touched. Drawing
// through QPainter writes opaque alpha, so the mask alone tells what was drawn; when
// the surface is finished, drawn pixels of a 32-bit target get alpha 0, as the
// platform's drawing leaves it. A surface without a device context only measures
// the bounds of what would be drawn.
class Surface {
 public:
  // work: what the records may ask for (DrawingBudget of the file's size).
  Surface(Dc* dc, int64_t work);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  bool Measuring() const { return dc_ == nullptr; }
  // True once the records have asked for as much work as the file may:
  // the surface then draws nothing more, and players stop.
  bool Spent() const { return workLeft_ < 0; }
  // Takes work a caller is about to do (in DrawingBudget's units) from the budget; false,
  // and nothing more is drawn, when it is more than is left.
  bool Charge(double units);
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // Device-space bounds of everything drawn (measuring surfaces).
  QRectF Bounds() const { return bounds_; }

  // The clip every drawing call honours; null for none.
  void SetClip(const Region* clip);

  void Fill(const QPainterPath& path, const QBrush& brush, int32_t rop2);
  void Stroke(const QPainterPath& path, const QPen& pen, int32_t rop2);

  // A block transfer with a three-operand raster operation onto the device rectangle
  // (x, y, w, h); negative extents mirror. src may be null for operations without a
  // source; (sx, sy, sw, sh) is the source block, top-left origin, negative extents
  // mirror. Source pixels outside the source image leave the target as it is.
  void Blit(int32_t x, int32_t y, int32_t w, int32_t h, const QImage* src, int32_t sx, int32_t sy, int32_t sw,
            int32_t sh, uint32_t rop3, const PatternSource& pattern);
  // Blends a source block by its alpha (premultiplied, when perPixel) and a constant
  // alpha 0..255.
  void AlphaBlend(int32_t x, int32_t y, int32_t w, int32_t h, const QImage& src, int32_t sx, int32_t sy,
                  int32_t sw, int32_t sh, uint8_t constantAlpha, bool perPixel);
  // A stretched copy in which source pixels of the key colour (0x00RRGGBB) leave the
  // target as it is.
  void TransparentBlit(int32_t x, int32_t y, int32_t w, int32_t h, const QImage& src, int32_t sx, int32_t sy,
                       int32_t sw, int32_t sh, uint32_t key);
  // A block transfer under a monochrome mask: where the mask's pixel is set (not black)
  // the foreground operation applies, elsewhere the background one. The mask's block
  // starts at (mx, my) and is stretched like the source; a null mask is set everywhere.
  void MaskBlit(int32_t x, int32_t y, int32_t w, int32_t h, const QImage* src, int32_t sx, int32_t sy, int32_t sw,
                int32_t sh, const QImage* mask, int32_t mx, int32_t my, uint32_t foreRop3, uint32_t backRop3,
                const PatternSource& pattern);
  // The source block (sx, sy, sw, sh) copied onto the parallelogram whose corners
  // sourceToDevice maps it to (nearest source pixel at each target pixel's centre),
  // under an optional mask placed at (mx, my) like the source block.
  void ParallelogramBlit(const QTransform& sourceToDevice, const QImage& src, int32_t sx, int32_t sy, int32_t sw,
                         int32_t sh, const QImage* mask, int32_t mx, int32_t my);

  // Gradients, with 16-bit colour channels. A rectangle (corners a and b) runs from a's
  // colour at its left (top) edge toward b's at its right (bottom) edge; a triangle
  // blends its corners' colours by the weights of each pixel's position.
  struct Vertex {
    QPointF At;  // device pixels
    double R = 0, G = 0, B = 0;  // 0..65535
  };
  void GradientRect(const Vertex& a, const Vertex& b, bool vertical);
  void GradientTriangle(const Vertex& a, const Vertex& b, const Vertex& c);

  // Fills the area around (x, y): every pixel joined to it that is not the border
  // colour, or (surface) every joined pixel of that colour; false when the starting
  // pixel lies outside the clip or already stops the fill.
  bool FloodFill(int32_t x, int32_t y, uint32_t rgb, bool surface, const PatternSource& pattern);

  // Writes the drawn pixels into the device context. Called once, at the end.
  void Finish();

 private:
  // Calls op(px, py, sourceColumn, sourceRow, d) for every target pixel of a device
  // block inside the clip, with the source pixel it stretches from (-1 off the source);
  // pixels for which op returns true count as drawn.
  template <class PixelOp>
  void ForEachTarget(int32_t x, int32_t y, int32_t w, int32_t h, int32_t srcWidth, int32_t srcHeight, int32_t sx,
                     int32_t sy, int32_t sw, int32_t sh, PixelOp op);
  // op(px, py, d) for every pixel of a surface rectangle inside the clip.
  template <class PixelOp>
  void ForEachPixel(const QRect& area, PixelOp op);
  bool InClip(int32_t x, int32_t y) const;
  // Whether a surface pixel lies in the clip's rectangles (in y-x bands, as regions keep
  // them), without a walk over all of them.
  bool InClipRects(int32_t x, int32_t y) const;
  // A line one pixel wide, drawn a pixel a step as the platform draws it; dashes in
  // pixels (none for a solid line).
  void ThinStroke(const QPainterPath& path, uint32_t rgb, int32_t rop2, const QList<qreal>& dashes);
  void Note(const QRectF& r);
  // The pixels of a device box clipped to the surface.
  double AreaOnSurface(const QRectF& box) const;
  // The rasteriser's work for the edges of a path (each standing for edgesPerEdge
  // edges of what is filled), in the budget's units.
  double RasterWork(const QPainterPath& path, double edgesPerEdge);

  Dc* dc_;
  int32_t width_ = 0, height_ = 0;
  QImage pixels_;    // RGB32: over the section for 32-bit targets, else a copy
  bool inPlace_ = false;
  QImage coverage_;  // Alpha8, 255 where drawn
  bool hasClip_ = false;
  QRegion clip_;
  std::vector<QRect> clipRects_;
  QRectF bounds_;
  double workLeft_;
  std::vector<uint8_t> reached_;
  std::vector<int32_t> rowEdges_;  // RasterWork's count of edges starting and ending a row  // flood fills: pixels already taken, cleared after each
};

}  // namespace platform::metafile
