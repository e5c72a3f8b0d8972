#pragma once
#include <cstdint>
#include <vector>

#include "platform/gp_draw_image_filter.h"

// Two-tap filtering of byte samples in the 512-bit lanes. With weights k0 + k1 = 2^14,
// both at least 0, the sum (k0 a + k1 b + 2^13) >> 14 is a + ((b - a) k1 + 2^13) >> 14,
// since 2^14 a leaves the shift whole; the second part is the rounded high product of
// (b - a) and 2 k1 in 16-bit lanes, and the result lies between a and b, so the clamp
// has nothing to do. Those are the bytes of the plain passes, at 32 samples a step.
namespace platform::gpfilter {

// A horizontal pass laid out for the lanes: per block of 32 output bytes, the 64-byte
// window of the source run it reads, each byte's two samples in that window and twice
// the weight of the second. The last block ends at the last byte, overlapping the one
// before it with the same bytes.
struct PairLanes {
  std::vector<int64_t> Base;
  std::vector<uint8_t> Index;   // 64 per block: first and second sample of each byte
  std::vector<int16_t> Weight;  // 32 per block
  int64_t Count = 0;            // output bytes
  bool Ready() const { return !Base.empty(); }
};

// Lays out the weights of `channels`-byte pixels, or leaves `out` empty where they are
// not two non-negative taps, a run of samples is shorter than a window, a block's
// samples do not fit in one, or the forms hold no two-tap row.
void MakePairLanes(const FilterForms& forms, const AxisWeights& w, int channels, PairLanes& out);

// The horizontal pass of FilterRow by the laid-out weights (made by MakePairLanes from
// the same forms); `in` holds the run Lo..Hi - 1.
inline void FilterPairRow(const FilterForms& forms, const uint8_t* in, const PairLanes& lanes, uint8_t* out) {
  forms.PairRow(in, lanes, out);
}

// The vertical pass of FilterColumn over two rows, where the forms hold the two-tap
// column and the weights fit the form above; false leaves it to the caller.
bool FilterPairColumn(const FilterForms& forms, const uint8_t* a, const uint8_t* b, const int16_t* coef, int64_t count,
                      uint8_t* out);

#ifdef TL_HAVE_LANES
// The forms themselves (FilterFormsAt picks them).
TL_LANES512_VBMI void PairRowLanes(const uint8_t* in, const PairLanes& lanes, uint8_t* out);
TL_LANES512 void PairColumnLanes(const uint8_t* a, const uint8_t* b, int16_t weight, int64_t count, uint8_t* out);
#endif

}  // namespace platform::gpfilter
