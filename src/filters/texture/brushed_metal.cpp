// Brushed metal: rows of noise around a base colour under a sheen that rises and falls
// once across the width, smeared along each row by a running box average that wraps at
// the image's sides. The noise table and every row's start in it are drawn first, in the
// order of the rows, so the rows can then run in bands.
#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/filter_captions.h"
#include "filters/window_sums.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"
#include "platform/colors.h"
#include "platform/rnd.h"

namespace {

// The laid-out row of the thread running a band.
std::vector<int32_t>& LaidRow() {
  thread_local std::vector<int32_t> laid;
  return laid;
}

}  // namespace

bool CImage::BrushedMetal(int32_t color, int32_t radius, int32_t amount, int32_t shine, bool monochrome) {
  // The refusal names the menu's command; the events keep their own caption.
  if (RefuseEmptySelection(*this, FilterCaption("BrushedMetal", CaptionAt::Refusal))) return false;
  // The rows' working lines are had before the first is laid; a failure refuses.
  constexpr const char* kCaption = FilterCaption("BrushedMetal", CaptionAt::Operation);
  return RunInScope(*this, kCaption, ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t bpp = FilterBytesPerPixel(*this);
    if (bpp == 0) return true;
    const int32_t w = Width();
    const int32_t r = std::max(radius, 0), boxWidth = 2 * r + 1;

    std::vector<int32_t> sheen(static_cast<size_t>(w));
    for (int32_t x = 0; x < w; ++x)
      sheen[size_t(x)] = RoundHalfEven(shine / 100.0 * 255 * std::sin(double(x) / w * 3.1415926));
    // Zero-mean noise, so the default amount leaves the metal as bright as its colour.
    std::vector<int32_t> noise(size_t(bpp + 1) * size_t(w));
    for (int32_t& n : noise) n = RoundHalfEven(amount * GausseRnd());

    const std::vector<SelectedRow> rows = SelectedRows(*this);
    std::vector<int32_t> starts(rows.size());
    for (int32_t& e : starts) e = RoundHalfEven(platform::Rnd::Next() * w);

    const int32_t base[3] = {platform::BlueOf(color), platform::GreenOf(color), platform::RedOf(color)};
    const int32_t grey = (base[0] + 2 * base[1] + base[2]) / 4;
    const int32_t channels = bpp == 1 ? 1 : 3;
    const MaskReader mask = MaskReader::Of(*this);
    // The box means by one multiplication each: every sum lies within 0 .. 255 boxWidth.
    const WindowSums::FloorDivider byWidth(boxWidth);
    // Where the box is narrower than the row, the row is laid out with its wrapped columns
    // on both sides (r + 1 before, r after), so the running sum walks it without turning
    // round; wider boxes turn round at the row's ends. Every thread's line is had first.
    const bool wings = r < w;
    const size_t lead = wings ? size_t(r) + 1 : 0, ch = size_t(channels);
    const size_t laidSize = (size_t(w) + (wings ? 2 * size_t(r) + 1 : 0)) * ch;
    static ThreadPool::GrownEverywhere grown;
    ThreadPool::GrowOnEachThread(grown, laidSize, [](size_t n) { LaidRow().reserve(n); });
    ForEachRowBand(int32_t(rows.size()), SelectedRowBytes(*this, rows), [&](int32_t first, int32_t end) {
      std::vector<int32_t>& laid = LaidRow();
      laid.assign(laidSize, 0);
      int32_t* row = laid.data() + lead * ch;
      for (int32_t i = first; i < end; ++i) {
        const int32_t e = starts[size_t(i)];
        // The whole width, whatever part of it the row segment covers: the box wraps.
        const int32_t* n = noise.data() + e;
        if (bpp == 1) {
          for (int32_t x = 0; x < w; ++x) row[x] = Clamp(n[x] + sheen[size_t(x)] + grey, 0, 255);
        } else if (monochrome) {
          for (int32_t x = 0; x < w; ++x)
            for (int32_t c = 0; c < 3; ++c) row[x * 3 + c] = Clamp(base[c] + n[x] + sheen[size_t(x)], 0, 255);
        } else {
          for (int32_t x = 0; x < w; ++x)
            for (int32_t c = 0; c < 3; ++c) row[x * 3 + c] = Clamp(base[c] + n[x * bpp + c] + sheen[size_t(x)], 0, 255);
        }
        if (wings) {
          std::copy(row + (size_t(w) - lead) * ch, row + size_t(w) * ch, laid.data());
          std::copy(row, row + size_t(r) * ch, row + size_t(w) * ch);
        }
        auto segment = [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* m) {
          uint8_t* p = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
          int32_t sum[3] = {0, 0, 0};
          if (wings) {
            // Column x of the row stands at x + r + 1 of the laid row: the box of x0 is
            // x0 + 1 .. x0 + 2r + 1 there, and each step takes in x + 2r + 1 and drops x.
            const int32_t* at = laid.data() + size_t(x0) * ch;
            for (size_t k = ch; k <= (2 * size_t(r) + 1) * ch; k += ch)
              for (size_t c = 0; c < ch; ++c) sum[c] += at[k + c];
            const size_t reach = (2 * size_t(r) + 1) * ch;
            for (int32_t x = x0; x <= x1; ++x, p += bpp, at += ch) {
              if (x > x0)
                for (size_t c = 0; c < ch; ++c) sum[c] += at[reach + c] - at[c];
              const int32_t mw = m ? m[x - x0] : 255;
              if (mw == 0) continue;
              for (size_t c = 0; c < ch; ++c) p[c] = BlendByMask(p[c], byWidth(sum[c]), mw);
            }
            return;
          }
          int32_t first0, last0;
          Modulo(x0 - r, w, first0);
          Modulo(x0 + r, w, last0);
          for (int32_t k = -r, at = first0; k <= r; ++k, at = at + 1 == w ? 0 : at + 1)
            for (int32_t c = 0; c < channels; ++c) sum[c] += row[size_t(at) * ch + size_t(c)];
          // Columns entering and leaving the box, both already on the image.
          int32_t enter = last0, leave = first0;
          for (int32_t x = x0; x <= x1; ++x, p += bpp) {
            if (x > x0) {
              enter = enter + 1 == w ? 0 : enter + 1;
              for (int32_t c = 0; c < channels; ++c)
                sum[c] += row[size_t(enter) * ch + size_t(c)] - row[size_t(leave) * ch + size_t(c)];
              leave = leave + 1 == w ? 0 : leave + 1;
            }
            const int32_t mw = m ? m[x - x0] : 255;
            if (mw == 0) continue;
            for (int32_t c = 0; c < channels; ++c) p[c] = BlendByMask(p[c], byWidth(sum[c]), mw);
          }
        };
        RunSelectedRows(mask, rows.data(), i, i + 1, segment);
      }
    });
    return true;
  });
}
