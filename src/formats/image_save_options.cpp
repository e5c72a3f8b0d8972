/*
 * Turns loosely typed save options into the integer, Boolean or text a writer asks for, falling
 * back to the writer's default when the entry is absent or of an unusable kind.
 */
#include "formats/image_save_options.h"

#include <cmath>
#include <limits>

#include "base/pixel_math.h"

namespace {
// Saturates instead of overflowing: 3e9 gives 2147483647. NaN fails both range comparisons, so it
// is caught first and gives 0, not the caller's fallback.
int32_t ClampToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return RoundHalfEven(v);
}
}  // namespace

int32_t ImageSaveOptions::Integer(size_t index, int32_t fallback) const {
  if (index >= Values.size()) return fallback;
  const SaveOption& v = Values[index];
  // The detour through double loses precision only far outside the 32-bit range, where the value
  // is clamped anyway.
  if (const int64_t* i = std::get_if<int64_t>(&v)) return ClampToInt32(double(*i));
  if (const double* d = std::get_if<double>(&v)) return ClampToInt32(*d);
  if (const bool* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return fallback;
}

bool ImageSaveOptions::Boolean(size_t index, bool fallback) const {
  if (index >= Values.size()) return fallback;
  const SaveOption& v = Values[index];
  if (const bool* b = std::get_if<bool>(&v)) return *b;
  if (const int64_t* i = std::get_if<int64_t>(&v)) return *i != 0;
  if (const double* d = std::get_if<double>(&v)) return *d != 0.0;
  return fallback;
}

std::string ImageSaveOptions::Text(size_t index, const std::string& fallback) const {
  if (index >= Values.size()) return fallback;
  // Numbers and Booleans are not turned into text.
  if (const std::string* s = std::get_if<std::string>(&Values[index])) return *s;
  return fallback;
}
