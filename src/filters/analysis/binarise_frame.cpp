#include "filters/analysis/binarise_frame.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

#include "image/ops/operation_frame.h"
#include "image/ops/thread_pool.h"

namespace binarise {

GreyHistogram HistogramOfWorkingArea(const CImage& img) {
  GreyHistogram h;
  const uint8_t* bits = img.Pointer();
  const std::vector<SelectedRow> rows = SelectedRows(img);
  // Bands of rows count on the pool, each into eight tables of its own taken in turn (a
  // run of one level would otherwise wait on its own count), then add them to the whole;
  // the sums are the same in any order. A band holds fewer pixels than the image, so its
  // counts fit 32 bits. The tables live on the band's stack: fresh memory for them would
  // cost more in page faults than the counting.
  constexpr size_t kRowsPerBand = 128, kTables = 8;
  const int32_t bands = int32_t((rows.size() + kRowsPerBand - 1) / kRowsPerBand);
  std::mutex adding;
  ThreadPool::Run(bands, [&](int32_t band) {
    std::array<std::array<uint32_t, 256>, kTables> c{};
    const size_t end = std::min(rows.size(), size_t(band + 1) * kRowsPerBand);
    for (size_t k = size_t(band) * kRowsPerBand; k < end; ++k) {
      const SelectedRow& r = rows[k];
      const uint8_t* row = bits + int64_t(r.Y) * img.Stride();
      int32_t x = r.X0;
      for (; x + int32_t(kTables) - 1 <= r.X1; x += int32_t(kTables))
        for (size_t t = 0; t < kTables; ++t) ++c[t][row[x + int32_t(t)]];
      for (; x <= r.X1; ++x) ++c[0][row[x]];
    }
    std::array<int64_t, 256> sum{};
    for (const std::array<uint32_t, 256>& t : c)
      for (size_t g = 0; g < 256; ++g) sum[g] += t[g];
    const std::lock_guard<std::mutex> lock(adding);
    for (size_t g = 0; g < 256; ++g) h.Count[g] += sum[g];
  });
  for (const SelectedRow& r : rows) h.N += r.X1 - r.X0 + 1;
  for (int32_t g = 0; g < 256; ++g) {
    if (!h.Count[size_t(g)]) continue;
    h.Min = std::min(h.Min, g);
    h.Max = std::max(h.Max, g);
  }
  return h;
}

namespace {

// Every working-area pixel p white where white(p), black elsewhere, with the toggle
// blend where the mask is partial. The unmasked rows are one test a byte, which the
// vectoriser takes many bytes at a time where the test is a comparison.
template <class White>
void WriteWhere(CImage& img, White white) {
  uint8_t* bits = img.Pointer();
  const int64_t stride = img.Stride();
  ForEachSelectedRow(img, RowOrder::Bands, [&, white](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    uint8_t* row = bits + y * stride;
    if (!mask) {
      for (int32_t x = x0; x <= x1; ++x) row[x] = white(row[x]) ? 255 : 0;
      return;
    }
    for (int32_t x = x0; x <= x1; ++x) {
      const uint8_t p = row[x];
      row[x] = WriteBack(p, mask[x - x0], white(p), WhiteForm::Toggle);
    }
  });
}

}  // namespace

void WriteByLevel(CImage& img, const std::array<bool, 256>& white) {
  WriteWhere(img, [&](uint8_t p) { return white[p]; });
}

void WriteAbove(CImage& img, int32_t t) {
  // As a comparison of bytes: no level lies above 255, every level above a negative t.
  if (t >= 255) return WriteWhere(img, [](uint8_t) { return false; });
  const uint8_t lowest = uint8_t(std::max(t + 1, 0));
  WriteWhere(img, [lowest](uint8_t p) { return p >= lowest; });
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
