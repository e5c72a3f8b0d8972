#pragma once
// A cubism tile and its painter, whose plain rasteriser (cubism.cpp) and wide one
// (cubism_lanes.cpp) give the same bytes.
#include <cstdint>
#include <vector>

#include "base/simd.h"
#include "filters/filter_frame.h"
#include "filters/pixelate/tile_rows.h"

namespace cubism {

struct Corner {
  double X, Y;
};

// One tile as drawn: its corners, the colour under its centre (held to the box), its
// opacity ramp and the box part it covers, rows rowLo .. rowHi and columns colLo .. colHi.
struct CubeTile {
  Corner C[4];
  int32_t Colour[3] = {0, 0, 0};
  bool Shaded = false;
  double Gx = 0, Gy = 0;
  int64_t MinX = 0, MaxX = 0;
  int64_t RowLo = 0, RowHi = -1, ColLo = 0, ColHi = -1;
};

class TilePainter;

// The forms that run at one level: the wide rasteriser of a tile (null where the level
// has none) and the blend of a colour over a row's pixels.
struct CubismForms {
  void (TilePainter::*PaintTile)(const CubeTile& t) = nullptr;
  void (*Blend)(uint8_t* p, const uint8_t* alpha, int32_t n, const tilerows::Colour& c) = nullptr;
};

// The forms that run at `level` (cubism.cpp).
CubismForms CubismFormsAt(Simd::Level level);

class TilePainter {
 public:
  TilePainter(SourceCopy& copy, int32_t bpp, const CubismForms& forms) : copy_(copy), bpp_(bpp), forms_(forms) {}

  // Paints the tile's rows that lie in top .. bottom.
  void Paint(const CubeTile& t, int64_t top, int64_t bottom);

 private:
  // The tile's edges in the order they are walked: corner 3 to 0, then 0 to 1, 1 to 2, 2 to 3.
  static constexpr int kEdges[4][2] = {{3, 0}, {0, 1}, {1, 2}, {2, 3}};

  void Edge(const Corner& a, const Corner& b);

  // An edge's ends in quarter pixels, ordered downwards, and the walk's slope and first
  // x; false for a level edge, which covers no quarter row.
  static bool EdgeStart(const Corner& a, const Corner& b, int64_t& xa, int64_t& ya, int64_t& yb, double& slope,
                        double& x);

#ifdef TL_HAVE_LANES
  // The wide walk holds quarter pixels in 32-bit lanes.
  static bool FitsTheWideWalk(const CubeTile& t);

  // The same tile rows as Edge and Fill: the four edges walked side by side, each row's
  // coverage counted 32 pixels at a time, its opacities eight at a time.
  TL_LANES256 void PaintWide(const CubeTile& t);

  // The tile's pixel rows from the walked spans, on pixels of Bpp bytes (0: any).
  template <int32_t Bpp>
  TL_LANES256 void RowsWide(const CubeTile& t);
#endif

  // Four quarter rows a pixel row, each covering the quarter columns [left, right): a
  // pixel's coverage is 255 for each of its 16 quarters that a span covers. Between the
  // spans' inner ends every quarter is covered; only the pixels at the ends are counted.
  void Fill(const CubeTile& t);

  friend CubismForms CubismFormsAt(Simd::Level level);

  SourceCopy& copy_;
  int32_t bpp_;
  CubismForms forms_;
  int64_t rowLo_ = 0, rowHi_ = -1;
  std::vector<int64_t> spanLeft_, spanRight_;
  std::vector<int32_t> sums_;
  std::vector<uint8_t> alpha_;
  std::vector<int32_t> left32_, right32_;
  std::vector<uint8_t> quarters_;
  std::vector<int32_t> steps_;
  std::vector<float> ramp_;
};

}  // namespace cubism
