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

uint8_t ForwardByte(double m, int32_t back) {
  if (!(m < 2147483647.5)) return 255;  // n beyond 32 bits: saturated like any large n
  return uint8_t(std::min<int64_t>(255, back + int64_t(RoundHalfEvenSmall(m)) / 255));
}

}  // namespace

bool CImage::FourierTransform(bool fillImag, bool inverseTransform, int32_t backColor, int32_t /*foreColor*/) {
  const std::string caption = "傅里叶变换";
  return fft::RunFrequencyOperation(*this, caption, {2}, [&] {
    const fft::ChannelLayout layout = fft::ChannelsOf(*this);
    const fft::PaddedSide padRows = fft::PadToPowerOfTwo(height_);
    std::vector<fft::Plane> planes = fft::MakePlanes(*this, layout, true, padRows.Size);
    const int32_t padCols = planes.front().Cols.Size;
    const std::vector<int32_t> rowMap = CentredWindow(height_, padRows.Size);
    const std::vector<int32_t> colMap = CentredWindow(width_, padCols);
    OperationScope scope(*this, caption, ChangeKind::Pixels);
    // The columns are read straight from the pixels; the planes' padding columns stay
    // the zeros they were made with.
    fft::ColumnPassThrough(
        planes, width_, inverseTransform,
        [&](int32_t ch, int32_t c0, int32_t n, const int32_t* order, float* re, float* im) {
          fft::GatherImageColumns(*this, layout, ch, c0, n, order, padRows.Size, fillImag, re, im);
        },
        [&](int32_t ch, int32_t c0, int32_t n, const float* re, const float* im) {
          fft::StoreColumns(planes[size_t(ch)], c0, n, re, im);
        });
    // Only the rows the window shows are needed from the row pass, and only to be shown:
    // each block of rows goes from its lane buffers straight into the image rows it is
    // shown on (lane l of a block starting at y0 is image row y0 + l).
    const fft::BackComponents back = fft::BackComponentsOf(backColor);
    const int32_t bpp = layout.BytesPerPixel;
    fft::RowPassTo(planes, rowMap, inverseTransform,
                   [&](int32_t ch, int32_t y0, int32_t lanes, const float* re, const float* im) {
                     const int32_t backOf = back.Of(ch);
                     uint8_t* rows = Pointer() + int64_t(y0) * Stride() + ch;
                     for (int32_t x = 0; x < width_; ++x) {
                       const size_t at = size_t(colMap[size_t(x)]) * size_t(lanes);
                       uint8_t* out = rows + int64_t(x) * bpp;
                       for (int32_t l = 0; l < lanes; ++l) {
                         const double m = std::fabs(double(re[at + size_t(l)])) + std::fabs(double(im[at + size_t(l)]));
                         out[int64_t(l) * Stride()] = inverseTransform ? fft::ResultToByte(m * 255) : ForwardByte(m, backOf);
                       }
                     }
                   });
    return true;
  });
}
