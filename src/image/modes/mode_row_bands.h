#pragma once
#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace ModePixels {

// Runs fn(firstRow, endRow) over bands of rows on several threads when the image is
// large enough to pay for them. Only for conversions whose rows are independent, so
// the result is the same byte for byte however the rows are split.
template <class Fn>
void ForEachRowBand(int32_t height, int64_t bytesPerRow, Fn&& fn) {
  constexpr int64_t kMinBytesPerBand = int64_t(1) << 20;
  const int64_t total = int64_t(height) * bytesPerRow;
  const int64_t byWork = std::max<int64_t>(1, total / kMinBytesPerBand);
  const int32_t bands = int32_t(std::min<int64_t>({byWork, int64_t(std::max(1u, std::thread::hardware_concurrency())),
                                                   8, int64_t(height)}));
  if (bands < 2) {
    fn(int32_t(0), height);
    return;
  }
  auto bandStart = [&](int32_t i) { return int32_t(int64_t(height) * i / bands); };
  std::vector<std::thread> threads;
  threads.reserve(size_t(bands - 1));
  int32_t inlineFrom = bands;  // bands the calling thread runs itself
  for (int32_t i = 1; i < bands; ++i) {
    try {
      threads.emplace_back([&fn, y0 = bandStart(i), y1 = bandStart(i + 1)] { fn(y0, y1); });
    } catch (const std::system_error&) {
      inlineFrom = i;  // no more threads to be had: the rest run here
      break;
    }
  }
  fn(int32_t(0), bandStart(1));
  for (int32_t i = inlineFrom; i < bands; ++i) fn(bandStart(i), bandStart(i + 1));
  for (std::thread& t : threads) t.join();
}

// Calls fn(srcRow, dstRow) for every row of two images of the same height, rows in
// bands as above.
template <class Img, class RowFn>
void ForEachRowPair(const Img& src, Img& dst, RowFn&& fn) {
  ForEachRowBand(src.Height(), src.Stride() + dst.Stride(), [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y)
      fn(src.Pointer() + int64_t(y) * src.Stride(), dst.Pointer() + int64_t(y) * dst.Stride());
  });
}

}  // namespace ModePixels
