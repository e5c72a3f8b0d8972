#pragma once
#include <cstdint>
#include <vector>

#include <QPen>

#include "platform/colors.h"

namespace platform {

// A drawing pen as a value. A geometric pen's user dash pattern lists run lengths in
// pixels, drawn and skipped by turns, the turns continuing across repeats (so an odd
// count swaps drawn and skipped runs on every other pass); a run of length 0 draws
// nothing. An empty pattern is a solid line.
struct Pen {
  COLORREF Color = 0;
  int32_t Width = 1;
  bool Cosmetic = false;
  bool FlatCap = false;
  std::vector<uint32_t> DashPattern;
};

// The pen for QPainter drawing on a device context's paint view: the dash pattern is
// reduced to drawn/skipped runs without zero lengths, starting with a drawn run (a
// leading skip becomes the dash offset).
QPen ToQPen(const Pen& pen);

}  // namespace platform
