#pragma once
#include <cstdint>
#include <span>

namespace NewImage {

// One row of a size group's list: a caption with its pixels and pixels per inch, or a
// separator line (Caption null) that cannot be chosen.
struct SizePreset {
  const char* Caption;
  int32_t Width;
  int32_t Height;
  int32_t Resolution;
};

// Positions of the preset list that are groups of standard sizes.
constexpr int32_t kUsPaper = 3, kIsoPaper = 4, kPhoto = 5, kWeb = 7, kMobile = 8, kFilmVideo = 9;

// The sizes of the group at a preset position, empty for any other position.
std::span<const SizePreset> GroupSizes(int32_t presetPosition);

}  // namespace NewImage
