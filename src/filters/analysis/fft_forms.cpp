/*
 * Picks the kernels for a level by filling in the plain ones first and then replacing those for
 * which the level reaches a wider form.
 */
#include "filters/analysis/fft_forms.h"

#include "filters/analysis/fft_frame_lanes.h"
#include "filters/analysis/fft_kernel_lanes.h"
#include "filters/analysis/frequency_filters_lanes.h"
#include "filters/analysis/transform_view_fourier_lanes.h"

namespace fft {

Forms FormsAt(Simd::Level level) {
  // The list is positional and must follow the member order of Forms. Its null is
  // StreamColumnBlock, which stays null below AVX-512, so callers test it before calling.
  Forms f{PlainBlockButterflies, PlainGatherRowBlock,   PlainScatterRowBlock,   nullptr,
          PlainGatherImageBlock, PlainFactorToReversed, PlainInterleaveFactors, PlainWriteShownRows,
          PlainWriteResultColumns};
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) f.BlockButterflies = FullBlockButterflies256;
  if (level >= Simd::kAvx512) {
    f.BlockButterflies = FullBlockButterflies512;
    f.GatherRowBlock = GatherRowBlock512;
    f.ScatterRowBlock = ScatterRowBlock512;
    f.StreamColumnBlock = StreamColumnBlock512;
    f.GatherImageBlock = GatherImageBlock512;
    f.FactorToReversed = FactorToReversed512;
    f.InterleaveFactors = InterleaveFactors512;
    f.WriteShownRows = WriteShownRows512;
    f.WriteResultColumns = WriteResultColumns512;
  }
#else
  (void)level;
#endif
  return f;
}

}  // namespace fft
