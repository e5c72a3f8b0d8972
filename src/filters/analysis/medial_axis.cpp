// The medial lines of black shapes by two-step parallel thinning.
#include "filters/analysis/thinning_parallel.h"
#include "filters/analysis/thinning_support.h"
#include "filters/filter_captions.h"
#include "image/ops/kept_pixels.h"
#include "filters/analysis/byte_pixel_door.h"
#include "image/ops/operation_frame.h"

namespace {

enum { kS, kSW, kW, kNW, kN, kNE, kE, kSE };

bool MedialDeletes(int32_t sub, const uint8_t* p, int64_t s) {
  bool r[8];
  thinning::Ring(p, s, r);
  const int32_t n = thinning::Count(r);
  if (n < 2 || n > 6 || thinning::Transitions(r) != 1) return false;
  if (sub == 0) return !(r[kN] && r[kW] && r[kS]) && !(r[kN] && r[kE] && r[kW]);
  return !(r[kE] && r[kW] && r[kS]) && !(r[kE] && r[kN] && r[kS]);
}

}  // namespace

bool CImage::BinaryzationMAT() {
  constexpr const char* kCaption = FilterCaption("BinaryzationMAT", CaptionAt::Operation);
  return binarise::RunOnBytePixels(*this, kCaption, ChangeKind::Pixels, [&](OperationScope&) {
    const int64_t s = Stride();
    // Passes repeat while either step deletes something; their lists grow as they go.
    WithPixelsKept(*this, [&] {
      thinning::RunParallelThinning(*this, 2, 2, true, {-1, 1, -1, 1},
                                    [&](int32_t sub, const uint8_t* p) { return MedialDeletes(sub, p, s); });
    });
    return true;
  });
}
