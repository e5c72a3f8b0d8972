#include <algorithm>
#include <cstring>
#include <vector>

#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "image/histogram_channel.h"
#include "image/ops/row_bands.h"
#include "base/pixel_math.h"

namespace {

using platform::Rect;

// The blue, green and red of one pixel.
struct Bgr {
  uint8_t B, G, R;
};

// Adds one walked pixel to the counts that the channel names.
template <int Channel>
inline void Count(int32_t* h, Bgr c) {
  if constexpr (Channel == HistogramChannel::Blue) {
    ++h[c.B];
  } else if constexpr (Channel == HistogramChannel::Green) {
    ++h[c.G];
  } else if constexpr (Channel == HistogramChannel::Red) {
    ++h[c.R];
  } else if constexpr (Channel == HistogramChannel::AllInOne) {
    ++h[c.B];
    ++h[c.G];
    ++h[c.R];
  } else if constexpr (Channel == HistogramChannel::Luminosity) {
    ++h[(c.R + 2 * c.G + c.B) >> 2];
  } else if constexpr (Channel == HistogramChannel::Separate) {
    ++h[c.B];
    ++h[256 + c.G];
    ++h[512 + c.R];
  }
}

// Every row of a rectangle, in fixed bands on the pool: countRows(part, y0, y1) counts
// rows y0..y1 - 1 into four tables of n, each band's tables are summed into its own
// counts, and those are added up afterwards, so the counts are the same on any number
// of threads. Neighbouring pixels often share a value; the four tables let their
// increments run side by side instead of waiting on each other.
template <size_t n, class CountRows>
void CountInBands(int32_t* h, const CImage& img, const Rect& r, CountRows countRows) {
  const int32_t rows = int32_t(r.Bottom - r.Top + 1);
  const int32_t per = RowsPerBand(img.Stride());
  const int32_t bands = int32_t((int64_t(rows) + per - 1) / per);
  std::vector<int32_t> sums(size_t(bands) * n, 0);
  ThreadPool::Run(bands, [&](int32_t band) {
    int32_t tables[4][n] = {};
    int32_t* const part[4] = {tables[0], tables[1], tables[2], tables[3]};
    const int64_t y0 = r.Top + int64_t(band) * per;
    countRows(part, y0, std::min<int64_t>(r.Bottom + 1, y0 + per));
    int32_t* out = sums.data() + size_t(band) * n;
    for (size_t i = 0; i < n; ++i) out[i] = tables[0][i] + tables[1][i] + tables[2][i] + tables[3][i];
  });
  for (int32_t band = 0; band < bands; ++band) {
    const int32_t* in = sums.data() + size_t(band) * n;
    for (size_t i = 0; i < n; ++i) h[i] += in[i];
  }
}

// Walks one rectangle (already inside the image) every `step` rows and columns;
// fetch(row, x) gives the pixel's colour.
template <int Channel, class Fetch>
void CountRect(int32_t* h, const CImage& img, const Rect& r, int64_t step, Fetch fetch) {
  if (step > 1) {
    for (int64_t y = r.Top; y <= r.Bottom; y += step) {
      const uint8_t* row = img.Pointer() + y * img.Stride();
      for (int64_t x = r.Left; x <= r.Right; x += step) Count<Channel>(h, fetch(row, x));
    }
    return;
  }
  constexpr size_t n = Channel == HistogramChannel::Separate ? 768 : 256;
  CountInBands<n>(h, img, r, [&](int32_t* const* part, int64_t y0, int64_t y1) {
    for (int64_t y = y0; y < y1; ++y) {
      const uint8_t* row = img.Pointer() + y * img.Stride();
      int64_t x = r.Left;
      for (; x + 3 <= r.Right; x += 4) {
        Count<Channel>(part[0], fetch(row, x));
        Count<Channel>(part[1], fetch(row, x + 1));
        Count<Channel>(part[2], fetch(row, x + 2));
        Count<Channel>(part[3], fetch(row, x + 3));
      }
      for (; x <= r.Right; ++x) Count<Channel>(part[0], fetch(row, x));
    }
  });
}

// Every byte of the rectangle's rows counted into one histogram: the three colours of
// 24-bit pixels counted together, or grey values.
void CountBytes(int32_t* h, const CImage& img, const Rect& r, int64_t bytesPerPixel) {
  CountInBands<256>(h, img, r, [&](int32_t* const* part, int64_t y0, int64_t y1) {
    for (int64_t y = y0; y < y1; ++y) {
      const uint8_t* p = img.Pointer() + y * img.Stride() + r.Left * bytesPerPixel;
      const uint8_t* const end = img.Pointer() + y * img.Stride() + (r.Right + 1) * bytesPerPixel;
      for (; end - p >= 8; p += 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        ++part[0][v & 0xFF];
        ++part[1][(v >> 8) & 0xFF];
        ++part[2][(v >> 16) & 0xFF];
        ++part[3][(v >> 24) & 0xFF];
        ++part[0][(v >> 32) & 0xFF];
        ++part[1][(v >> 40) & 0xFF];
        ++part[2][(v >> 48) & 0xFF];
        ++part[3][v >> 56];
      }
      for (; p < end; ++p) ++part[0][*p];
    }
  });
}

template <class Fetch>
void CountRectByChannel(int32_t* h, int32_t channel, const CImage& img, const Rect& r, int64_t step,
                        Fetch fetch) {
  switch (channel) {
    case HistogramChannel::Blue: CountRect<HistogramChannel::Blue>(h, img, r, step, fetch); break;
    case HistogramChannel::Green: CountRect<HistogramChannel::Green>(h, img, r, step, fetch); break;
    case HistogramChannel::Red: CountRect<HistogramChannel::Red>(h, img, r, step, fetch); break;
    case HistogramChannel::AllInOne: CountRect<HistogramChannel::AllInOne>(h, img, r, step, fetch); break;
    case HistogramChannel::Luminosity: CountRect<HistogramChannel::Luminosity>(h, img, r, step, fetch); break;
    case HistogramChannel::Separate: CountRect<HistogramChannel::Separate>(h, img, r, step, fetch); break;
    default: break;
  }
}

Bgr PaletteColor(const ColorPalette& pal, uint32_t index) {
  const uint32_t e = pal.Entries[index];
  return {uint8_t(e), uint8_t(e >> 8), uint8_t(e >> 16)};
}

}  // namespace

