#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "image/cimage_fwd.h"
#include "platform/colors.h"
#include "view/tools/gesture_state.h"

class CSelection;

// What the eraser paints: the background colour in the picture's own terms.
namespace view::tools {

struct EraseTarget {
  enum class Kind { Rgb, Argb, Gray, Indexed } Form = Kind::Rgb;
  std::array<uint8_t, 3> Bgr{};  // 24-bit pictures
  uint8_t Gray = 0;              // grey pictures: the grey the colour shows there
  int Bits = 8;                  // indexed pictures: 4 or 8
  std::array<platform::RgbQuad, 256> Table{};
  int TableCount = 0;
  uint32_t FullIndex = 0;        // the palette entry nearest the colour

  // The target for a picture, or nothing for a format the eraser cannot paint (1-bit).
  static std::optional<EraseTarget> For(const CImage& img, COLORREF backColor);
};

// Paints the round brush of `radius` along the segment from a to b (image pixels,
// centres of pixels) into img, each touched pixel computed from `original` (the
// picture before the drag, same size) and weighed by the selection mask byte m
// (255 without a selection): old + m * (target - old) / 255, truncated toward zero;
// on 32-bit pictures only the alpha goes toward 0; on indexed ones the weighed colour
// becomes its nearest palette entry (m = 0 keeps the index).
void EraseSegment(CImage& img, const CImage& original, const CSelection* selection, const EraseTarget& target,
                  ImagePoint a, ImagePoint b, double radius);

}  // namespace view::tools
