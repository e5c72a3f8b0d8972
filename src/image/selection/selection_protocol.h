#pragma once
#include <cstdint>
#include <cstring>

#include "image/ops/row_bands.h"
#include "image/selection/cselection.h"

// Small steps that the selection's shape and refinement operations share.
namespace SelectionSteps {

inline uint8_t* MaskRow(const CSelection& s, int32_t y) { return s.Pointer() + int64_t(y) * s.Stride(); }

// Sets UseDefaultSetting without raising its events.
inline void StoreUseDefaultSetting(CSelection& s, bool v) {
  const bool restrained = s.RestrainEvent();
  s.SetRestrainEvent(true);
  s.SetUseDefaultSetting(v);
  s.SetRestrainEvent(restrained);
}

// Runs one of the selection's own operations on itself as a step of another, so its
// events carry InnerCall True; the flag is False again afterwards.
template <class Step>
auto AsInnerCall(CSelection& s, Step&& step) {
  s.SetInnerCall(true);
  struct Reset {
    CSelection& s;
    ~Reset() { s.SetInnerCall(false); }
  } reset{s};
  return step();
}

// The common end of a change: warnings and the empty state, the region, the event.
inline void FinishChange(CSelection& s, bool check, bool showWarning = true) {
  if (check) s.CheckSeletion(showWarning);
  s.UpdateSelectionRegion();
  s.RaiseSelectionChanged();
}

// The nearly-full and nearly-empty bytes a smoothed edge leaves, made full and empty,
// in [left, right) of a row.
inline void ClampEdgeBytes(uint8_t* row, int32_t left, int32_t right) {
  for (int32_t x = left; x < right; ++x) {
    const uint8_t v = row[x];
    row[x] = v == 252 ? uint8_t(255) : v == 4 ? uint8_t(0) : v;
  }
}

// All Stride x Height bytes set to one value, in bands.
inline void FillMask(CSelection& s, uint8_t value) {
  if (!s.Pointer()) return;
  ForEachRowBand(s.Height(), s.Stride(), [&](int32_t y0, int32_t y1) {
    std::memset(MaskRow(s, y0), value, size_t(s.Stride()) * size_t(y1 - y0));
  });
}

}  // namespace SelectionSteps
