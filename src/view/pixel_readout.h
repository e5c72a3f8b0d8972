#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The texts of one colour read-out of the info page.
namespace view {

// What the pointer's pixel holds; Ok false outside the image.
struct PixelSample {
  bool Ok = false;
  int32_t R = 0, G = 0, B = 0, A = 0;  // A: palette index or alpha
  int32_t PixelFormat = 0;
  int32_t GrayK = 0;  // ink percentage
};

// Labels 0 to 3 of a read-out in colour model `model` (0 grey, 1 RGB, 2 Web, 3 HSB,
// 4 CMYK, 5 Lab); a label the model does not write stays empty (nullopt). Outside
// the image each written label holds its bare prefix.
std::array<std::optional<std::string>, 4> ReadoutLabels(int32_t model, const PixelSample& sample);

// A seven-character prefix ("R:", "Idx:" ... padded with blanks) and a value.
std::string ReadoutText(const char* caption, int32_t value);
std::string ReadoutPrefix(const char* caption);

}  // namespace view
