#pragma once
#include <cstdint>
#include <vector>

class CImage;
class QImage;

// The two ways a frame reaches the about box's back buffer.
namespace AboutFrame {

// A frame of width x height 32-bit pixels (0x00RRGGBB) stored bottom row first: frame
// row r becomes window row height - 1 - r.
void ShowBottomUp(const std::vector<uint32_t>& frame, int32_t width, int32_t height, QImage& window);

// The top-left part of a 24- or 32-bit image that fits the window, as a block copy;
// the rest of the window, and any other image, is black.
void ShowImage(const CImage& image, QImage& window);

}  // namespace AboutFrame
