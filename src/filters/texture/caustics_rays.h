#pragma once
// The bend of the caustics' rays: for each ray, the gradient of the gradient noise on
// the tilted plane where it starts. The plain form stands in caustics_painter.cpp, the
// wide form (the same values, bit for bit) in caustics_rays_lanes.cpp.
#include <cstdint>

#include "base/simd.h"
#include "filters/perlin_noise.h"

namespace caustics {

// The plane the rays start from and how strongly its noise bends them.
struct RayField {
  double F;         // 1 / scale: picture to noise coordinates
  double Strength;  // the bend per unit of noise difference
  double TiltSin, TiltCos;
  double Step;  // between the noise samples either side of a ray
};

// For each ray k < n starting at (hx[k], hy[k]), with (cx, cy) = F (hx, hy):
//   bx[k] = Strength (e - g), e and g the noise at tilted cx - Step and cx + Step,
//   by[k] = Strength (d2 - d1), d1 and d2 the noise at cy - Step and cy + Step.
void RayBends(const PerlinNoise& noise, const RayField& field, const double* hx, const double* hy, int32_t n,
              double* bx, double* by);

#ifdef TL_HAVE_LANES
// RayBends in the wide lanes.
void RayBendsWide(const PerlinNoise& noise, const RayField& field, const double* hx, const double* hy, int32_t n,
                  double* bx, double* by);
#endif

// The form of RayBends that runs at one level.
struct CausticsForms {
  void (*RayBends)(const PerlinNoise& noise, const RayField& field, const double* hx, const double* hy, int32_t n,
                   double* bx, double* by);
};

// The forms that run at `level` (caustics_rays_lanes.cpp).
CausticsForms CausticsFormsAt(Simd::Level level);

}  // namespace caustics
