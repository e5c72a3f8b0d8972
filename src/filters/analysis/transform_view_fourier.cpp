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
    fft::LoadChannels(*this, layout, planes, fillImag);
    fft::ColumnPass(planes, width_, inverseTransform);
    // Only the rows the window shows are needed from the row pass.
    fft::RowPass(planes, rowMap, inverseTransform);
    const fft::BackComponents back = fft::BackComponentsOf(backColor);
    fft::WriteSpectrum(*this, layout, [&](int32_t ch, int32_t x, int32_t y) {
      const fft::Plane& p = planes[size_t(ch)];
      const size_t i = p.Index(rowMap[size_t(y)], colMap[size_t(x)]);
      const double m = std::fabs(double(p.Re[i])) + std::fabs(double(p.Im[i]));
      return inverseTransform ? fft::ResultToByte(m * 255) : ForwardByte(m, back.Of(ch));
    });
    return true;
  });
}
