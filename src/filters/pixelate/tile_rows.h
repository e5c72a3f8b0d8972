#pragma once
// One pixel row of a cubism tile painted over the working copy: the opacity of each
// pixel from its coverage sum (0 .. 4080, sixteen quarters of 255) and the tile's
// shading ramp, then the tile's colour blended over the pixels by those opacities. The
// wide forms (tile_rows_lanes.h) take these steps side by side.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/pixel_math.h"
#include "base/simd.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>
#endif

namespace tilerows {

// The ramp across a tile: f = (x - X0) Gx + RowTerm held to 0.2 .. 1; none when off.
struct Shade {
  bool On = false;
  double X0 = 0, Gx = 0, RowTerm = 0;
};

// Room after the opacities of a row that the wide blend may read (never uses).
constexpr int32_t kOpacityPad = 16;

inline uint8_t OpacityOf(int32_t sum, int32_t px, const Shade& s) {
  if (!s.On) return uint8_t(uint32_t(sum) / 16);
  double f = (double(px) - s.X0) * s.Gx + s.RowTerm;
  f = f < 0.2 ? 0.2 : (1.0 < f ? 1.0 : f);
  return uint8_t(uint32_t(int32_t(RoundHalfEvenSmall(f * sum))) / 16);
}

inline uint8_t BlendOver(uint32_t colour, uint32_t old, uint32_t a) {
  return uint8_t((colour * a + old * (256 - a)) >> 8);
}

// A tile's colour as the blend takes it: its bytes, and for the wide lanes, for a chunk
// of sixteen bytes starting `phase` bytes into a pixel, the shuffle of the opacities
// (from the chunk's first pixel on) onto its bytes and the colour's bytes in the same
// places. A pixel's fourth byte (alpha) gets opacity 0, which keeps it.
struct Colour {
  int32_t Bpp = 3;
  uint32_t Bytes[3] = {0, 0, 0};
#ifdef TL_HAVE_LANES
  __m128i Spread[3], Pattern[3];
#endif
  Colour(const int32_t bytes[3], int32_t bpp) : Bpp(bpp) {
    for (int32_t k = 0; k < 3; ++k) Bytes[k] = uint32_t(bytes[bpp == 1 ? 0 : k]);
#ifdef TL_HAVE_LANES
    // The colour's bytes pixel after pixel; a chunk at `phase` takes them from there.
    uint8_t run[20];
    for (int32_t j = 0; j < 20; ++j) {
      const int32_t channel = j % bpp;
      run[j] = channel == 3 ? 0 : uint8_t(Bytes[channel]);
    }
    const __m128i* spread = SpreadOf(bpp);
    for (int32_t phase = 0; phase < 3; ++phase) {
      Spread[phase] = spread[phase];
      std::memcpy(&Pattern[phase], run + phase % bpp, 16);
    }
#endif
  }

#ifdef TL_HAVE_LANES
 private:
  // The opacity shuffles of each phase for 1-, 3- and 4-byte pixels (the same for every colour).
  static const __m128i* SpreadOf(int32_t bpp) {
    struct Table {
      __m128i Phase[3];
      explicit Table(int32_t bpp) {
        for (int32_t phase = 0; phase < 3; ++phase) {
          uint8_t spread[16];
          for (int32_t j = 0; j < 16; ++j) {
            const int32_t at = phase % bpp + j;
            spread[j] = at % bpp == 3 ? uint8_t(0x80) : uint8_t(at / bpp);
          }
          std::memcpy(&Phase[phase], spread, 16);
        }
      }
    };
    static const Table one(1), three(3), four(4);
    return (bpp == 1 ? one : bpp == 3 ? three : four).Phase;
  }
#endif
};

// alpha[i] for pixels px0 .. px0 + n - 1 from their sums; alpha holds n + kOpacityPad.
inline void Opacities(const int32_t* sums, int32_t n, int32_t px0, const Shade& s, uint8_t* alpha) {
  for (int32_t i = 0; i < n; ++i) alpha[i] = OpacityOf(sums[i], px0 + i, s);
}

// The colour blended over n pixels at p by their opacities; alpha bytes stay (cubism.cpp).
void BlendColour(uint8_t* p, const uint8_t* alpha, int32_t n, const Colour& c);

#ifdef TL_HAVE_LANES
// The same in the wide lanes for 1, 3 and 4 bytes a pixel (cubism.cpp).
void BlendColourWide(uint8_t* p, const uint8_t* alpha, int32_t n, const Colour& c);
#endif

}  // namespace tilerows
