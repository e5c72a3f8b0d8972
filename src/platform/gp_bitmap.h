#pragma once
#include <cstdint>

#include "platform/colors.h"

namespace platform {

// The imaging library's bitmap over pixel memory someone else owns: no copy is made.
// It keeps its own copy of the palette, handed to it by the owner.
class GpBitmap {
 public:
  GpBitmap(int32_t width, int32_t height, int32_t stride, int32_t format, uint8_t* scan0)
      : width_(width), height_(height), stride_(stride), format_(format), scan0_(scan0) {}
  GpBitmap(const GpBitmap&) = delete;
  GpBitmap& operator=(const GpBitmap&) = delete;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Stride() const { return stride_; }
  int32_t Format() const { return format_; }
  uint8_t* Scan0() const { return scan0_; }

  void SetPalette(const ColorPalette& p) { palette_ = p; }
  const ColorPalette& Palette() const { return palette_; }

 private:
  int32_t width_, height_, stride_, format_;
  uint8_t* scan0_;
  ColorPalette palette_;
};

// The imaging library's drawing surface on a device context. It only keeps its modes
// until drawing with it is needed.
namespace SmoothingMode {
constexpr int32_t None = 3;
constexpr int32_t AntiAlias = 4;
}  // namespace SmoothingMode
namespace PixelOffsetMode {
constexpr int32_t Default = 0;
constexpr int32_t Half = 4;
}  // namespace PixelOffsetMode

class Dc;
class GpGraphics {
 public:
  explicit GpGraphics(Dc* dc) : dc_(dc) {}
  Dc* Target() const { return dc_; }
  int32_t Smoothing() const { return smoothing_; }
  void SetSmoothing(int32_t mode) { smoothing_ = mode; }
  int32_t PixelOffset() const { return pixelOffset_; }
  void SetPixelOffset(int32_t mode) { pixelOffset_ = mode; }

 private:
  Dc* dc_;
  int32_t smoothing_ = 0;
  int32_t pixelOffset_ = PixelOffsetMode::Default;
};

}  // namespace platform
