// The cellular noise core: the hash tables, the hashed F1/F2 search, the grid points of
// the four grid types, their jitter and the three-nearest grid search.
#include "filters/pixelate/cellular.h"

#include <cmath>

#include "base/pixel_math.h"
#include "filters/perlin_noise.h"

namespace {

// Each entry is a byte, so a value from one table, XORed with another byte, is a valid index into
// the other. Changing an entry moves the feature points of the hashed search.
constexpr uint8_t kHashA[256] = {
    91,  213, 94,  40,  203, 67,  124, 200, 62,  51,  223, 53,  208, 111, 31,  28,  137, 108, 37,  114, 74,  46,
    177, 32,  71,  117, 187, 130, 191, 81,  45,  120, 178, 220, 241, 88,  216, 100, 82,  15,  230, 212, 87,  153,
    243, 141, 72,  199, 174, 242, 197, 251, 103, 176, 33,  42,  34,  60,  229, 96,  142, 255, 9,   239, 5,   112,
    139, 247, 131, 201, 70,  35,  22,  17,  146, 122, 217, 21,  50,  185, 39,  238, 202, 204, 140, 55,  8,   250,
    173, 189, 52,  155, 127, 240, 136, 226, 193, 101, 147, 133, 1,   83,  76,  227, 165, 160, 222, 80,  38,  171,
    86,  10,  12,  44,  59,  157, 56,  68,  110, 211, 102, 148, 73,  188, 159, 179, 169, 30,  145, 168, 175, 118,
    143, 172, 190, 218, 164, 234, 27,  233, 84,  184, 214, 0,   106, 26,  135, 85,  192, 244, 170, 128, 252, 183,
    29,  113, 7,   132, 69,  248, 246, 181, 196, 119, 3,   224, 121, 92,  104, 90,  237, 64,  19,  126, 123, 161,
    182, 58,  75,  109, 24,  79,  99,  158, 249, 25,  125, 209, 138, 57,  206, 18,  156, 43,  236, 152, 245, 77,
    254, 144, 162, 36,  221, 89,  253, 95,  98,  115, 48,  129, 195, 205, 47,  210, 207, 151, 61,  16,  134, 219,
    78,  167, 225, 14,  150, 198, 163, 231, 105, 228, 154, 54,  23,  180, 194, 235, 65,  2,   107, 93,  149, 4,
    97,  6,   66,  232, 186, 166, 20,  41,  13,  116, 215, 11,  49,  63};

constexpr uint8_t kHashB[256] = {
    87,  48,  248, 240, 154, 176, 128, 190, 0,   110, 229, 55,  74,  226, 234, 159, 202, 35,  36,  251, 183, 45,
    27,  42,  187, 100, 186, 23,  69,  250, 80,  231, 117, 57,  143, 125, 243, 174, 215, 97,  11,  66,  71,  121,
    15,  138, 109, 92,  9,   133, 172, 33,  141, 178, 46,  41,  19,  207, 56,  60,  242, 107, 126, 5,   32,  253,
    196, 20,  89,  115, 171, 26,  81,  198, 237, 124, 228, 165, 25,  58,  246, 102, 13,  194, 84,  50,  103, 199,
    10,  112, 114, 44,  136, 167, 120, 166, 204, 70,  93,  18,  203, 95,  6,   161, 217, 152, 218, 205, 193, 181,
    68,  118, 182, 1,   72,  150, 96,  189, 188, 244, 157, 255, 8,   233, 4,   137, 156, 164, 85,  78,  177, 169,
    79,  7,   116, 160, 91,  122, 232, 195, 83,  151, 3,   90,  43,  249, 127, 134, 105, 221, 73,  22,  145, 104,
    131, 210, 77,  34,  162, 86,  245, 52,  130, 132, 12,  163, 38,  191, 155, 175, 61,  235, 214, 252, 170, 14,
    247, 192, 208, 17,  29,  40,  65,  135, 2,   173, 49,  230, 148, 180, 88,  64,  222, 153, 211, 39,  51,  146,
    98,  149, 223, 209, 236, 206, 158, 99,  63,  140, 212, 111, 216, 147, 82,  139, 59,  224, 239, 254, 106, 94,
    113, 47,  30,  227, 75,  241, 24,  54,  62,  142, 219, 119, 108, 37,  53,  101, 67,  179, 220, 185, 129, 184,
    28,  21,  225, 200, 213, 76,  123, 238, 31,  16,  144, 201, 168, 197};

// Takes a byte to 0 .. 1 with both ends included, so a feature point can lie on the far edge of
// its cell.
constexpr double kOneIn255 = 0.00392156862745098;

// A table of more cells than this is not built: its values come from the noise directly.
constexpr int64_t kMaxJitterCells = int64_t(1) << 22;

// X and Y are in cell units from the cell's corner. Factor multiplies the offset to a pixel before
// squaring: at 1.6 a point 0.5 away counts as 0.8, so it wins a smaller area than a point of
// factor 1.
struct GridPoint {
  double X, Y, Factor;
};

// The points of a cell of the grid type, before jitter; returns their number.
int32_t GridPointsOf(int32_t gridType, int32_t cellX, int32_t cellY, GridPoint (&points)[2]) {
  switch (gridType) {
    case 0: points[0] = {0.5, 0.5, 1}; return 1;
    // Odd rows mirror the two points left to right. The parity test by AND holds for negative
    // cells too.
    case 1:
      if ((cellY & 1) == 0) {
        points[0] = {0.25, 0.35, 1};
        points[1] = {0.75, 0.65, 1};
      } else {
        points[0] = {0.75, 0.35, 1};
        points[1] = {0.25, 0.65, 1};
      }
      return 2;
    case 2: points[0] = (cellX & 1) != 0 ? GridPoint{0.75, 0.5, 1} : GridPoint{0.75, 0, 1}; return 1;
    case 3:
      points[0] = {0.3, 0.207, 1};
      points[1] = {0.707, 0.707, 1.6};
      return 2;
    // An unknown type has no points, so the search leaves its starting distances in place.
    default: return 0;
  }
}

// Where the jitter of a cell samples the noise: one point of the cell, alike on every row.
bool JitterSampleAt(int32_t gridType, int32_t u, int32_t v, double& x, double& y) {
  // SmoothNoise2D is 0 where both coordinates are whole, so each sample keeps at least one
  // fraction; in even columns of type 2 that is x alone.
  switch (gridType) {
    case 0: x = u + 0.5, y = v + 0.5; return true;
    case 1: x = u + 0.25, y = v + 0.35; return true;
    case 2: x = u + 0.75, y = (u & 1) != 0 ? v + 0.5 : double(v); return true;
    case 3: x = u + 0.707, y = v + 0.707; return true;
    default: return false;
  }
}

}  // namespace

