#include <cmath>
#include <cstdint>
#include <vector>

#include "base/pixel_math.h"
#include "filters/analysis/fft_frame.h"
#include "filters/analysis/fft_memory_guard.h"
#include "filters/analysis/transform_view_display.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"

namespace {

// Plane index shown at centred position `pos` after the quadrant swap of a side of
// `size` points: the zero frequency moves to size / 2.
int32_t SwappedIndex(int32_t pos, int32_t size) {
  const int32_t half = size / 2;
  return pos < half ? pos + half : pos - half;
}

// For each image position along a side, the plane index it shows: the image is centred
// in the padded side, the plane's quadrants swapped.
std::vector<int32_t> CentredWindow(int32_t side, int32_t padded) {
  std::vector<int32_t> map(static_cast<size_t>(side));
  const int32_t offset = fft::CentredOffset(side, padded);
  for (int32_t i = 0; i < side; ++i) map[size_t(i)] = SwappedIndex(i + offset, padded);
  return map;
}

// back + n / 255, at most 255, for n the magnitude rounded: with back in 0 .. 255 every
// n from 255 * 255 on gives 255, as do NaN and magnitudes beyond 32 bits.
inline uint8_t ForwardByte(double m, uint32_t back) {
  const double clamped = m < 65025.0 ? m : 65025.0;
  return uint8_t(std::min<uint32_t>(255, back + uint32_t(RoundHalfEvenSmall(clamped)) / 255));
}

// The bytes of the spectrum shown from a block's lane buffers, a pixel's column of lanes
// at a time; Lanes is the lane count when it is known beforehand (0 when not). The lane
// form of a full block is WriteShownRows512 (transform_view_fourier_lanes.cpp).
template <size_t Lanes>
void WriteShownLanes(const fft::ShownRows& s, size_t lanes, const float* re, const float* im) {
  if (Lanes) lanes = Lanes;
  uint8_t bytes[fft::kLanes];
  for (int32_t x = 0; x < s.Width; ++x) {
    const float* r = re + size_t(s.ColMap[x]) * lanes;
    const float* i = im + size_t(s.ColMap[x]) * lanes;
    if (s.Inverse) {
      for (size_t l = 0; l < lanes; ++l) bytes[l] = fft::ResultToByte((std::fabs(double(r[l])) + std::fabs(double(i[l]))) * 255);
    } else {
      for (size_t l = 0; l < lanes; ++l) bytes[l] = ForwardByte(std::fabs(double(r[l])) + std::fabs(double(i[l])), s.Back);
    }
    uint8_t* out = s.First + int64_t(x) * s.BytesPerPixel;
    for (size_t l = 0; l < lanes; ++l) out[int64_t(l) * s.Stride] = bytes[l];
  }
}

}  // namespace

void fft::PlainWriteShownRows(const ShownRows& s, const float* re, const float* im) {
  WriteShownLanes<kBlockLanes>(s, kBlockLanes, re, im);
}

void fft::WriteShownRows(const ShownRows& s, int32_t lanes, const float* re, const float* im, const Forms& forms) {
  if (lanes == kLanes) return forms.WriteShownRows(s, re, im);
  WriteShownLanes<0>(s, size_t(lanes), re, im);
}

bool CImage::FourierTransform(bool fillImag, bool inverseTransform, int32_t backColor, int32_t /*foreColor*/) {
  const std::string caption = "傅里叶变换";
  return fft::RunFrequencyOperation(*this, caption, {2}, [&] {
    const fft::ChannelLayout layout = fft::ChannelsOf(*this);
    const fft::PaddedSide padRows = fft::PadToPowerOfTwo(height_);
    std::vector<fft::Plane> planes = fft::MakePlanes(*this, layout, true, padRows.Size);
    const int32_t padCols = planes.front().Cols.Size;
    const std::vector<int32_t> rowMap = CentredWindow(height_, padRows.Size);
    const std::vector<int32_t> colMap = CentredWindow(width_, padCols);
    const fft::Forms forms = fft::ActiveForms();
    OperationScope scope(*this, caption, ChangeKind::Pixels);
    // The columns are read straight from the pixels; the planes' padding columns stay
    // the zeros they were made with.
    fft::ColumnPassThrough(
        planes, width_, inverseTransform,
        [&](int32_t ch, int32_t c0, int32_t n, const int32_t* order, float* re, float* im) {
          fft::GatherImageColumns(*this, layout, ch, c0, n, order, padRows.Size, fillImag, re, im, forms);
        },
        [&](int32_t ch, int32_t c0, int32_t n, const float* re, const float* im) {
          fft::StoreColumns(planes[size_t(ch)], c0, n, re, im, forms);
        },
        forms);
    // Only the rows the window shows are needed from the row pass, and only to be shown:
    // each block of rows goes from its lane buffers straight into the image rows it is
    // shown on (lane l of a block starting at y0 is image row y0 + l).
    const fft::BackComponents back = fft::BackComponentsOf(backColor);
    fft::RowPassTo(planes, rowMap, inverseTransform,
                   [&](int32_t ch, int32_t y0, int32_t lanes, const float* re, const float* im) {
                     const fft::ShownRows shown{Pointer() + int64_t(y0) * Stride() + ch, Stride(), layout.BytesPerPixel,
                                                width_, colMap.data(), inverseTransform, uint32_t(back.Of(ch))};
                     fft::WriteShownRows(shown, lanes, re, im, forms);
                   },
                   forms);
    return true;
  });
}
