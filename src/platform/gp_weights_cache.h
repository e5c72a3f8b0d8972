#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/blit_support.h"
#include "platform/gp_draw_image_filter.h"

// The few axis weights made last, kept for the draws that ask for them again: a canvas
// repainted at one zoom, a preview redrawn at one size. Weights depend on nothing but
// their arguments, so a kept set is the set MakeWeights would make.
namespace platform::gpfilter {

struct AxisPlan {
  AxisWeights Weights;
  std::vector<uint8_t> Valid;  // per destination pixel, as MakeWeights gives it
};

struct WeightsRequest {
  blit::Axis Axis;
  int64_t First = 0, Last = 0;
  int32_t Limit = 0;
  Kernel Kind = Kernel::Bilinear;
  bool Widen = false, HalfOffset = false;
};

// The kept plan for the request, or null.
std::shared_ptr<const AxisPlan> FindWeights(const WeightsRequest& request);

// Makes the plan for the request and keeps it (unless it is very large).
std::shared_ptr<const AxisPlan> MakeAndKeepWeights(const WeightsRequest& request);

}  // namespace platform::gpfilter
