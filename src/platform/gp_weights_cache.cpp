/*
 * Holds a few recently used axis plans so that repeated draws need not work out the same weights
 * again. A caller asks FindWeights first and, on null, calls MakeAndKeepWeights. Both share one
 * list under a mutex, ordered by last use, and hand out shared pointers, so a plan dropped from
 * the list lives on while a caller holds it.
 */
#include "platform/gp_weights_cache.h"

#include <mutex>

namespace platform::gpfilter {

namespace {

bool Same(const WeightsRequest& a, const WeightsRequest& b) {
  return a.Axis.DestStart == b.Axis.DestStart && a.Axis.DestLen == b.Axis.DestLen &&
         a.Axis.SrcStart == b.Axis.SrcStart && a.Axis.SrcLen == b.Axis.SrcLen && a.Axis.Mirror == b.Axis.Mirror &&
         a.First == b.First && a.Last == b.Last && a.Limit == b.Limit && a.Kind == b.Kind && a.Widen == b.Widen &&
         a.HalfOffset == b.HalfOffset;
}

struct Kept {
  WeightsRequest Request;
  std::shared_ptr<const AxisPlan> Plan;
};

// Two axes of a draw and of the one before it; the most recent first.
constexpr size_t kKept = 4;
// Plans larger than this are made afresh each time rather than held.
constexpr size_t kMostKeptBytes = size_t(8) << 20;

std::mutex keptMutex;
std::vector<Kept>& KeptPlans() {
  static std::vector<Kept> kept;
  return kept;
}

}  // namespace

std::shared_ptr<const AxisPlan> FindWeights(const WeightsRequest& request) {
  std::lock_guard<std::mutex> lock(keptMutex);
  std::vector<Kept>& kept = KeptPlans();
  for (size_t i = 0; i < kept.size(); ++i) {
    if (!Same(kept[i].Request, request)) continue;
    // Copied before the erase, which destroys the entry, then put back at the front.
    Kept found = kept[i];
    kept.erase(kept.begin() + long(i));
    kept.insert(kept.begin(), found);
    return found.Plan;
  }
  return nullptr;
}

std::shared_ptr<const AxisPlan> MakeAndKeepWeights(const WeightsRequest& r) {
  auto plan = std::make_shared<AxisPlan>();
  // Worked out before the lock is taken, so other threads' lookups do not wait for it.
  MakeWeights(r.Axis, r.First, r.Last, r.Limit, r.Kind, r.Widen, r.HalfOffset, plan->Weights, plan->Valid);
  const size_t bytes = plan->Weights.Start.size() * sizeof(int64_t) + plan->Weights.Coef.size() * sizeof(int16_t) +
                       plan->Valid.size();
  if (bytes <= kMostKeptBytes) {
    std::lock_guard<std::mutex> lock(keptMutex);
    std::vector<Kept>& kept = KeptPlans();
    kept.insert(kept.begin(), Kept{r, plan});
    // One entry goes in per call, so dropping one from the back is enough to hold the limit.
    if (kept.size() > kKept) kept.pop_back();
  }
  return plan;
}

}  // namespace platform::gpfilter
