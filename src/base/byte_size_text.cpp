#include "base/byte_size_text.h"

#include <cstdio>

namespace {

// bytes / unit with two decimals, the last one rounded halves up, in whole numbers so
// no binary fraction decides a half.
std::string Hundredths(uint64_t bytes, uint64_t unit, const char* suffix) {
  const uint64_t hundredths = (bytes * 200 + unit) / (2 * unit);
  char text[48];
  std::snprintf(text, sizeof text, "%llu.%02llu%s", static_cast<unsigned long long>(hundredths / 100),
                static_cast<unsigned long long>(hundredths % 100), suffix);
  return text;
}

}  // namespace

std::string ByteSizeText(uint64_t bytes) {
  constexpr uint64_t kKilo = 1024, kMega = 1024 * 1024;
  if (bytes < kKilo) return std::to_string(bytes) + "字节";
  if (bytes < kMega) return Hundredths(bytes, kKilo, "KB");
  return Hundredths(bytes, kMega, "MB");
}
