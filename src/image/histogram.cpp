#include <algorithm>
#include <vector>

#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "image/histogram_channel.h"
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
  // Neighbouring pixels often share a value; four tables let their increments run
  // side by side instead of waiting on each other.
  std::vector<int32_t> parts(size_t(4) * 768, 0);
  int32_t* part[4] = {parts.data(), parts.data() + 768, parts.data() + 2 * 768, parts.data() + 3 * 768};
  for (int64_t y = r.Top; y <= r.Bottom; ++y) {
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
  const size_t n = Channel == HistogramChannel::Separate ? 768 : 256;
  for (size_t i = 0; i < n; ++i) h[i] += part[0][i] + part[1][i] + part[2][i] + part[3][i];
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
