#pragma once

#include "base/simd.h"

// Qt's start-up runs wide vector code and leaves the upper halves of the vector
// registers dirty; every later scalar maths call (exp, log, pow) then pays a state
// transition. Clearing them once restores full speed.
inline void ClearUpperVectorState() {
#ifdef TL_HAVE_LANES
  if (Simd::ProcessorHas(Simd::kAvx2)) asm volatile("vzeroupper");
#endif
}
