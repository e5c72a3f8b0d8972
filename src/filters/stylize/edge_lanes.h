#pragma once
// The row kernels of the three-by-three edge operations (find edges, edge enhancement)
// and of emboss and relief. Each row kernel lives in its operation's file, plain, and
// hands the leading bytes of the row to its wide form (in the operation's _lanes.cpp)
// of the forms picked when the operation starts; the wide form returns how many it did
// and gives the plain kernel's bytes.
#include <array>
#include <cstddef>
#include <cstdint>

#include "base/simd.h"

namespace edgelanes {

struct EdgeForms;

// Bytes [0, bytes) of out from a padded copy: p is the row's first channel byte, b steps
// to the next pixel and s to the next row (find_edges.cpp, edge_detect_effects.cpp).
void FindEdgesRow(const EdgeForms& forms, const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t bytes, uint8_t* out);
void EdgeEnhanceRow(const EdgeForms& forms, const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t bytes, uint8_t* out,
                    const std::array<int32_t, 9>& weights);

// Byte offsets of the two samples of a column of emboss and relief from the column's own
// byte; the backward sample blends toward the previous column.
struct SampleOffsets {
  ptrdiff_t Forward = 0, Backward = 0;
};

// The columns of emboss and relief that need no clamp (emboss_relief.cpp): bytes [0,
// bytes) of out from the rows y + iy (plus) and y - iy (minus), each sample blending two
// columns bpp apart with the 10-bit weights g and f.
// Emboss scales the difference of two samples, centred on mid-grey: the table holds
// d x amount / 100 + 127, held to 0..255, for d = -255 .. 255.
struct EmbossScale {
  explicit EmbossScale(int32_t amount);
  int32_t Amount;
  int32_t Table[511];
};
void EmbossRow(const EdgeForms& forms, const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o, int32_t bpp,
               int32_t g, int32_t f, int32_t bytes, uint8_t* out, const EmbossScale& scale);
void ReliefRow(const EdgeForms& forms, const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o, int32_t bpp,
               int32_t g, int32_t f, int32_t bytes, uint8_t* out);

#ifdef TL_HAVE_LANES
TL_LANES256 int32_t FindEdgesRowWide(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t bytes, uint8_t* out);
TL_LANES256 int32_t EdgeEnhanceRowWide(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t bytes, uint8_t* out,
                                       const std::array<int32_t, 9>& weights);
// Only for amounts whose products with a difference of 255 fit 32 bits.
TL_LANES256 int32_t EmbossRowWide(const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o, int32_t bpp,
                                  int32_t g, int32_t f, int32_t bytes, uint8_t* out, int32_t amount);
TL_LANES256 int32_t ReliefRowWide(const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o, int32_t bpp,
                                  int32_t g, int32_t f, int32_t bytes, uint8_t* out);
#endif

// The wide forms that run at one level, taking none of a row where no wide lanes run.
// Picked once when an operation starts, by EdgeFormsAt(Simd::Active()).
struct EdgeForms {
  int32_t (*FindEdges)(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t bytes, uint8_t* out);
  int32_t (*EdgeEnhance)(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t bytes, uint8_t* out,
                         const std::array<int32_t, 9>& weights);
  int32_t (*Emboss)(const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o, int32_t bpp, int32_t g,
                    int32_t f, int32_t bytes, uint8_t* out, int32_t amount);
  int32_t (*Relief)(const uint8_t* plus, const uint8_t* minus, const SampleOffsets& o, int32_t bpp, int32_t g,
                    int32_t f, int32_t bytes, uint8_t* out);
};
EdgeForms EdgeFormsAt(Simd::Level level);

}  // namespace edgelanes
