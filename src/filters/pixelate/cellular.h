#pragma once
// Cellular noise: feature points in a plane of unit cells and the search for the nearest
// of them. Hashed points (one a cell, from two byte permutations and a seed) serve the
// crystallize painter; grid points (one or two a cell at fixed places, optionally moved
// by gradient noise) serve the stained-glass and pointillize painters. One object lives
// for one operation call; after its painter set it up it is only read, so the pixel
// rows can run on several threads, each with its own search state.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/colors.h"

class CImage;
class PerlinNoise;

// One grid point found by the search: position in the grid frame (cell units) and its
// squared distance times the square of the point's distance factor.
struct CellPoint {
  double X = 0, Y = 0, Distance = 0;
};

// The state of one hashed search: the query (X, Y) and what it found.
struct CellSearch {
  int32_t Seed = 0;  // only the low 8 bits take part in the hash
  double F1 = 0, F2 = 0;
  double NearestX = 0, NearestY = 0;
  double X = 0, Y = 0;
};

// The nearest, second and third grid points of one query, in ascending distance.
using CellNearest = std::array<CellPoint, 3>;

class Cellular {
 public:
  Cellular();
  ~Cellular();
  Cellular(const Cellular&) = delete;
  Cellular& operator=(const Cellular&) = delete;

  void InitCellHashTables();
  const std::array<uint8_t, 256>& HashTableA() const { return hashTableA_; }
  const std::array<uint8_t, 256>& HashTableB() const { return hashTableB_; }

  // Hashed points.
  void TestCellFeaturePoint(int32_t cellX, int32_t cellY, CellSearch& search) const;
  void FindNearestFeaturePoints(CellSearch& search) const;

  // Grid points. GridType 0 rectangles, 1 triangles, 2 hexagons, 3 octagons; any other
  // type places no point. RandomNess not 0 moves each point by its cell's jitter.
  void SetGridType(int32_t gridType) { gridType_ = gridType; }
  int32_t GridType() const { return gridType_; }
  void SetRandomNess(double randomNess) { randomNess_ = randomNess; }
  double RandomNess() const { return randomNess_; }
  // The jitter of every cell from column minU to maxU and row minV to maxV: gradient noise
  // times RandomNess, sampled at one grid point of the cell. Makes the noise object.
  void BuildJitter(int32_t minU, int32_t maxU, int32_t minV, int32_t maxV);
  double Jitter(int32_t cellX, int32_t cellY) const;
  const PerlinNoise* Noise() const { return noise_.get(); }

  // Enters the points of cell (cellX, cellY) into `nearest` for a query at (localX,
  // localY) from the cell's top-left corner; returns the third distance after them.
  double TestGridCellPoints(double localX, double localY, int32_t cellX, int32_t cellY, CellNearest& nearest) const;
  // The search for pixel (x, y) on the grid of `cellSize` pixels turned by the angle
  // whose cosine and sine are given: at most nine cells.
  void SearchGrid(int32_t x, int32_t y, int32_t cellSize, double cosA, double sinA, CellNearest& nearest) const;
  // A sample coordinate wrapped into 0 .. n - 1 (negative ones as (c - 1) mod n).
  static int32_t WrapCoordinate(int64_t c, int32_t n);
  // Step 3 of the grid search: the cell of a coordinate and the query's offset in it.
  static int32_t GridCellOf(double u, double& offset);

  // The painters: the selected area of `image`, no events (the operation raises them).
  // Nothing changes for a cell size below 1 or a format without a path.
  void PaintCrystalize(CImage& image, int32_t cellSize, uint32_t tickCount);
  void PaintStainedGlass(CImage& image, int32_t cellSize, double edgeThickNess, double randomNess, int32_t angle,
                         bool fadeEdge, int32_t gridType, COLORREF backColor);
  void PaintPointillize(CImage& image, int32_t cellSize, double edgeThickNess, double fuzzyNess, int32_t angle,
                        bool fadeEdge, int32_t gridType, COLORREF backColor);

 private:
  double NoiseJitter(int32_t cellX, int32_t cellY) const;

  std::array<uint8_t, 256> hashTableA_{};
  std::array<uint8_t, 256> hashTableB_{};
  int32_t gridType_ = 0;
  double randomNess_ = 0;
  std::unique_ptr<PerlinNoise> noise_;
  // Jitter table, columns jitterMinU_ .. + jitterWidth_ - 1 and rows likewise; empty when
  // the grid is too fine for a table of bounded size, then the noise is sampled directly.
  std::vector<double> jitter_;
  int32_t jitterMinU_ = 0, jitterMinV_ = 0;
  int64_t jitterWidth_ = 0, jitterHeight_ = 0;
};
