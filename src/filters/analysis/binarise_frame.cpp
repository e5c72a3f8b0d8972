#include "filters/analysis/binarise_frame.h"

#include <algorithm>

#include "image/ops/operation_frame.h"

namespace binarise {

GreyHistogram HistogramOfWorkingArea(const CImage& img) {
  GreyHistogram h;
  const uint8_t* bits = img.Pointer();
  for (const SelectedRow& r : SelectedRows(img)) {
    const uint8_t* row = bits + int64_t(r.Y) * img.Stride();
    for (int32_t x = r.X0; x <= r.X1; ++x) ++h.Count[row[x]];
    h.N += r.X1 - r.X0 + 1;
  }
  for (int32_t g = 0; g < 256; ++g) {
    if (!h.Count[size_t(g)]) continue;
    h.Min = std::min(h.Min, g);
    h.Max = std::max(h.Max, g);
  }
  return h;
}

void WriteByLevel(CImage& img, const std::array<bool, 256>& white) {
  uint8_t* bits = img.Pointer();
  const int64_t stride = img.Stride();
  ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    uint8_t* row = bits + y * stride;
    for (int32_t x = x0; x <= x1; ++x) {
      const uint8_t p = row[x];
      row[x] = mask ? WriteBack(p, mask[x - x0], white[p], WhiteForm::Toggle) : (white[p] ? 255 : 0);
    }
  });
}

void WriteAbove(CImage& img, int32_t t) {
  std::array<bool, 256> white{};
  for (int32_t g = 0; g < 256; ++g) white[size_t(g)] = g > t;
  WriteByLevel(img, white);
}

std::string ThresholdInfo(int32_t t) { return " /阈值:" + std::to_string(t); }

platform::Rect WorkingBox(const CImage& img) {
  const std::vector<SelectedRow> rows = SelectedRows(img);
  if (rows.empty()) return platform::Rect{0, 0, -1, -1};
  platform::Rect box{rows.front().X0, rows.front().Y, rows.front().X1, rows.front().Y};
  for (const SelectedRow& r : rows) {
    box.Left = std::min(box.Left, r.X0);
    box.Right = std::max(box.Right, r.X1);
    box.Top = std::min(box.Top, r.Y);
    box.Bottom = std::max(box.Bottom, r.Y);
  }
  return box;
}

}  // namespace binarise
