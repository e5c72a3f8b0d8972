// Adds noise from a table of 15001 zero-mean values drawn up front: uniform in
// -Amount .. Amount or Gaussian with deviation Amount. Every row reads the table from a
// random start, wrapping at its end, so rows of any width draw from the same values.
#include <vector>

#include "filters/filter_frame.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"
#include "platform/rnd.h"

namespace {

constexpr int32_t kTableSize = 15001;

std::vector<int32_t> NoiseTable(int32_t amount, bool gaussian) {
  std::vector<int32_t> t(kTableSize);
  for (int32_t& v : t) {
    const double d = gaussian ? amount * CImage::GausseRnd() : (2 * platform::Rnd::Next() - 1) * amount;
    v = RoundHalfEven(Clamp(d, -512.0, 512.0));  // beyond +-255 every sum clamps alike
  }
  return t;
}

}  // namespace

bool CImage::AddNoise(int32_t amount, int32_t noiseType, bool homochromy) {
  return RunFilter(*this, FilterCaption("AddNoise", CaptionAt::Operation), [&] {
    platform::Rnd::SeedFromClock();
    const std::vector<int32_t> table = NoiseTable(amount, noiseType == 1);
    const int32_t bpp = FilterBytesPerPixel(*this);
    if (bpp == 0) return true;
    const std::vector<SelectedRow> rows = SelectedRows(*this);
    // The row starts are drawn in the order of the rows, so the bytes do not depend on
    // how the rows are then shared among the threads.
    std::vector<int32_t> starts(rows.size());
    for (int32_t& s : starts) s = RoundHalfEven(platform::Rnd::Next() * 2000);
    const int32_t channels = std::min(bpp, 3), perPixel = bpp == 1 || homochromy ? 1 : 3;
    const MaskReader mask = MaskReader::Of(*this);
    ForEachRowBand(int32_t(rows.size()), SelectedRowBytes(*this, rows), [&](int32_t first, int32_t end) {
      std::vector<uint8_t> out;
      for (int32_t i = first; i < end; ++i) {
        int32_t p = starts[size_t(i)];
        auto row = [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* m) {
          uint8_t* dst = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
          out.assign(dst, dst + int64_t(x1 - x0 + 1) * bpp);
          for (uint8_t* px = out.data(); px < out.data() + out.size(); px += bpp)
            for (int32_t c = 0; c < channels; ++c) {
              px[c] = ClampToByte(px[c] + table[size_t(p)]);
              if (perPixel == 3 || c == channels - 1) p = p + 1 == kTableSize ? 0 : p + 1;
            }
          BlendRowByMask(dst, out.data(), m, x1 - x0 + 1, bpp, channels);
        };
        RunSelectedRows(mask, rows.data(), i, i + 1, row);
      }
    });
    return true;
  });
}
