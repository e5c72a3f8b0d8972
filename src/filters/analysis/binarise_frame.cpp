#include "filters/analysis/binarise_frame.h"

#include <algorithm>
#include <array>
#include <vector>

#include "image/ops/operation_frame.h"
#include "image/ops/thread_pool.h"

namespace binarise {

GreyHistogram HistogramOfWorkingArea(const CImage& img) {
  GreyHistogram h;
  const uint8_t* bits = img.Pointer();
  const std::vector<SelectedRow> rows = SelectedRows(img);
  // Bands of rows count on the pool, each into four tables taken in turn (a run of one
  // level would otherwise wait on its own count); the sums are the same in any order.
  constexpr size_t kRowsPerBand = 128;
  const int32_t bands = int32_t((rows.size() + kRowsPerBand - 1) / kRowsPerBand);
  std::vector<std::array<std::array<int64_t, 256>, 4>> counts(static_cast<size_t>(bands));
  ThreadPool::Run(bands, [&](int32_t band) {
    std::array<std::array<int64_t, 256>, 4>& c = counts[size_t(band)];
    for (std::array<int64_t, 256>& t : c) t.fill(0);
    const size_t end = std::min(rows.size(), size_t(band + 1) * kRowsPerBand);
    for (size_t k = size_t(band) * kRowsPerBand; k < end; ++k) {
      const SelectedRow& r = rows[k];
      const uint8_t* row = bits + int64_t(r.Y) * img.Stride();
      int32_t x = r.X0;
      for (; x + 3 <= r.X1; x += 4) {
        ++c[0][row[x]];
        ++c[1][row[x + 1]];
        ++c[2][row[x + 2]];
        ++c[3][row[x + 3]];
      }
      for (; x <= r.X1; ++x) ++c[0][row[x]];
    }
  });
  for (const auto& c : counts)
    for (const std::array<int64_t, 256>& t : c)
      for (size_t g = 0; g < 256; ++g) h.Count[g] += t[g];
  for (const SelectedRow& r : rows) h.N += r.X1 - r.X0 + 1;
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
  std::array<uint8_t, 256> level{};
  for (size_t g = 0; g < 256; ++g) level[g] = white[g] ? 255 : 0;
  ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    uint8_t* row = bits + y * stride;
    if (!mask) {
      for (int32_t x = x0; x <= x1; ++x) row[x] = level[row[x]];
      return;
    }
    for (int32_t x = x0; x <= x1; ++x) {
      const uint8_t p = row[x];
      row[x] = WriteBack(p, mask[x - x0], white[p], WhiteForm::Toggle);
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
