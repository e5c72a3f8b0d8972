#pragma once
#include <array>
#include <cstdint>

#include "platform/geometry.h"

namespace filterui {

// The filter dialog's preview pane as numbers: at most 256 x 256 pixels of the zoomed
// image, centred in a 275 x 275 area, at one of the 21 zoom steps, with the scroll
// position in zoomed pixels. Nothing here draws.
struct PreviewGeometry {
  static constexpr int32_t kViewMax = 256;
  static constexpr int32_t kArea = 275;
  static constexpr int kMinStep = -10, kMaxStep = 10;

  struct Axis {
    int32_t View = 0;
    int32_t ScrollMax = 0;
    int32_t Scroll = 0;
  };
  // The part of the image to draw and where it lands in the pane, along one axis: the
  // source may run up to two pixels past the image and the destination may start left
  // of the pane.
  struct Span {
    int32_t Src, SrcLen, Dst, DstLen;
    friend bool operator==(const Span&, const Span&) = default;
  };
  // A line of the centre cross, both ends drawn.
  struct Segment {
    int32_t X1, Y1, X2, Y2;
    friend bool operator==(const Segment&, const Segment&) = default;
  };

  int32_t ImageWidth = 0, ImageHeight = 0;
  int ZoomStep = 0;
  Axis X, Y;

  PreviewGeometry() = default;
  PreviewGeometry(int32_t w, int32_t h) : ImageWidth(w), ImageHeight(h) { Layout(); }

  double Scale() const;
  // The zoom step as the read-out shows it: "100%".
  int32_t Percent() const;
  // View size, scroll range and (centred) scroll position for the present step.
  void Layout();
  // The pane window with its 1-px border, in the dialog's 275 x 275 area.
  platform::Rect PaneRect() const;  // Left, Top, width in Right, height in Bottom
  Span SpanOf(bool horizontal) const;
  int32_t PaneToImage(bool horizontal, int32_t v, bool roundHalfUp) const;
  int32_t ImageToPane(bool horizontal, int32_t v) const;
  void ClampScroll();
  // One step in (mode 1) or out (mode 0) about the middle of the view. False when the
  // step stayed (a limit): the scroll is then left alone.
  bool Zoom(int mode);
  std::array<Segment, 4> Cross(int32_t centerX, int32_t centerY) const;
};

}  // namespace filterui
