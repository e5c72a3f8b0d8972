#include "image/modes/every_colour_table.h"

#include <atomic>
#include <vector>

#include "base/simd.h"
#include "image/modes/every_colour_table_lanes.h"
#include "image/ops/thread_pool.h"

namespace ModeGray {

namespace {

// Below this a picture converts in a few milliseconds, less than the table takes to make.
constexpr int64_t kLargePicture = int64_t(1) << 22;
// Stretches of this many pixels (about a row of a large picture, so that the probe costs
// little beside the conversion) may touch at most a quarter as many 64-byte lines of the
// table: past that the look-ups miss the cache more often than the sums cost.
constexpr int32_t kStretch = 4096;
constexpr int32_t kMostLines = kStretch / 4;
constexpr uint32_t kLines = kEveryColour / 64;

}  // namespace

bool EveryColourTablePays(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride,
                          int32_t bytesPerPixel) {
  if (width <= 0 || int64_t(width) * height < kLargePicture) return false;
  // Stretches at a quarter, half and three quarters of the height, each running on
  // across rows from its first, probed side by side.
  std::atomic<bool> scattered{false};
  ThreadPool::Run(3, [&](int32_t part) {
    std::vector<uint64_t> seen(kLines / 64);
    int32_t lines = 0, y = int32_t(int64_t(height) * (part + 1) / 4), x = 0;
    for (int32_t i = 0; i < kStretch && y < height; ++i) {
      const uint8_t* p = pixels + int64_t(y) * stride + int64_t(x) * bytesPerPixel;
      const uint32_t line = ColourSlot(ColourWord(p, false)) / 64;
      uint64_t& word = seen[line / 64];
      const uint64_t bit = uint64_t(1) << (line % 64);
      lines += (word & bit) == 0;
      word |= bit;
      if (++x == width) x = 0, ++y;
    }
    if (lines > kMostLines) scattered = true;
  });
  return !scattered;
}

EveryColourForms EveryColourFormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {Row24Wide, Row32Wide};
#endif
  (void)level;
  return {};
}

void EveryColourRow24(const EveryColourForms& forms, const uint8_t* table, const uint8_t* src, int32_t width,
                      uint8_t* dst) {
  int32_t x = forms.Row24 ? forms.Row24(table, src, width, dst) : 0;
  // Four bytes read a pixel, except the row's last, whose fourth may lie past the block.
  for (src += int64_t(x) * 3; x < width; ++x, src += 3) dst[x] = table[ColourSlot(ColourWord(src, x + 1 < width))];
}

bool EveryColourRow32(const EveryColourForms& forms, const uint8_t* table, const uint8_t* src, int32_t width,
                      uint8_t* dst) {
  bool opaque = true;
  int32_t x = forms.Row32 ? forms.Row32(table, src, width, dst, opaque) : 0;
  for (src += int64_t(x) * 4; x < width; ++x, src += 4) {
    dst[x] = table[ColourSlot(ColourWord(src, true))];
    opaque &= src[3] == 255;
  }
  return opaque;
}

}  // namespace ModeGray
