#include "filters/filter_frame.h"

#include "image/pixel_format.h"

int32_t FilterBytesPerPixel(const CImage& img) {
  if (!img.Pointer() || img.Width() <= 0 || img.Height() <= 0) return 0;
  switch (img.PixelFormat()) {
    case PixelFormat24bppRGB: return 3;
    case PixelFormat32bppARGB: return 4;
    case PixelFormat8bppGray: return 1;
    default: return 0;
  }
}

platform::Rect WorkBoxOf(const CImage& img) {
  const std::vector<platform::Rect>& rects = img.DealRects();
  platform::Rect box{0, 0, -1, -1};
  if (rects.empty()) return box;
  // Start from the first rectangle: no fixed bound can stand for "larger than any image".
  box = rects.front();
  for (const platform::Rect& r : rects) {
    box.Left = std::min(box.Left, r.Left);
    box.Top = std::min(box.Top, r.Top);
    box.Right = std::max(box.Right, r.Right);
    box.Bottom = std::max(box.Bottom, r.Bottom);
  }
  box.Left = std::max(box.Left, 0);
  box.Top = std::max(box.Top, 0);
  box.Right = std::min(box.Right, img.Width() - 1);
  box.Bottom = std::min(box.Bottom, img.Height() - 1);
  if (box.Left > box.Right || box.Top > box.Bottom) return {0, 0, -1, -1};
  return box;
}

std::vector<SelectedRow> WorkBoxRows(const platform::Rect& box) {
  std::vector<SelectedRow> rows;
  if (box.Left > box.Right) return rows;
  rows.reserve(size_t(std::max(box.Bottom - box.Top + 1, 0)));
  for (int32_t y = box.Top; y <= box.Bottom; ++y) rows.push_back({y, box.Left, box.Right});
  return rows;
}
