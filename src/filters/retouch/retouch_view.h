#pragma once
#include <array>
#include <cstdint>

// The retouch window's own view of the document, without widgets: the zoom steps, the
// scroll geometry, the mapping from window to image pixels and the nearest-neighbour
// drawing of the visible part into a 24-bit buffer.
namespace retouch {

// 101 zoom steps from "the longer side at 400 pixels" (or 100 % for small pictures) to
// 2000 %, one of them exactly 100 %.
struct ZoomSteps {
  std::array<double, 101> Table{};
  int32_t OneIndex = 0;
};
ZoomSteps BuildZoomTable(int32_t width, int32_t height);

// What a scroll bar is told: its range, its steps and whether it is enabled.
struct ScrollBarSetting {
  bool Enabled = false;
  int32_t Maximum = 0, SmallChange = 1, LargeChange = 1;
};

// One axis of the scroll geometry.
struct ViewAxis {
  double Scroll = 0, MaxScroll = 0, ScrollScale = 1;
  int32_t Offset = 0, Display = 0;
  double LastScroll = 0, LastMaxScroll = 0;
  ScrollBarSetting Bar;
};

struct ViewGeometry {
  double Zoom = 1;
  int32_t ViewWidth = 0, ViewHeight = 0;
  int32_t ImageWidth = 0, ImageHeight = 0;
  ViewAxis X, Y;

  // Integer image coordinates of a window point; they may lie outside the image.
  int32_t WindowToImageX(double x) const;
  int32_t WindowToImageY(double y) const;
  // The ranges, offsets and display sizes for the present zoom and view size.
  void UpdateScrollRanges();
  // Scroll positions into 0..MaxScroll; true when they differ from the last applied
  // ones (the bars must then be set to BarValueX/Y).
  bool ClampScrollPosition();
  int32_t BarValueX() const;
  int32_t BarValueY() const;
  // The zoom that shows the whole picture (1 when it fits).
  double FitZoom() const;
  // A new zoom keeping the image point at the centre of the shown part; false (nothing
  // changed) outside 0.02..20 or when the picture would be a pixel or less.
  bool SetZoom(double z);
  // After a resize: keeps the relative scroll position, or centres a picture that
  // starts to scroll.
  void KeepRelativeScroll();
};

// The slider step whose range holds `zoom` (table(i) <= zoom < table(i + 1)), or -1.
int32_t ZoomStepOf(const ZoomSteps& steps, double zoom);

// A 24-bit top-down buffer: rows of ((3 width + 3) / 4) * 4 bytes.
struct ViewBuffer {
  int32_t Width = 0, Height = 0, Stride = 0;
  uint8_t* Bits = nullptr;
};

// The picture (24-bit pixels) as the geometry shows it, on a grey 192 surround.
void RenderImage(const ViewGeometry& g, const uint8_t* pixels, int32_t stride, const ViewBuffer& out);

// Nearest-neighbour copy of a source block to a destination block of the buffer, clipped
// to the buffer; map entries outside the picture take its last column or row.
void StretchToView(const ViewBuffer& out, int32_t destLeft, int32_t destTop, int32_t destWidth, int32_t destHeight,
                   const uint8_t* pixels, int32_t stride, int32_t imageWidth, int32_t imageHeight, int32_t srcLeft,
                   int32_t srcTop, int32_t srcWidth, int32_t srcHeight);

}  // namespace retouch