Cellular::Cellular() = default;
Cellular::~Cellular() = default;

// TestCellFeaturePoint reads these members and not the constants, so they must be filled before a
// hashed search.
void Cellular::InitCellHashTables() {
  for (int i = 0; i < 256; ++i) {
    hashTableA_[size_t(i)] = kHashA[i];
    hashTableB_[size_t(i)] = kHashB[i];
  }
}

// The point depends only on the seed and the cell, so every pixel that tests a cell sees the same
// one. The two tables are chained in opposite orders to get separate x and y offsets. Both indices
// are cut to eight bits, so the offsets repeat every 256 cells.
void Cellular::TestCellFeaturePoint(int32_t cellX, int32_t cellY, CellSearch& s) const {
  const uint32_t h = (uint32_t(s.Seed) ^ uint32_t(cellX)) & 255u;
  const uint32_t r = uint32_t(cellY) & 255u;
  const double x = cellX + hashTableB_[hashTableA_[h] ^ r] * kOneIn255;
  const double y = cellY + hashTableA_[hashTableB_[h] ^ r] * kOneIn255;
  const double d = (x - s.X) * (x - s.X) + (y - s.Y) * (y - s.Y);
  // F1 and F2 are squared distances. On a tie the earlier point stays nearest and F2 becomes equal
  // to F1.
  if (d < s.F1) {
    s.F2 = s.F1;
    s.F1 = d;
    s.NearestX = x;
    s.NearestY = y;
  } else if (d < s.F2) {
    s.F2 = d;
  }
}

