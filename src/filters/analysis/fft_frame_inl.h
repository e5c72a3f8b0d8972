/*
 * Runs transforms over the columns or rows of a set of planes, in blocks of up to kLanes lines of
 * one channel. Both passes build the twiddles and reversal table once, then share them among the
 * pool's tasks, which gather, transform and hand each block to the caller's take. Neither pass
 * writes the results back itself.
 */
#pragma once
#include <algorithm>
#include <vector>

#include "base/pixel_math.h"
#include "image/ops/thread_pool.h"

namespace fft {

template <class Fn>
void ForEachLineBlock(int32_t channels, int32_t lines, Fn&& fn) {
  if (channels <= 0 || lines <= 0) return;
  const int32_t blocks = (lines + kLanes - 1) / kLanes;
  ThreadPool::Run(channels * blocks, [&](int32_t task) {
    const int32_t ch = task / blocks, first = (task % blocks) * kLanes;
    fn(ch, first, std::min(kLanes, lines - first));
  });
}

// Without branches, so that loops of it can run in lanes: NaN and whatever lies below
// -0.5 are 0, whatever lies from 255.5 on 255.
inline uint8_t ResultToByte(double v) {
  const double clamped = v > -0.5 ? (v < 255.5 ? v : 255.0) : 0.0;
  // The clamp leaves nothing at or beyond -0.5 or 255.5, so rounding to nearest stays within a
  // byte.
  return uint8_t(int32_t(RoundHalfEvenSmall(clamped)));
}

template <class Fill, class Take>
void ColumnPassThrough(std::vector<Plane>& planes, int32_t columns, bool inverse, Fill&& fill, Take&& take,
                       const Forms& forms) {
  if (planes.empty()) return;
  // The first plane's padded size serves all, so the planes must share it.
  const Twiddles tw(planes.front().PadRows.Size, inverse);
  const std::vector<int32_t> order = ReversalTable(planes.front().PadRows.Bits);
  const int32_t length = tw.Count();
  ForEachLineBlock(int32_t(planes.size()), columns, [&](int32_t ch, int32_t c0, int32_t n) {
    float* bufRe = LaneBuffer(0, size_t(length) * kLanes);
    float* bufIm = LaneBuffer(1, size_t(length) * kLanes);
    // fill must store element k of lane l at order[k] * n + l, since the butterflies expect
    // bit-reversed input.
    fill(ch, c0, n, order.data(), bufRe, bufIm);
    TransformLanes(tw, bufRe, bufIm, n, forms);
    take(ch, c0, n, static_cast<const float*>(bufRe), static_cast<const float*>(bufIm));
  });
}

template <class Take>
void RowPassTo(std::vector<Plane>& planes, const std::vector<int32_t>& rows, bool inverse, Take&& take,
               const Forms& forms) {
  if (planes.empty()) return;
  const Twiddles tw(planes.front().Cols.Size, inverse);
  const std::vector<int32_t> order = ReversalTable(planes.front().Cols.Bits);
  const int32_t length = tw.Count();
  ForEachLineBlock(int32_t(planes.size()), int32_t(rows.size()), [&](int32_t ch, int32_t r0, int32_t n) {
    Plane& p = planes[size_t(ch)];
    const float* re[kLanes];
    const float* im[kLanes];
    for (int32_t l = 0; l < n; ++l) {
      re[l] = p.ReRow(rows[size_t(r0 + l)]);
      im[l] = p.ImRow(rows[size_t(r0 + l)]);
    }
    float* bufRe = LaneBuffer(0, size_t(length) * kLanes);
    float* bufIm = LaneBuffer(1, size_t(length) * kLanes);
    GatherLanes(re, 1, n, length, order.data(), length, bufRe, forms);
    GatherLanes(im, 1, n, length, order.data(), length, bufIm, forms);
    TransformLanes(tw, bufRe, bufIm, n, forms);
    // r0 is a position in rows, not a row number.
    take(ch, r0, n, static_cast<const float*>(bufRe), static_cast<const float*>(bufIm));
  });
}

}  // namespace fft
