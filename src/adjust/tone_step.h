#pragma once
#include <optional>

#include "adjust/tone_table.h"
#include "image/ops/operation_frame.h"

// An adjustment that is one table for all three channels: its own events around an
// inner Curve, the table built once the operation has started. build() gives nothing
// when there is no table to apply (no pixel to measure); the events are still raised.
template <class Build>
bool RunTableStep(CImage& img, const char* caption, Build&& build) {
  return RunOperation(img, caption, ChangeKind::Pixels, [&](OperationScope&) {
    const std::optional<ToneTable> table = build();
    if (!table) return true;
    InnerCallScope inner(img);
    return img.Curve(*table, *table, *table);
  });
}