// The pixel's own cell goes first to bring F1 down, then the four sides, then the corners. A
// neighbour is tested only if its nearest edge or corner is closer than F1: at X = 3.2 the left
// cell needs F1 above 0.04 and the right one F1 above 0.64.
void Cellular::FindNearestFeaturePoints(CellSearch& s) const {
  s.F1 = s.F2 = 1e300;
  const int32_t cx = int32_t(std::floor(s.X)), cy = int32_t(std::floor(s.Y));
  TestCellFeaturePoint(cx, cy, s);
  const double fx = s.X - cx, fy = s.Y - cy;
  const double fx2 = fx * fx, fy2 = fy * fy, gx2 = (1 - fx) * (1 - fx), gy2 = (1 - fy) * (1 - fy);
  if (fx2 < s.F1) TestCellFeaturePoint(cx - 1, cy, s);
  if (fy2 < s.F1) TestCellFeaturePoint(cx, cy - 1, s);
  if (gx2 < s.F1) TestCellFeaturePoint(cx + 1, cy, s);
  if (gy2 < s.F1) TestCellFeaturePoint(cx, cy + 1, s);
  if (fx2 + fy2 < s.F1) TestCellFeaturePoint(cx - 1, cy - 1, s);
  if (gy2 + gx2 < s.F1) TestCellFeaturePoint(cx + 1, cy + 1, s);
  if (fx2 + gy2 < s.F1) TestCellFeaturePoint(cx - 1, cy + 1, s);
  if (gx2 + fy2 < s.F1) TestCellFeaturePoint(cx + 1, cy - 1, s);
}

// The bounds are inclusive: -1 .. 2 makes a width of 4. The stored values already contain the grid
// type and randomNess_, so both must be set before this call and the table rebuilt when either
// changes.
void Cellular::BuildJitter(int32_t minU, int32_t maxU, int32_t minV, int32_t maxV) {
  jitter_.clear();
  jitterMinU_ = minU, jitterMinV_ = minV;
  jitterWidth_ = int64_t(maxU) - minU + 1;
  jitterHeight_ = int64_t(maxV) - minV + 1;
  // Made before the size check, because Jitter falls back on it when no table is built. A later
  // call keeps the same noise.
  if (!noise_) noise_ = std::make_unique<PerlinNoise>();
  // A grid of 2048 by 2048 cells is exactly the limit and is still built. Zeroed sizes send every
  // Jitter call to the noise.
  if (jitterWidth_ <= 0 || jitterHeight_ <= 0 || jitterWidth_ * jitterHeight_ > kMaxJitterCells) {
    jitterWidth_ = jitterHeight_ = 0;
    return;
  }
  jitter_.assign(size_t(jitterWidth_ * jitterHeight_), 0.0);
  for (int64_t v = 0; v < jitterHeight_; ++v)
    for (int64_t u = 0; u < jitterWidth_; ++u)
      jitter_[size_t(v * jitterWidth_ + u)] = NoiseJitter(int32_t(u + minU), int32_t(v + minV));
}

double Cellular::Jitter(int32_t cellX, int32_t cellY) const {
  const int64_t u = int64_t(cellX) - jitterMinU_, v = int64_t(cellY) - jitterMinV_;
  // Cells outside the table get the value the table would have held, since both come from
  // NoiseJitter; the table only saves time.
  if (u >= 0 && v >= 0 && u < jitterWidth_ && v < jitterHeight_ && !jitter_.empty())
    return jitter_[size_t(v * jitterWidth_ + u)];
  return NoiseJitter(cellX, cellY);
}

double Cellular::NoiseJitter(int32_t cellX, int32_t cellY) const {
  double x = 0, y = 0;
  if (!noise_ || !JitterSampleAt(gridType_, cellX, cellY, x, y)) return 0;
  return noise_->SmoothNoise2D(x, y) * randomNess_;
}

