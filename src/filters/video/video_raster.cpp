// Video raster: each pixel keeps the one channel that a small repeating pattern of
// channel numbers (0 blue, 1 green, 2 red) names for its place, the others go dark; the
// additive mode brightens that channel and keeps the others. The pattern is anchored at
// the image's origin.
#include <vector>

#include "filters/filter_frame.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"

namespace {

struct Pattern {
  int32_t W, H;
  const char* Cells;  // row by row
};

constexpr Pattern kPatterns[] = {
    {2, 6, "010212102021"},
    {4, 12, "001100110022002211221122110011002200220022112211"},
    {1, 3, "012"},
    {1, 6, "001122"},
    {2, 12, "010102021212101020202121"},
    {3, 3, "012201120"},
    {6, 6, "001122001122220011220011112200112200"},
    {6, 18,
     "220000222002222222222112221111111111001111000110000000000220002222222222112222111221111111111001110000000000"},
    {5, 15, "012001112001222001200111220122000122011122012200011201122201120001120112220"},
};

}  // namespace

bool CImage::Video(int32_t& patternMode, bool& additive, bool& rotated) {
  return RunPixelFilter(*this, FilterCaption("Video", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect&) {
    // The dialog offers patterns 0 .. 8; any other number changes nothing.
    if (patternMode < 0 || patternMode > 8) return;
    const Pattern& pat = kPatterns[patternMode];
    const bool add = additive, turn = rotated;
    const int32_t channels = std::min(bpp, 3);
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const int32_t count = x1 - x0 + 1;
      thread_local std::vector<uint8_t> out;
      uint8_t* dst = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
      out.assign(dst, dst + int64_t(count) * bpp);
      for (int32_t i = 0; i < count; ++i) {
        const int32_t x = x0 + i;
        const int32_t k = turn ? pat.Cells[pat.W * (x % pat.H) + y % pat.W] - '0'
                               : pat.Cells[pat.W * (y % pat.H) + x % pat.W] - '0';
        uint8_t* px = &out[size_t(i) * size_t(bpp)];
        for (int32_t c = 0; c < channels; ++c) {
          const int32_t kept = c == k ? px[c] : 0;
          px[c] = uint8_t(add ? std::min(255, kept + px[c]) : kept);
        }
      }
      BlendRowByMask(dst, out.data(), mask, count, bpp, channels);
    });
  });
}
