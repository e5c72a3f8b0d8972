#pragma once
// The check the lane rows of the distortions make on positions they found with the
// lanes' sine and arc tangent (lane_math.h), which only come near the library's.
#include <cstdint>

#include "filters/lane_math.h"

namespace Distortion {

#ifdef TL_HAVE_LANES
// Whether each of four positions, known only to within `error` pixels of the true ones,
// could sample differently from them: the sampler's fraction steps where s x 1024 is an
// odd multiple of one half, and positions off the copy (size wide) are held at its edge,
// which samples the same as the position at the edge. Callers take error a few hundred
// times above the rounding of s itself.
TL_LANES256 inline Lanes::M4 MaySampleDifferently(Lanes::D4 s, int32_t size, double error) {
  const Lanes::D4 g = s * 1024, f = g - Lanes::Floor(g);
  return (s >= -error) & (s <= size + error) & (Lanes::Abs(f - 0.5) <= error * 1024);
}
#endif

}  // namespace Distortion
