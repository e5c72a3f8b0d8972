#pragma once
#include <cstdint>

namespace platform {

// A rectangle of four signed 32-bit edges. Whether right and bottom are inclusive
// depends on the caller: platform calls take them exclusive, the image's selected
// area keeps them inclusive.
struct Rect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace platform
