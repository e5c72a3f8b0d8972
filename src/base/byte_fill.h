#pragma once
// Filling a stretch of bytes with one value, for the row-sized stretches of masks: the
// library's fill starts a string instruction above a couple of kilobytes, whose start-up
// on some processors costs more than the stores of a row.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/byte_fill_lanes.h"
#include "base/simd.h"

namespace ByteFill {

inline void FillPlain(uint8_t* p, uint8_t value, size_t n) { std::memset(p, value, n); }

// The fill of a run, filled once where the run starts.
struct Forms {
  void (*Fill)(uint8_t* p, uint8_t value, size_t n) = FillPlain;
};

inline Forms FormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {FillWide};
#endif
  (void)level;
  return {};
}

}  // namespace ByteFill

// Sets the n bytes from p to value.
inline void FillBytes(const ByteFill::Forms& forms, uint8_t* p, uint8_t value, size_t n) { forms.Fill(p, value, n); }