// localX and localY are measured from the corner of the tested cell, so the caller shifts them for
// a neighbour. `nearest` stays sorted by rising distance, and the third distance is returned as
// the limit for testing further cells.
double Cellular::TestGridCellPoints(double localX, double localY, int32_t cellX, int32_t cellY,
                                    CellNearest& nearest) const {
  GridPoint points[2];
  const int32_t count = GridPointsOf(gridType_, cellX, cellY, points);
  // One jitter value moves all points of the cell, by the same amount in x and y.
  const double jitter = randomNess_ != 0 && count > 0 ? Jitter(cellX, cellY) : 0.0;
  for (int32_t i = 0; i < count; ++i) {
    const double ox = points[i].X + jitter, oy = points[i].Y + jitter, k = points[i].Factor;
    const double dx = (localX - ox) * k, dy = (localY - oy) * k;
    const double d = dx * dx + dy * dy;
    // The position is kept in grid coordinates, still rotated and in cell units; the distance is
    // squared and includes the factor.
    const CellPoint p{cellX + ox, cellY + oy, d};
    if (d < nearest[0].Distance) {
      nearest[2] = nearest[1];
      nearest[1] = nearest[0];
      nearest[0] = p;
    } else if (d < nearest[1].Distance) {
      nearest[2] = nearest[1];
      nearest[1] = p;
    } else if (d < nearest[2].Distance) {
      nearest[2] = p;
    }
  }
  return nearest[2].Distance;
}

// u = 3 rounds 2.5 to cell 2 with offset 1, while u = 2 rounds 1.5 to cell 2 with offset 0.
int32_t Cellular::GridCellOf(double u, double& offset) {
  // u - 0.5 to even: floor(u), except on odd whole numbers, which go one cell down.
  const double cell = std::fabs(u) < 1e15 ? RoundHalfEvenSmall(u - 0.5) : std::nearbyint(u - 0.5);
  offset = u - cell;
  return int32_t(cell);
}

// Run for every pixel of the grid painters: the cell tests are inlined into it.
__attribute__((flatten)) void Cellular::SearchGrid(int32_t x, int32_t y, int32_t cellSize, double cosA, double sinA,
                                                   CellNearest& nearest) const {
  // Only Distance is reset; X and Y hold their old values until a point replaces them.
  for (CellPoint& p : nearest) p.Distance = 2147483647.0;
  // The pixel is turned by the angle and scaled to cells, so cellSize must not be 0. With cosA =
  // 1, sinA = 0 and cellSize 20, pixel (10, 0) gives u = 0.5, v = 0.
  const double u = (x * cosA + y * sinA) / cellSize, v = (y * cosA - x * sinA) / cellSize;
  double fu = 0, fv = 0;
  const int32_t cx = GridCellOf(u, fu), cy = GridCellOf(v, fv);
  double d = TestGridCellPoints(fu, fv, cx, cy, nearest);
  // Seen from the cell above, the same pixel lies one cell further down, hence fv + 1. Each call
  // returns the tightened limit for the next test.
  if (d > fv) d = TestGridCellPoints(fu, fv + 1, cx, cy - 1, nearest);
  if (d > 1 - fv) d = TestGridCellPoints(fu, fv - 1, cx, cy + 1, nearest);
  // The corners of a side column are tried only after its middle cell has been.
  if (d > fu) {
    d = TestGridCellPoints(fu + 1, fv, cx - 1, cy, nearest);
    if (d > fv) d = TestGridCellPoints(fu + 1, fv + 1, cx - 1, cy - 1, nearest);
    if (d > 1 - fv) d = TestGridCellPoints(fu + 1, fv - 1, cx - 1, cy + 1, nearest);
  }
  if (d > 1 - fu) {
    d = TestGridCellPoints(fu - 1, fv, cx + 1, cy, nearest);
    if (d > fv) d = TestGridCellPoints(fu - 1, fv + 1, cx + 1, cy - 1, nearest);
    if (d > 1 - fv) TestGridCellPoints(fu - 1, fv - 1, cx + 1, cy + 1, nearest);
  }
}

int32_t Cellular::WrapCoordinate(int64_t c, int32_t n) {
  // Division truncates: with n = 10, c = 23 gives 23 - 2 * 10 = 3. The quotient is taken in 64
  // bits, and only the result, below n, is narrowed.
  if (c >= n) return int32_t(c - (c / n) * n);
  if (c < 0) return int32_t(c - 1 + (1 - c / n) * n);
  return int32_t(c);
}
