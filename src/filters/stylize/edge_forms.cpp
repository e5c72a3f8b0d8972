// The forms of the edge operations' row kernels that run at each level.
#include "filters/lane_forms.h"
#include "filters/stylize/edge_lanes.h"

edgelanes::EdgeForms edgelanes::EdgeFormsAt([[maybe_unused]] Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {FindEdgesRowWide, EdgeEnhanceRowWide, EmbossRowWide, ReliefRowWide};
#endif
  return {NoLaneSteps<decltype(EdgeForms::FindEdges)>::Run, NoLaneSteps<decltype(EdgeForms::EdgeEnhance)>::Run,
          NoLaneSteps<decltype(EdgeForms::Emboss)>::Run, NoLaneSteps<decltype(EdgeForms::Relief)>::Run};
}