int32_t CImage::GetSelectedPixelCount(int32_t cacheLevel) const {
  // A step below 1 would divide by zero or never advance; 1 counts every pixel.
  const int64_t step = std::max(cacheLevel, 1);
  if (!selection_ || selection_->UseDefaultSetting())
    return RoundHalfEven(double(width_) * double(height_) / double(step) / double(step));
  const uint8_t* mask = selection_->Pointer();
  if (!mask) return 0;
  Rect r;
  GetSelectionMaskRect(r);
  const int64_t stride = selection_->Stride();
  int32_t count = 0;
  for (int64_t y = r.Top; y <= r.Bottom; y += step) {
    const uint8_t* row = mask + (y - selection_->Top()) * stride;
    for (int64_t x = r.Left; x <= r.Right; x += step) count += row[x - selection_->Left()] != 0;
  }
  return count;
}

bool CImage::GetHistgramArray(std::vector<int32_t>& histGram, int32_t channel, int32_t cacheLevel) const {
  if (dealRects_.empty()) return false;
  histGram.assign(channel == HistogramChannel::Separate ? 768 : 256, 0);
  if (!Pointer()) return true;
  int32_t* h = histGram.data();
  // 4-bit images are always walked in full.
  const int64_t step = pixelFormat_ == PixelFormat4bppIndexed ? 1 : std::max(cacheLevel, 1);
  const ColorPalette& pal = palette_;

  for (const Rect& d : dealRects_) {
    // The selected area may reach past an image that shrank since; walk only pixels.
    const Rect r{std::max(d.Left, 0), std::max(d.Top, 0), std::min(d.Right, width_ - 1),
                 std::min(d.Bottom, height_ - 1)};
    if (r.Left > r.Right || r.Top > r.Bottom) continue;
    switch (pixelFormat_) {
      case PixelFormat24bppRGB:
        if (channel == HistogramChannel::AllInOne && step == 1) {
          CountBytes(h, *this, r, 3);
          break;
        }
        CountRectByChannel(h, channel, *this, r, step, [](const uint8_t* row, int64_t x) {
          const uint8_t* p = row + x * 3;
          return Bgr{p[0], p[1], p[2]};
        });
        break;
      case PixelFormat32bppARGB:
        CountRectByChannel(h, channel, *this, r, step, [](const uint8_t* row, int64_t x) {
          const uint8_t* p = row + x * 4;
          return Bgr{p[0], p[1], p[2]};
        });
        break;
      case PixelFormat8bppIndexed:
        CountRectByChannel(h, channel, *this, r, step,
                           [&pal](const uint8_t* row, int64_t x) { return PaletteColor(pal, row[x]); });
        break;
      case PixelFormat4bppIndexed:
        CountRectByChannel(h, channel, *this, r, step, [&pal](const uint8_t* row, int64_t x) {
          const uint8_t byte = row[x / 2];
          return PaletteColor(pal, x % 2 == 0 ? byte >> 4 : byte & 0x0F);
        });
        break;
      case PixelFormat8bppGray:
        // Grey counts whatever the channel; in the three-row form each row gets the
        // same counts, as a grey pixel's blue, green and red are equal.
        if (channel == HistogramChannel::Separate)
          CountRect<HistogramChannel::Separate>(h, *this, r, step, [](const uint8_t* row, int64_t x) {
            return Bgr{row[x], row[x], row[x]};
          });
        else if (step == 1)
          CountBytes(h, *this, r, 1);
        else
          CountRect<HistogramChannel::Blue>(h, *this, r, step, [](const uint8_t* row, int64_t x) {
            return Bgr{row[x], row[x], row[x]};
          });
        break;
      default:
        break;  // 1-bit and 16-bit images count nothing
    }
  }
  return true;
}
