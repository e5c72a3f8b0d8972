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
// device origin.
struct PatternSource {
  bool None = false;
  uint32_t Rgb = 0;  // 0x00RRGGBB
  QImage Tile;       // ARGB32; used when not null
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
  explicit Surface(Dc* dc);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  bool Measuring() const { return dc_ == nullptr; }
  // True once the records have painted as much as one file may (kMostDrawnPixels):
  // the surface then draws nothing more, and players stop.
  bool Spent() const { return workLeft_ < 0; }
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

  // Writes the drawn pixels into the device context. Called once, at the end.
  void Finish();

 private:
  template <class PixelOp>
  void ForEachTarget(int32_t x, int32_t y, int32_t w, int32_t h, const QImage* src, int32_t sx, int32_t sy,
                     int32_t sw, int32_t sh, PixelOp op);
  void Note(const QRectF& r);
  // Takes the pixels of a device box (clipped to the surface), or `most` when that is
  // less, from the drawing budget; false, and nothing more is drawn, when they are more
  // than it has left.
  bool Afford(const QRectF& box, double most = HUGE_VAL);

  Dc* dc_;
  int32_t width_ = 0, height_ = 0;
  QImage pixels_;    // RGB32: over the section for 32-bit targets, else a copy
  bool inPlace_ = false;
  QImage coverage_;  // Alpha8, 255 where drawn
  bool hasClip_ = false;
  QRegion clip_;
  std::vector<QRect> clipRects_;
  QRectF bounds_;
  int64_t workLeft_;
};

}  // namespace platform::metafile
