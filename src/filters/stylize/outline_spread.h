#pragma once
#include <cstdint>

// The two percentile counts of a window of `count` pixels at an intensity in percent.
struct OutlinePercentiles {
  int64_t Low = 0, High = 0;
};
OutlinePercentiles OutlinePercentilesOf(int64_t count, int32_t intensity);

// 255 minus the number of bins between the low and the high percentile of a 256-bin
// histogram, counting from its first filled bin (0..255).
int32_t OutlineValue(const int32_t* hist, const OutlinePercentiles& p);

// The same value from the histogram and its sums over groups of 16 bins (groups[g] the
// count of bins 16 g .. 16 g + 15), which lets the walk skip empty and passed groups.
constexpr int32_t kOutlineGroupBins = 16;
int32_t OutlineValueByGroups(const int32_t* hist, const int32_t* groups, const OutlinePercentiles& p);
